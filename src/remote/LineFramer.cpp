#include "remote/LineFramer.h"

namespace qrt {

void LineFramer::Append(std::string_view bytes) {
    if (overflowed_)
        return;
    // Drop what was handed out before growing, so the buffer stays near one line.
    if (start_ > 0 && start_ * 2 >= buffer_.size()) {
        buffer_.erase(0, start_);
        scan_ -= start_;
        start_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<std::string> LineFramer::NextLine() {
    if (overflowed_)
        return std::nullopt;
    const auto end = buffer_.find('\n', scan_);
    if (end == std::string::npos) {
        scan_ = buffer_.size();
        if (buffer_.size() - start_ > max_ + 1) { // one more for a "\r" before the end
            overflowed_ = true;
            buffer_.clear();
            start_ = scan_ = 0;
        }
        return std::nullopt;
    }
    std::size_t length = end - start_;
    if (length > 0 && buffer_[end - 1] == '\r')
        --length;
    if (length > max_) {
        overflowed_ = true;
        buffer_.clear();
        start_ = scan_ = 0;
        return std::nullopt;
    }
    std::string line = buffer_.substr(start_, length);
    start_ = scan_ = end + 1;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = scan_ = 0;
    }
    return line;
}

} // namespace qrt
