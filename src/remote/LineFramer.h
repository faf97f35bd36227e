#pragma once
// Cuts a received byte stream into lines (the link protocol's JSON Lines). A line ends with "\n";
// a "\r" before it is dropped. A line longer than the limit, finished or not, stops the framer:
// the connection is to be answered with an error and closed.
//
// Use:
//     framer.Append(chunk);
//     while (auto line = framer.NextLine()) Handle(*line);
//     if (framer.Overflowed()) ...

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "remote/LinkTypes.h"

namespace qrt {

class LineFramer {
public:
    explicit LineFramer(std::size_t maxLineBytes = kMaxLinkLineBytes) : max_(maxLineBytes) {}

    void Append(std::string_view bytes);
    // The next complete line, without its end; nothing when none is complete or after an overflow.
    std::optional<std::string> NextLine();
    // A line passed the limit. Final: nothing more comes out.
    bool Overflowed() const { return overflowed_; }
    // Bytes held that belong to no complete line yet.
    std::size_t Pending() const { return buffer_.size() - start_; }

private:
    std::size_t max_;
    std::string buffer_;
    std::size_t start_ = 0; // first byte not yet handed out
    std::size_t scan_ = 0;  // bytes before this hold no line end
    bool overflowed_ = false;
};

} // namespace qrt
