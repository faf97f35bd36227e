#pragma once
// The look shared by every form: the colours of the run context as Qt colours, the window's font,
// and small factories that create a control with its system name as objectName at a place given
// in twips. Every form builds its controls through these, so they look alike.

#include <string_view>

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include "display/Colours.h"
#include "engine/RunContext.h"

namespace qrt::ui {

// Windows colour values (blue x 65536 + green x 256 + red).
QColor ToQColor(Colour colour);
QColor Text1Colour(TextEntryColour colour);

inline const QColor kWindowGrey{64, 64, 64}; // Form1's background, ColourDarkGrey
inline const QColor kWindowText{255, 255, 255};

// Bold sans at the given point size (the system's "MS Sans Serif"; Liberation Sans where installed).
QFont WindowFont(double pointSize = 8.25, bool bold = true);
// "Arial" of the audience display: Liberation Sans, which has Arial's metrics.
QFont ArialFont(double pointSize, bool bold = true);

QString Q(std::string_view utf8);

// Sets the background of a widget (and its children that do not draw their own).
void SetBackground(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, const QColor& colour);

// Check boxes and option buttons on the dark window: the caption keeps the window's white, the tick
// and the dot are drawn dark on the white box (in the window's white text colour they would vanish).
// Every box and option button the factories below and the frames build gets it.
QAbstractButton* DarkIndicator(QAbstractButton* button);

// Controls named as the system names them, placed in twips within their parent.
QLabel* MakeLabel(QWidget* parent, std::string_view name, std::string_view text, int left, int top, int width,
                  int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A push button whose mnemonic acts at once (CommandButton).
QPushButton* MakeButton(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                        int width, int height);
QCheckBox* MakeCheck(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                     int width, int height);
QRadioButton* MakeOption(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                         int width, int height);
QComboBox* MakeCombo(QWidget* parent, std::string_view name, int left, int top, int width, int height);
// A plain box (a picture box or frame) with a background.
QWidget* MakeBox(QWidget* parent, std::string_view name, int left, int top, int width, int height,
                 const QColor& background);

} // namespace qrt::ui
