#include "app/console/ConsoleInput.h"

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
    const auto n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) {
        notifier_.setEnabled(false); // end of input (or /dev/null): the program goes on without it
        if (onEnd_)
            onEnd_();
        return;
    }
    pending_.append(buf, static_cast<std::size_t>(n));
    for (auto nl = pending_.find('\n'); nl != std::string::npos; nl = pending_.find('\n')) {
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        onLine_(line);
    }
    if (pending_.size() > 4096)
        pending_.clear(); // a line that long is no command
}

} // namespace qrt
