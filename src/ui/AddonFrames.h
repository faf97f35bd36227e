#pragma once
// The add-on frames right of the base area: demo mode (FrameDEMa/b/c), the speed meter
// (FrameSF2a/b) and the points (FrameSF3a/b). Each group has a frame in the upper row and one in
// the lower row; ApplyPanelLayout decides which are shown and where (FormState::Frames).

#include "ui/DemoFrames.h"
#include "ui/PointsFrames.h"
#include "ui/SpeedFrames.h"
