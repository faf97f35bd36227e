#pragma once
// The ports through which the result output reaches the desktop: the clipboard, the clock for
// the time stamps, message boxes, the question panel and the entry box colour. The program
// implements them over Qt; tests implement them with recorders. Texts are UTF-8.

#include <string>
#include <string_view>

#include "ports/MessageSink.h"

namespace qrt {

// The system clipboard. The program only ever writes it.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    virtual void SetText(std::string_view text) = 0;
};

// A local calendar date and time of day.
struct LocalDateTime {
    int Year = 2000;
    int Month = 1; // 1..12
    int Day = 1;   // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// Local date and time now; injected so that the time stamps and the dated file name can be fixed.
class ResultClock {
public:
    virtual ~ResultClock() = default;
    virtual LocalDateTime Now() = 0;
};

// The question panel PicR over the main operating panel.
class WarningPanel {
public:
    virtual ~WarningPanel() = default;
    // Shows the question of the kind (1 reset without save, 2 save without text; the text is
    // QuestionText(kind)) in Lblreq, keeps the whole program running until "JA" or "NEIN" is
    // clicked, hides the panel and returns the answer code of lblans ("jn", "jj", "nn" or "nj",
    // see AnswerCodeFor). Any other text counts as "no". May re-enter.
    virtual std::string Ask(int kind) = 0;
    // The program changed the ticks of Check74 "Warnungen" and Check76 "Meldung NICHT wieder
    // anzeigen !"; the panel shows them without running their Click handlers again.
    virtual void ShowWarningTicks(bool check74, bool check76) = 0;
};

// The entry box Text1.
class ResultView {
public:
    virtual ~ResultView() = default;
    // The result has been written to the export file: light orange background (RGB 255, 192, 128)
    // until the text is changed or confirmed again.
    virtual void ShowResultSaved() = 0;
};

} // namespace qrt
