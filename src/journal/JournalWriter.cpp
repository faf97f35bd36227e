#include "journal/JournalWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "journal/JournalCsv.h"
#include "journal/JournalFiles.h"
#include "results/DurableWrite.h"

namespace qrt {

namespace {

namespace fs = std::filesystem;

std::string FailureMessage(const std::string& path, int error) {
    return "Das Journal kann nicht in die Datei geschrieben werden:\n" + path + "\n" +
           WriteFailureReason(error) +
           "\n\nDie Zeitmessung läuft weiter. Das Journal versucht es beim nächsten Eintrag erneut.";
}

std::string SystemErrorText(int error) {
    char buf[256];
    // The GNU strerror_r returns the text, which need not be in buf.
    return strerror_r(error, buf, sizeof buf);
}

JournalEvent DroppedEvent(std::uint64_t count) {
    JournalEvent e;
    e.Kind = JournalKind::Dropped;
    e.Detail = std::to_string(count);
    return e;
}

} // namespace

JournalWriter::JournalWriter(std::string folder, JournalWriterPorts ports, JournalWriterOptions options)
    : ports_(ports), options_(std::move(options)), folder_(std::move(folder)) {
    if (!options_.ErrorLine)
        options_.ErrorLine = [](std::string_view line) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        };
    if (!options_.Now)
        options_.Now = [] { return std::chrono::system_clock::now(); };
    options_.QueueCapacity = std::max<std::size_t>(options_.QueueCapacity, 2);
    thread_ = std::thread([this] { Run(); });
}

JournalWriter::~JournalWriter() {
    {
        std::lock_guard lock(mutex_);
        if (droppedPending_ > 0) {
            Push({options_.Now(), DroppedEvent(droppedPending_)});
            droppedPending_ = 0;
            ++offers_;
        }
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    CloseFile();
}

void JournalWriter::Record(const JournalEvent& event) {
    Item item{options_.Now(), event}; // copied outside the lock
    bool drop = false;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        const std::size_t used = queue_.size() + (writing_ ? 1 : 0);
        const std::size_t needed = droppedPending_ > 0 ? 2 : 1;
        ++offers_; // also a dropped record is a reason to retry a failing one
        if (used + needed > options_.QueueCapacity) {
            ++droppedPending_;
            ++stats_.Dropped;
            drop = true;
        }
        if (!drop) {
            if (droppedPending_ > 0) {
                Push({item.At, DroppedEvent(droppedPending_)});
                droppedPending_ = 0;
            }
            Push(std::move(item));
        }
        wake = waiting_;
    }
    if (wake) // a busy writer looks at the queue again anyway; waking it costs a system call
        wake_.notify_one();
}

void JournalWriter::Push(Item item) {
    queue_.push_back(std::move(item));
    stats_.MaxDepth = std::max(stats_.MaxDepth, queue_.size() + (writing_ ? 1 : 0));
}

void JournalWriter::SetFolder(std::string folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

std::string JournalWriter::Folder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

std::string JournalWriter::PathFor(const JournalTime& day) const {
    return JournalPathFor(Folder(), day);
}

std::string JournalWriter::TodayPath() const {
    return PathFor(LocalJournalTime(options_.Now()));
}

void JournalWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && (queue_.empty() || (failing_ && offers_ == failedAt_)); });
}

JournalWriter::Statistics JournalWriter::Stats() const {
    std::lock_guard lock(mutex_);
    Statistics s = stats_;
    s.Depth = queue_.size() + (writing_ ? 1 : 0);
    return s;
}

void JournalWriter::Run() {
    std::unique_lock lock(mutex_);
    bool finalTry = false;
    for (;;) {
        // A failed record waits at the head until the next record arrives (or the end comes).
        waiting_ = true;
        wake_.wait(lock,
                   [this] { return stopping_ || (!queue_.empty() && (!failing_ || offers_ != failedAt_)); });
        waiting_ = false;
        if (queue_.empty())
            break; // stopping with everything written
        if (failing_ && offers_ == failedAt_) {
            // Stopping: the failed record gets one more try, then the rest is given up.
            if (finalTry) {
                options_.ErrorLine("qrt701: journal: " + std::to_string(queue_.size()) +
                                   " records not written at the end");
                break;
            }
            finalTry = true;
        }
        Item item = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        const std::string folder = folder_;
        lock.unlock();
        const bool ok = Write(item, folder);
        lock.lock();
        writing_ = false;
        if (ok) {
            ++stats_.Written;
            failing_ = false;
        } else {
            queue_.push_front(std::move(item));
            ++stats_.Failures;
            failing_ = true;
            failedAt_ = offers_;
        }
        idle_.notify_all();
    }
    idle_.notify_all();
}

bool JournalWriter::Write(const Item& item, const std::string& folder) {
    const JournalTime at = LocalJournalTime(item.At);
    const std::string path = JournalPathFor(folder, at);
    if (fd_ < 0 || path != openPath_) {
        CloseFile(); // a new day or a new folder
        if (!OpenFile(path))
            return false;
    }
    const std::string line = FormatJournalLine(RecordFromEvent(item.Event, at));
    if (!WriteAll(fd_, line) || ::fdatasync(fd_) != 0) {
        const int error = errno;
        CloseFile(); // reopening closes a torn line before the next record
        Failed(path, error);
        return false;
    }
    if (reported_) {
        reported_ = false;
        options_.ErrorLine("qrt701: journal: writing " + path + " again");
    }
    return true;
}

bool JournalWriter::OpenFile(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    // The whole path: a user without a documents folder yet still gets the journal (and with it
    // the export folder).
    std::error_code ec;
    if (!folder.empty() && !fs::create_directories(folder, ec) && ec) {
        Failed(path, ec.value());
        return false;
    }
    bool created = true;
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) {
        Failed(path, errno);
        return false;
    }
    int error = 0;
    struct stat st {};
    std::string lead;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = EISDIR;
    } else if (st.st_size == 0) {
        lead = std::string(kUtf8Bom) + std::string(kJournalHeader) + "\r\n";
    } else {
        // A line torn by a crash is closed, so the next record starts a line of its own.
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            lead = "\r\n";
    }
    if (error == 0 && !lead.empty() && (!WriteAll(fd, lead) || ::fdatasync(fd) != 0))
        error = errno;
    if (error != 0) {
        ::close(fd);
        if (created)
            ::unlink(path.c_str()); // the next try starts the file again with its header
        Failed(path, error);
        return false;
    }
    if (created)
        SyncFolder(folder);
    fd_ = fd;
    openPath_ = path;
    return true;
}

void JournalWriter::CloseFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    openPath_.clear();
}

void JournalWriter::Failed(const std::string& path, int error) {
    if (reported_)
        return; // one message per failure spell
    reported_ = true;
    options_.ErrorLine("qrt701: journal: cannot write " + path + ": " + SystemErrorText(error));
    MessageSink& messages = ports_.Messages;
    ports_.Poster.Post(
        [&messages, text = FailureMessage(path, error)] { messages.ShowMessage(text, "QRT701"); });
}

} // namespace qrt
