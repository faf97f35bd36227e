/*
 * Keeps queued results in day files of checked, tab-separated lines and mirrors them in memory.
 * Load reads the newest earlier day file only for its highest number, then reads today's file into
 * items_ (by number) and ids_ (id to number). Add gives a new id the next number, appends its q
 * line and records it. Ack marks the entry, clears its payload and appends an a line to the file
 * that holds its q line, which after NewDay may be an earlier day's file. Append keeps today's
 * file open in fd_ and opens an earlier day's file for one line only.
 */
#include "mqtt/ResultOutbox.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "results/DurableWrite.h"
#include "results/ExportFile.h"

namespace qrt::mqtt {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFilePrefix = "QRT701-mqtt-";
constexpr std::string_view kFileSuffix = ".tsv";

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        // Each tab splits, so "a\t\tb" gives three fields with an empty middle one, and a line
        // without tabs gives one field.
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// Zero counts as no number, so a valid sequence number is at least 1. Text after the digits is
// refused.
std::optional<std::uint64_t> SeqOf(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

bool IsDayFileName(std::string_view name) {
    // QRT701-mqtt-yyyy-mm-dd.tsv
    if (!name.starts_with(kFilePrefix) || !name.ends_with(kFileSuffix))
        return false;
    const std::string_view date = name.substr(kFilePrefix.size(), name.size() - kFilePrefix.size() - kFileSuffix.size());
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    // Only positions and characters are checked, so a value such as month 13 passes. The fixed
    // width keeps name order equal to date order, which Load relies on.
    return std::all_of(date.begin(), date.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

} // namespace

std::string OutboxFileNameFor(const JournalTime& day) {
    char buf[48];
    // The modulo keeps each number within its field width.
    std::snprintf(buf, sizeof buf, "QRT701-mqtt-%04d-%02d-%02d.tsv", day.Year % 10000, day.Month % 100,
                  day.Day % 100);
    return buf;
}

std::string EscapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        // '%' is escaped as well, so a literal "%09" in the text is written as "%2509" and comes
        // back as "%09", not as a tab.
        case '%': out += "%25"; break;
        case '\t': out += "%09"; break;
        case '\n': out += "%0A"; break;
        case '\r': out += "%0D"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the four codes EscapeField writes are decoded, in uppercase. Any other sequence,
        // such as "%41", or a '%' in the last two places, is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string_view code = text.substr(i + 1, 2);
            const char c = code == "25" ? '%' : code == "09" ? '\t' : code == "0A" ? '\n' : code == "0D" ? '\r' : 0;
            if (c != 0) {
                out += c;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string LineCheck(std::string_view text) {
    // 32-bit FNV-1a: start from the offset basis, then for each byte xor it in and multiply by the
    // FNV prime, wrapping modulo 2^32. The result is printed as eight lowercase hex digits, and
    // buf also holds the terminator.
    std::uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", h);
    return buf;
}

ResultOutbox::ResultOutbox(std::string folder, const JournalTime& today) : folder_(std::move(folder)), today_(today) {}

ResultOutbox::~ResultOutbox() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string ResultOutbox::Path() const {
    return JoinExportPath(folder_, OutboxFileNameFor(today_));
}

OutboxText ParseOutboxText(std::string_view text) {
    OutboxText out;
    // TornTail tells ReadFile that the next append must start with a line end.
    out.TornTail = !text.empty() && text.back() != '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        const auto nl = text.find('\n', start);
        if (nl == std::string_view::npos)
            break; // a line torn by a crash: it never counted
        const std::string_view line = text.substr(start, nl - start);
        start = nl + 1;
        const auto lastTab = line.rfind('\t');
        // The check covers everything before the last tab, so a changed or cut line fails and is
        // skipped whole.
        if (lastTab == std::string_view::npos || LineCheck(line.substr(0, lastTab)) != line.substr(lastTab + 1))
            continue;
        const auto f = SplitTabs(line.substr(0, lastTab));
        const auto seq = f.size() >= 2 ? SeqOf(f[1]) : std::nullopt;
        if (!seq)
            continue;
        // A later q line with the same number replaces the earlier one. An a line counts only
        // after its q line, so one before it is ignored. Acknowledged entries stay, with an empty
        // payload, so their ids remain known.
        if (f.size() == 4 && f[0] == "q") {
            out.LastSeq = std::max(out.LastSeq, *seq);
            out.Entries[*seq] = OutboxEntry{*seq, UnescapeField(f[2]), UnescapeField(f[3]), false};
        } else if (f.size() == 2 && f[0] == "a") {
            if (auto it = out.Entries.find(*seq); it != out.Entries.end()) {
                it->second.Acked = true;
                it->second.Payload.clear();
            }
        }
    }
    return out;
}

void ResultOutbox::ReadFile(const std::string& path, bool today) {
    std::ifstream in(path, std::ios::binary);
    // A missing file just returns, leaving nothing loaded from it.
    if (!in)
        return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const OutboxText text = ParseOutboxText(buffer.str());
    lastSeq_ = std::max(lastSeq_, text.LastSeq);
    // An earlier day's file gives only its highest number, so numbering goes on past it; its
    // waiting entries are not loaded.
    if (!today)
        return;
    needsLineEnd_ = text.TornTail;
    for (const auto& [seq, entry] : text.Entries) {
        ids_[entry.Id] = seq;
        items_[seq] = Item{entry, path};
    }
}

void ResultOutbox::Load() {
    // The numbers go on from the newest other day file (a clock put back included).
    std::string newest;
    std::error_code ec;
    const std::string todayName = OutboxFileNameFor(today_);
    // A directory error ends the scan without a message. With no earlier file found, numbering
    // continues from today's file alone.
    for (fs::directory_iterator it(folder_.empty() ? fs::path(".") : fs::path(folder_), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != todayName && IsDayFileName(name) && name > newest)
            newest = name;
    }
    if (!newest.empty())
        ReadFile(JoinExportPath(folder_, newest), false);
    ReadFile(Path(), true);
}

std::size_t ResultOutbox::CountIdsWithPrefix(std::string_view prefix) const {
    return static_cast<std::size_t>(
        std::count_if(ids_.begin(), ids_.end(), [&](const auto& kv) { return kv.first.starts_with(prefix); }));
}

bool ResultOutbox::Append(const std::string& file, const std::string& line, bool sync) {
    int fd = -1;
    bool own = false; // an earlier day's file, opened for this one line
    // Today's file is opened once and kept open. O_EXCL is tried first to learn whether this call
    // created the file; only then is SyncFolder called.
    if (file == Path()) {
        if (fd_ < 0 || openPath_ != file) {
            if (fd_ >= 0)
                ::close(fd_);
            std::error_code ec;
            const fs::path folder = fs::path(file).parent_path();
            if (!folder.empty())
                fs::create_directories(folder, ec);
            bool created = true;
            fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno == EEXIST) {
                created = false;
                fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            }
            if (fd_ < 0)
                return false;
            openPath_ = file;
            if (created)
                SyncFolder(folder);
        }
        fd = fd_;
    } else {
        // An earlier day's file is not created when it is missing: the open fails and Append
        // returns false.
        fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        own = true;
        if (fd < 0)
            return false;
    }
    // A line torn by a crash is closed, so this one stands on its own (an earlier day's file is not
    // read for that: an empty line there is skipped like any damaged one).
    std::string bytes;
    // An earlier day's file always gets a leading line end, since its end was not read. An empty
    // line there fails its check and is skipped.
    if (own || needsLineEnd_)
        bytes = "\n";
    bytes += line;
    bool ok = WriteAll(fd, bytes) && (!sync || ::fdatasync(fd) == 0);
    if (ok && !own)
        needsLineEnd_ = false;
    // After a failed write to today's file, the next line starts with a line end in case part of
    // this one reached the disk.
    if (!ok && !own) {
        // The next write starts again from a fresh open (a folder created meanwhile, say).
        ::close(fd_);
        fd_ = -1;
        needsLineEnd_ = true;
    }
    if (own)
        ::close(fd);
    return ok;
}

ResultOutbox::Added ResultOutbox::Add(std::string id, const std::function<std::string(std::uint64_t)>& payload,
                                      bool sync) {
    // A known id returns its entry unchanged, without calling payload, as long as its item is
    // still held.
    if (auto known = ids_.find(id); known != ids_.end()) {
        auto it = items_.find(known->second);
        if (it != items_.end())
            return Added{&it->second.Entry, false};
    }
    const std::uint64_t seq = lastSeq_ + 1;
    lastSeq_ = seq;
    Item item{OutboxEntry{seq, std::move(id), payload(seq), false}, Path()};
    std::string body = "q\t" + std::to_string(seq) + "\t" + EscapeField(item.Entry.Id) + "\t" +
                       EscapeField(item.Entry.Payload);
    const std::string line = body + "\t" + LineCheck(body) + "\n";
    // The entry is recorded in memory even when the write fails, so it stays queued, and Failing()
    // reports the failure.
    failing_ = !Append(item.File, line, sync);
    ids_[item.Entry.Id] = seq;
    auto& stored = items_[seq] = std::move(item);
    return Added{&stored.Entry, true};
}

void ResultOutbox::Sync() {
    if (fd_ >= 0 && ::fdatasync(fd_) != 0)
        failing_ = true;
}

void ResultOutbox::Ack(std::uint64_t seq) {
    auto it = items_.find(seq);
    // Unknown or already acknowledged numbers are ignored, so a repeated acknowledgement writes
    // nothing.
    if (it == items_.end() || it->second.Entry.Acked)
        return;
    it->second.Entry.Acked = true;
    it->second.Entry.Payload.clear();
    const std::string body = "a\t" + std::to_string(seq);
    // A failed write to an earlier day's file does not set failing_; only today's file counts.
    if (!Append(it->second.File, body + "\t" + LineCheck(body) + "\n", false) && it->second.File == Path())
        failing_ = true;
}

std::vector<OutboxEntry> ResultOutbox::Unacked() const {
    std::vector<OutboxEntry> out;
    for (const auto& [seq, item] : items_)
        if (!item.Entry.Acked)
            out.push_back(item.Entry);
    return out;
}

std::size_t ResultOutbox::UnackedCount() const {
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(), [](const auto& kv) { return !kv.second.Entry.Acked; }));
}

void ResultOutbox::NewDay(const JournalTime& today) {
    // The same date does nothing, so the open file and its torn-line state stay.
    if (today.Year == today_.Year && today.Month == today_.Month && today.Day == today_.Day)
        return;
    today_ = today;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    openPath_.clear();
    // A new day's file has no torn tail; Append creates the file on the next write.
    needsLineEnd_ = false;
    // The day's ids start afresh; what still waits keeps its id and its day's file.
    for (auto it = items_.begin(); it != items_.end();) {
        // Acknowledged entries and their ids are dropped, so such an id can be queued again under
        // a new number. Waiting entries keep their earlier file for their a line.
        if (it->second.Entry.Acked) {
            ids_.erase(it->second.Entry.Id);
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace qrt::mqtt
