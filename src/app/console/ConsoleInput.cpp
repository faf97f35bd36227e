#include "app/console/ConsoleInput.h"

#include <cerrno>
#include <unistd.h>

namespace qrt {

ConsoleInput::ConsoleInput(int fd, std::function<void(const std::string&)> onLine,
                           std::function<void()> onEnd, QObject* parent)
    : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read), onLine_(std::move(onLine)),
      onEnd_(std::move(onEnd)) {
    connect(&notifier_, &QSocketNotifier::activated, this, &ConsoleInput::ReadAvailable);
}

void ConsoleInput::ReadAvailable() {
    char buf[1024];
    ssize_t n = 0;
    do
        n = ::read(fd_, buf, sizeof buf);
    while (n < 0 && errno == EINTR); // a signal came in between: read again
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return; // nothing after all (a terminal shared with another reader): wait for more
    if (n <= 0) {
        notifier_.setEnabled(false); // end of input (or /dev/null): the program goes on without it
        if (onEnd_)
            onEnd_();
        return;
    }
    // Lines are taken from pending_ one at a time: a command may let events run (a question), and
    // a read from inside it then goes on with the lines in their order.
    pending_.append(buf, static_cast<std::size_t>(n));
    for (;;) {
        const auto nl = pending_.find('\n');
        if (discarding_) {
            // The rest of a line that was too long: no part of it may run as a command.
            if (nl == std::string::npos) {
                pending_.clear();
                return;
            }
            pending_.erase(0, nl + 1);
            discarding_ = false;
            continue;
        }
        if (nl == std::string::npos) {
            if (pending_.size() > kMaxLine) {
                pending_.clear();
                discarding_ = true;
            }
            return;
        }
        if (nl > kMaxLine) {
            pending_.erase(0, nl + 1); // a line that long is no command
            continue;
        }
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        onLine_(line);
    }
}

} // namespace qrt
