#include "journal/JournalWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "journal/JournalCsv.h"
#include "journal/JournalFiles.h"
#include "results/DurableWrite.h"

namespace qrt {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRunsOn = "\n\nDie Zeitmessung läuft weiter.";

std::string FailureMessage(const std::string& path, const std::string& reason) {
    return "Das Journal kann nicht in die Datei geschrieben werden:\n" + path + "\n" + reason +
           std::string(kRunsOn) + " Das Journal versucht es beim nächsten Eintrag erneut.";
}

std::string SystemErrorText(int error) {
    char buf[256];
    // The GNU strerror_r returns the text, which need not be in buf.
    return strerror_r(error, buf, sizeof buf);
}

// What stands at the journal's path when it is no plain file.
std::string NotAFileReason(mode_t mode) {
    if (S_ISDIR(mode))
        return WriteFailureReason(EISDIR);
    if (S_ISFIFO(mode))
        return "Der Pfad ist eine benannte Pipe (FIFO), keine Datei.";
    if (S_ISSOCK(mode))
        return "Der Pfad ist ein Socket, keine Datei.";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "Der Pfad ist ein Gerät, keine Datei.";
    return "Der Pfad ist keine gewöhnliche Datei.";
}

JournalEvent DroppedEvent(std::uint64_t count) {
    JournalEvent e;
    e.Kind = JournalKind::Dropped;
    e.Detail = std::to_string(count);
    return e;
}

bool SameDay(const JournalTime& a, const JournalTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

// Opens a file for appending, never blocking on a pipe or a device and never making one the
// controlling terminal; created tells whether this call made it.
int OpenForAppend(const std::string& path, bool& created) {
    created = true;
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    return fd;
}

// Why the open file is not one to append to; empty when it is.
std::string CheckPlainFile(int fd, struct stat& st) {
    if (::fstat(fd, &st) != 0)
        return WriteFailureReason(errno);
    if (!S_ISREG(st.st_mode))
        return NotAFileReason(st.st_mode);
    return {};
}

// What a file of `size` bytes needs before its next line: the header of a new file, or the line
// end of a line torn by a crash.
std::string LeadFor(int fd, std::uint64_t size) {
    if (size == 0)
        return std::string(kUtf8Bom) + std::string(kJournalHeader) + "\r\n";
    char last = '\n';
    if (::pread(fd, &last, 1, static_cast<off_t>(size - 1)) == 1 && last != '\n')
        return "\r\n";
    return {};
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
    if (!options_.Sync)
        options_.Sync = [](int fd) { return ::fdatasync(fd); };
    thread_ = std::thread([this] { Run(); });
}

JournalWriter::~JournalWriter() {
    {
        std::lock_guard lock(mutex_);
        if (droppedPending_ > 0) {
            Push({options_.Now(), DroppedEvent(droppedPending_), 0});
            droppedPending_ = 0;
            ++offers_;
        }
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    CloseFile();
}

std::size_t JournalWriter::QueuedBytes(const JournalEvent& event) {
    std::size_t bytes = sizeof(Item) + event.Detail.size() + event.ReasonText.size() + event.ResultId.size() +
                        event.Fields.size() * sizeof(std::string);
    for (const std::string& f : event.Fields)
        bytes += f.size();
    return bytes;
}

void JournalWriter::Record(const JournalEvent& event) {
    Item item{options_.Now(), event, QueuedBytes(event)}; // copied outside the lock
    if (event.Kind == JournalKind::Result) {
        // The stamp is the result's id: never the same as the last result's.
        using namespace std::chrono;
        auto at = time_point_cast<milliseconds>(item.At);
        if (!lastResultId_.empty() && at <= lastResultAt_)
            at = time_point_cast<milliseconds>(lastResultAt_) + milliseconds(1);
        item.At = at;
        lastResultAt_ = at;
        lastResultId_ = FormatJournalTime(LocalJournalTime(at));
    }
    bool report = false;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        ++offers_; // also a dropped record is a reason to retry a failing group
        ++stats_.Offered;
        if (bytes_ + item.Bytes > options_.QueueBytes) {
            ++droppedPending_;
            ++stats_.Dropped;
            report = !dropSpell_;
            dropSpell_ = true;
        } else {
            if (droppedPending_ > 0) {
                Push({item.At, DroppedEvent(droppedPending_), sizeof(Item)});
                droppedPending_ = 0;
            }
            Push(std::move(item));
        }
        wake = waiting_;
    }
    if (report) {
        options_.ErrorLine("qrt701: journal: the queue is full (" +
                           std::to_string(options_.QueueBytes >> 20) +
                           " MiB); records are dropped until the disk catches up");
        MessageSink& messages = ports_.Messages;
        ports_.Poster.Post([&messages] {
            messages.ShowMessage(
                "Das Journal kommt mit dem Schreiben nicht nach: seine Warteschlange ist voll."
                "\nEinträge gehen verloren, bis der Datenträger wieder folgt; eine Zeile im "
                "Journal sagt später, wie viele." +
                    std::string(kRunsOn),
                "QRT701");
        });
    }
    if (wake) // a busy writer looks at the queue again anyway; waking it costs a system call
        wake_.notify_one();
}

void JournalWriter::Push(Item item) {
    bytes_ += item.Bytes;
    ++queued_;
    queue_.push_back(std::move(item));
    stats_.MaxDepth = std::max(stats_.MaxDepth, queue_.size() + group_.size() - groupDone_);
    stats_.MaxBytes = std::max(stats_.MaxBytes, bytes_);
}

void JournalWriter::SetFolder(std::string folder) {
    {
        std::lock_guard lock(mutex_);
        if (folder == folder_)
            return;
        if (!moveFrom_)
            moveFrom_ = folder_; // today's file is still there
        folder_ = std::move(folder);
    }
    wake_.notify_one();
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
    const std::uint64_t mark = queued_;
    idle_.wait(lock, [this, mark] {
        return !moving_ && !moveFrom_ && (done_ >= mark || (failing_ && offers_ == failedAt_));
    });
}

JournalSnapshot JournalWriter::Snapshot(const JournalTime& day) const {
    JournalSnapshot out;
    std::vector<Item> pending;
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !moving_ && !moveFrom_; });
        out.Path = JournalPathFor(folder_, day);
        if (committedPath_ == out.Path)
            out.Limit = committedSize_;
        pending.reserve(group_.size() + queue_.size());
        pending.insert(pending.end(), group_.begin() + static_cast<long>(groupDone_), group_.end());
        pending.insert(pending.end(), queue_.begin(), queue_.end());
    }
    // Formatted outside the lock: the UI thread's Record never waits for it.
    for (const Item& item : pending) {
        const JournalTime at = LocalJournalTime(item.At);
        if (SameDay(at, day))
            out.Pending.push_back(RecordFromEvent(item.Event, at));
    }
    return out;
}

JournalWriter::Statistics JournalWriter::Stats() const {
    std::lock_guard lock(mutex_);
    Statistics s = stats_;
    s.Depth = queue_.size() + group_.size() - groupDone_;
    return s;
}

int JournalWriter::SyncFile(int fd) {
    const int result = options_.Sync(fd);
    const int error = errno;
    {
        std::lock_guard lock(mutex_);
        ++stats_.Syncs;
    }
    errno = error;
    return result;
}

void JournalWriter::Run() {
    std::unique_lock lock(mutex_);
    bool finalTry = false;
    for (;;) {
        // A failed group waits at the head until the next record arrives (or the end comes).
        waiting_ = true;
        wake_.wait(lock, [this] {
            return stopping_ || moveFrom_ || (!queue_.empty() && (!failing_ || offers_ != failedAt_));
        });
        waiting_ = false;
        if (moveFrom_) {
            const std::string from = *moveFrom_;
            const std::string to = folder_;
            moveFrom_.reset();
            moving_ = true;
            committedPath_.clear();
            lock.unlock();
            MoveDay(from, to);
            lock.lock();
            moving_ = false;
            idle_.notify_all();
            continue;
        }
        if (queue_.empty())
            break; // stopping with everything written
        if (failing_ && offers_ == failedAt_) {
            // Stopping: the failed group gets one more try, then the rest is given up.
            if (finalTry) {
                options_.ErrorLine("qrt701: journal: " + std::to_string(queue_.size()) +
                                   " records not written at the end");
                done_ = queued_;
                break;
            }
            finalTry = true;
        }
        // Everything queued is one group.
        group_.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        queue_.clear();
        const std::string folder = folder_;
        lock.unlock();
        const std::size_t written = WriteGroup(group_, folder);
        lock.lock();
        if (written < group_.size()) {
            // What failed goes back to the head of the queue, before anything that came meanwhile.
            queue_.insert(queue_.begin(),
                          std::make_move_iterator(group_.begin() + static_cast<long>(written)),
                          std::make_move_iterator(group_.end()));
            ++stats_.Failures;
            failing_ = true;
            failedAt_ = offers_;
        }
        group_.clear();
        groupDone_ = 0;
        if (queue_.empty())
            dropSpell_ = false;
        idle_.notify_all();
    }
    idle_.notify_all();
}

std::size_t JournalWriter::WriteGroup(const std::vector<Item>& group, const std::string& folder) {
    std::size_t done = 0;
    std::string lines;
    while (done < group.size()) {
        // The records of one day go to that day's file.
        const JournalTime first = LocalJournalTime(group[done].At);
        const std::string path = JournalPathFor(folder, first);
        lines.clear();
        std::size_t end = done;
        std::size_t bytes = 0;
        for (; end < group.size(); ++end) {
            const JournalTime at = end == done ? first : LocalJournalTime(group[end].At);
            if (!SameDay(at, first))
                break;
            lines += FormatJournalLine(RecordFromEvent(group[end].Event, at));
            bytes += group[end].Bytes;
        }
        if (fd_ < 0 || path != openPath_) {
            CloseFile(); // a new day or a new folder
            if (!OpenFile(path))
                return done;
        }
        const std::uint64_t before = openSize_;
        if (!WriteAll(fd_, lines) || SyncFile(fd_) != 0) {
            const int error = errno;
            // Cut back to where the group began, so the retry writes none of its records twice. If
            // even that fails, the reopening closes the torn line and the retry may repeat lines.
            if (::ftruncate(fd_, static_cast<off_t>(before)) == 0)
                SyncFile(fd_);
            CloseFile();
            Failed(path, WriteFailureReason(error), SystemErrorText(error));
            return done;
        }
        openSize_ = before + lines.size();
        const std::size_t count = end - done;
        // Said before the group counts as written: whoever waits for it (Flush) sees the line too.
        if (reported_) {
            reported_ = false;
            options_.ErrorLine("qrt701: journal: writing " + path + " again");
        }
        {
            std::lock_guard lock(mutex_);
            // Durable: no longer pending for a reader, and no longer held in memory.
            groupDone_ = end;
            done_ += count;
            bytes_ -= std::min(bytes_, bytes);
            stats_.Written += count;
            ++stats_.Groups;
            committedPath_ = path;
            committedSize_ = openSize_;
            failing_ = false;
        }
        idle_.notify_all();
        done = end;
    }
    return done;
}

bool JournalWriter::OpenFile(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    // The whole path: a user without a documents folder yet still gets the journal (and with it
    // the export folder).
    std::error_code ec;
    if (!folder.empty() && !fs::create_directories(folder, ec) && ec) {
        Failed(path, WriteFailureReason(ec.value()), ec.message());
        return false;
    }
    bool created = false;
    const int fd = OpenForAppend(path, created);
    if (fd < 0) {
        const int error = errno;
        Failed(path, WriteFailureReason(error), SystemErrorText(error));
        return false;
    }
    struct stat st {};
    std::string reason = CheckPlainFile(fd, st);
    std::string system = reason;
    std::string lead;
    if (reason.empty()) {
        lead = LeadFor(fd, static_cast<std::uint64_t>(st.st_size));
        if (!lead.empty() && (!WriteAll(fd, lead) || SyncFile(fd) != 0)) {
            const int error = errno;
            reason = WriteFailureReason(error);
            system = SystemErrorText(error);
        }
    }
    if (!reason.empty()) {
        ::close(fd);
        if (created)
            ::unlink(path.c_str()); // the next try starts the file again with its header
        Failed(path, reason, system);
        return false;
    }
    if (created)
        SyncFolder(folder);
    fd_ = fd;
    openPath_ = path;
    openSize_ = static_cast<std::uint64_t>(st.st_size) + lead.size();
    std::lock_guard lock(mutex_);
    committedPath_ = path;
    committedSize_ = openSize_;
    return true;
}

void JournalWriter::CloseFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    openPath_.clear();
    std::lock_guard lock(mutex_);
    committedPath_.clear();
}

void JournalWriter::MoveDay(const std::string& from, const std::string& to) {
    CloseFile();
    const JournalTime today = LocalJournalTime(options_.Now());
    const fs::path source = JournalPathFor(from, today);
    const fs::path target = JournalPathFor(to, today);
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return; // nothing of today there
    if (fs::exists(target, ec) && fs::equivalent(source, target, ec))
        return; // the same folder under another name
    const auto fail = [&](const std::string& reason) {
        options_.ErrorLine("qrt701: journal: cannot move " + source.string() + " to " + target.string() +
                           ": " + reason);
        MessageSink& messages = ports_.Messages;
        ports_.Poster.Post([&messages, text = "Das Journal von heute kann nicht in den neuen Export-Ordner "
                                              "verschoben werden:\n" +
                                              source.string() + "\n" + reason +
                                              "\n\nDie neuen Einträge gehen in den neuen Ordner, die "
                                              "bisherigen bleiben in dieser Datei."] {
            messages.ShowMessage(text, "QRT701");
        });
    };
    const fs::path targetFolder = target.parent_path();
    if (!targetFolder.empty() && !fs::create_directories(targetFolder, ec) && ec) {
        fail(WriteFailureReason(ec.value()));
        return;
    }
    if (!fs::exists(target, ec)) {
        if (::rename(source.c_str(), target.c_str()) == 0) {
            SyncFolder(targetFolder);
            SyncFolder(source.parent_path());
            return;
        }
        if (errno != EXDEV) {
            fail(WriteFailureReason(errno));
            return;
        }
    }
    // Another file system, or today's file is there already: the records are appended to it.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0) {
        fail(WriteFailureReason(errno));
        return;
    }
    bool created = false;
    const int out = OpenForAppend(target.string(), created);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        fail(WriteFailureReason(error));
        return;
    }
    struct stat st {};
    struct stat sourceStat {};
    std::string reason = CheckPlainFile(out, st);
    if (reason.empty())
        reason = CheckPlainFile(in, sourceStat);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (reason.empty()) {
        std::string chunk = LeadFor(out, size);
        std::vector<char> buf(std::size_t{1} << 20);
        bool first = true;
        char last = '\n';
        for (;;) {
            const ssize_t n = ::read(in, buf.data(), buf.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                reason = WriteFailureReason(errno);
                break;
            }
            if (n == 0)
                break;
            std::string_view data(buf.data(), static_cast<std::size_t>(n));
            if (first) {
                // The source's own header stays behind.
                first = false;
                if (data.substr(0, kUtf8Bom.size()) == kUtf8Bom)
                    data.remove_prefix(kUtf8Bom.size());
                const std::size_t end = data.find('\n');
                if (end != std::string_view::npos && IsJournalHeader(data.substr(0, end)))
                    data.remove_prefix(end + 1);
            }
            if (!data.empty())
                last = data.back();
            chunk.append(data);
            if (!WriteAll(out, chunk)) {
                reason = WriteFailureReason(errno);
                break;
            }
            chunk.clear();
        }
        if (reason.empty() && last != '\n')
            chunk = "\r\n"; // a torn last line stays a line of its own
        if (reason.empty() && ((!chunk.empty() && !WriteAll(out, chunk)) || SyncFile(out) != 0))
            reason = WriteFailureReason(errno);
    }
    ::close(in);
    if (!reason.empty()) {
        if (created) {
            ::close(out);
            ::unlink(target.c_str());
        } else {
            if (::ftruncate(out, static_cast<off_t>(size)) == 0)
                SyncFile(out);
            ::close(out);
        }
        fail(reason);
        return;
    }
    ::close(out);
    if (created)
        SyncFolder(targetFolder);
    ::unlink(source.c_str());
    SyncFolder(source.parent_path());
}

void JournalWriter::Failed(const std::string& path, const std::string& reason, const std::string& system) {
    if (reported_)
        return; // one message per failure spell
    reported_ = true;
    options_.ErrorLine("qrt701: journal: cannot write " + path + ": " + system);
    MessageSink& messages = ports_.Messages;
    ports_.Poster.Post(
        [&messages, text = FailureMessage(path, reason)] { messages.ShowMessage(text, "QRT701"); });
}

} // namespace qrt
