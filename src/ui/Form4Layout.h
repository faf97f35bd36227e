#pragma once
// The controls of Form4, the audience display, as designed: places and sizes in twips within their
// parent (the window, Picture1, Picture2 or Picture3), the size of bold Arial in points, colours and
// alignment. The window scales all of it to the screen it fills.

#include <array>
#include <string_view>

#include <QtCore/qnamespace.h>

#include "display/Colours.h"

namespace qrt::ui {

enum class Form4Parent : unsigned char { Window, Picture1, Picture2, Picture3 };

struct Form4Control {
    std::string_view Name;
    Form4Parent Parent;
    int Left, Top, Width, Height;
    double Points;       // font size; 0 for the boxes and the shape
    Colour TextColour;   // text colour at the start (the digits' is set by every refresh)
    Qt::Alignment Align; // labels draw from their top, like the designed ones
    std::string_view Text;
};

inline constexpr Colour kForm4Black = 0;
inline constexpr Colour kForm4Cyan = 0xFFFF00;
inline constexpr Colour kForm4Blue = 0xFF0000;

inline constexpr Qt::Alignment kTopCentre = Qt::AlignTop | Qt::AlignHCenter;
inline constexpr Qt::Alignment kTopLeft = Qt::AlignTop | Qt::AlignLeft;
inline constexpr Qt::Alignment kTopRight = Qt::AlignTop | Qt::AlignRight;

// The boxes first, then the labels in the order they are stacked (later ones on top).
inline constexpr std::array<Form4Control, 4> kForm4Boxes = {{
    {"Picture1", Form4Parent::Window, 0, 600, 21615, 5175, 0, kForm4Black, kTopLeft, {}},
    {"Picture2", Form4Parent::Window, 0, 0, 21615, 6375, 0, kForm4Black, kTopLeft, {}},
    {"Picture3", Form4Parent::Window, 180, 6480, 13395, 2835, 0, kForm4Black, kTopLeft, {}},
    {"Shape1", Form4Parent::Window, 3420, 9540, 15735, 2475, 0, kForm4Blue, kTopLeft, {}},
}};

inline constexpr std::array<Form4Control, 20> kForm4Labels = {{
    // Six digits: minutes (or thousands and hundreds of seconds), seconds, hundredths.
    {"dig1", Form4Parent::Picture1, -60, -960, 3615, 8655, 320.25, ColourYellow, kTopCentre, {}},
    {"dig2", Form4Parent::Picture1, 3540, -960, 3615, 8655, 320.25, ColourYellow, kTopCentre, {}},
    {"dig3", Form4Parent::Picture1, 8040, -960, 3615, 8655, 320.25, ColourYellow, kTopCentre, {}},
    {"dig4", Form4Parent::Picture1, 11640, -960, 3615, 8655, 320.25, ColourYellow, kTopCentre, {}},
    {"dez2", Form4Parent::Picture1, 7140, -600, 915, 8655, 249.75, ColourYellow, kTopLeft, ":"},
    {"dez1", Form4Parent::Picture1, 15120, 240, 1035, 8655, 249.75, ColourYellow, kTopLeft, "."},
    {"dig5", Form4Parent::Picture1, 16140, 360, 2715, 8655, 249.75, ColourYellow, kTopCentre, {}},
    {"dig6", Form4Parent::Picture1, 18840, 360, 2715, 8655, 249.75, ColourYellow, kTopCentre, {}},
    // Five digits: no tens of minutes.
    {"dig10", Form4Parent::Picture2, 0, -1380, 4395, 8655, 410.25, ColourYellow, kTopCentre, {}},
    {"dig11", Form4Parent::Picture2, 5280, -1380, 4395, 8655, 410.25, ColourYellow, kTopCentre, {}},
    {"dig12", Form4Parent::Picture2, 9660, -1380, 4395, 8655, 410.25, ColourYellow, kTopCentre, {}},
    {"dez4", Form4Parent::Picture2, 4380, 180, 915, 8655, 249.75, ColourYellow, kTopLeft, ":"},
    {"dez3", Form4Parent::Picture2, 13980, 1440, 1035, 8655, 249.75, ColourYellow, kTopLeft, "."},
    {"dig13", Form4Parent::Picture2, 15000, 600, 3315, 8655, 300, ColourYellow, kTopCentre, {}},
    {"dig14", Form4Parent::Picture2, 18300, 600, 3315, 8655, 300, ColourYellow, kTopCentre, {}},
    // The text line, the unit, the speed in its frame, the points and the caption.
    {"Label2", Form4Parent::Picture3, 0, -480, 13260, 3315, 140.25, ColourOrange, kTopCentre, {}},
    {"Label4", Form4Parent::Window, 16200, 6180, 4995, 1275, 60, ColourYellow, kTopCentre, "min:sec"},
    {"Label3", Form4Parent::Window, 3780, 9540, 15135, 2295, 110.25, ColourGreen, kTopCentre, {}},
    {"Label1", Form4Parent::Window, 13740, 7560, 7815, 1995, 90, kForm4Cyan, kTopRight, {}},
    {"Label99", Form4Parent::Window, 5625, 12060, 11070, 1395, 60, ColourRed, kTopCentre,
     "Arvex Zeitmessung"},
}};

// Label99 takes the width of its text, from its left edge.
inline constexpr std::string_view kForm4AutoSized = "Label99";

} // namespace qrt::ui
