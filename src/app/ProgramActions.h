#pragma once
// What a controller may ask of the program it belongs to: the reactions that reach beyond one
// controller (a full display refresh, the form redrawn, the focus moved, the result recomputed
// after a change of distance). Program implements it; controllers hold a reference and never reach
// into each other's state. Calls marked "may re-enter" let the event loop run.

#include <cstdint>
#include <string_view>

#include "app/ProgramPorts.h"

namespace qrt {

class ProgramActions {
public:
    virtual ~ProgramActions() = default;
    // One full display refresh (digits, status, modules, the live feed).
    virtual void RefreshDisplay() = 0;
    // The controls' values, enabled and shown states, the panels and the add-on frames redrawn.
    virtual void ShowForm() = 0;
    // The status line and the entry box redrawn (no full refresh).
    virtual void ShowStatus() = 0;
    virtual void Focus(FocusTarget target) = 0;
    // A message box with the program's title.
    virtual void ShowMessage(std::string_view text) = 0;
    // The distance changed by the distance remote: speed and result follow.
    virtual void SetDistanceFromRemote(std::int64_t centimetres) = 0;
    // The end without a question (a broken-off text link that the command line started).
    virtual void EndProgram(int exitCode) = 0;
    virtual bool Ending() const = 0;
};

} // namespace qrt
