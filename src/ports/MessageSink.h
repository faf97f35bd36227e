#pragma once
// A modal message box with an OK button, the program's way of telling the operator something that
// went wrong (a file that cannot be written, a port the user may not open). May re-enter the
// event loop. The window shows a box; the console writes a line.

#include <string_view>

namespace qrt {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(std::string_view text, std::string_view title) = 0;
};

} // namespace qrt
