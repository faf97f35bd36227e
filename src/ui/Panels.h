#pragma once
// The panels that open over the run panel inside FrameA.

#include "ui/AddonPanel.h"
#include "ui/DisplaysPanel.h"
#include "ui/ExtendedPanel.h"
#include "ui/QuickHelpPanel.h"
#include "ui/SoundPanel.h"
