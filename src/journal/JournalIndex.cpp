/*
 * Indexes a day's journal file and serves its records on demand. IndexJournal reads the file from
 * its end towards its start through BackwardLines, keeps only an offset, a length and an export
 * state per row, and hands the rows out through deliver in batches of growing size.
 * JournalRows::Apply collects these batches, and Record parses a row's line again from the shared
 * JournalFile when it is asked for, caching a few blocks of rows. Records not yet in the file
 * (Pending) come first, as rows of length 0 whose offset is their index in Pending, so rows are
 * ordered newest first.
 */
#include "journal/JournalIndex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "journal/JournalCsv.h"

namespace qrt {

namespace {

// Bytes read per step backwards (256 KiB), which is also the file span of the first batch.
constexpr std::size_t kChunk = std::size_t{256} << 10;
// Batch spans double from kChunk up to this cap: 256 KiB, 512 KiB, 1, 2 and 4 MiB, then 8 MiB
// each.
constexpr std::uint64_t kMaxBatch = std::uint64_t{8} << 20;
// A block of rows is read in one go while its lines lie this close together.
constexpr std::uint64_t kOneRead = std::uint64_t{1} << 20;

// Reads exactly length bytes and retries after a signal; a read that reaches the file end early
// fails. out is resized in either case.
bool ReadAt(int fd, std::uint64_t offset, std::size_t length, std::string& out) {
    out.resize(length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, out.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Shown for a row whose line no longer parses, for example after the file was changed, and for a
// pending index that is out of range.
JournalRecord Unreadable() {
    JournalRecord r;
    r.Detail = "(Zeile nicht mehr lesbar: die Datei wurde geändert)";
    return r;
}

// Records of a normalised line, as they compare with those read back from the file.
std::vector<JournalRecord> Normalised(const std::vector<JournalRecord>& records) {
    // Each record goes through FormatJournalLine and back, so control characters and broken UTF-8
    // change exactly as they do in the file; a record that does not survive this round trip is
    // dropped.
    std::vector<JournalRecord> out;
    out.reserve(records.size());
    for (const JournalRecord& r : records) {
        const std::string line = FormatJournalLine(r);
        // The last two bytes are the CR LF that FormatJournalLine appends.
        if (auto back = ParseJournalLine(std::string_view(line).substr(0, line.size() - 2)))
            out.push_back(std::move(*back));
    }
    return out;
}

// Hands out the lines of bytes [0, end) of a file from the last to the first.
class BackwardLines {
public:
    BackwardLines(int fd, std::uint64_t end) : fd_(fd), start_(end) {}

    struct Line {
        std::uint64_t Offset = 0;
        std::string_view Text; // without its line end; valid until the next call
    };
    // The next line towards the start; false at the start of the file or on a read error.
    bool Next(Line& line) {
        // First call only: drops a final line that has no '\n', reading further chunks until one
        // is found or the start is reached. A file with no '\n' at all then yields no lines.
        if (!primed_) {
            primed_ = true;
            // A last line without its line end was cut off by a crash.
            if (!Fill())
                return false;
            while (!data_.empty() && data_.back() != '\n') {
                const std::size_t nl = data_.rfind('\n');
                if (nl != std::string::npos || start_ == 0) {
                    // A new file's byte order mark alone is no line yet.
                    torn_ = !(nl == std::string::npos && data_ == kUtf8Bom);
                    data_.resize(nl == std::string::npos ? 0 : nl + 1);
                    break;
                }
                if (!Fill())
                    return false;
            }
        }
        for (;;) {
            if (data_.empty()) {
                if (start_ == 0 || !Fill() || data_.empty())
                    return false;
                continue;
            }
            // data_ ends with '\n': the line before it starts after the previous '\n'.
            const std::size_t prev =
                data_.size() >= 2 ? data_.rfind('\n', data_.size() - 2) : std::string::npos;
            // With no earlier '\n' held, the line may begin in a chunk not yet read, so more is
            // read first; only at the file start does the line begin at byte 0.
            if (prev == std::string::npos && start_ > 0) {
                if (!Fill())
                    return false;
                continue;
            }
            const std::size_t begin = prev == std::string::npos ? 0 : prev + 1;
            std::size_t length = data_.size() - 1 - begin;
            // A CR before the '\n' is left out of the text and the length, so Offset and the
            // text's size cover the line without its end.
            if (length > 0 && data_[begin + length - 1] == '\r')
                --length;
            line.Offset = start_ + begin;
            // The copy keeps Text valid after data_ is cut back to the bytes before the line,
            // which again end with '\n' or are empty.
            held_.assign(data_, begin, length);
            line.Text = held_;
            data_.resize(begin);
            return true;
        }
    }
    bool Torn() const { return torn_; }
    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }

private:
    // Puts the chunk before the bytes held in front of them.
    bool Fill() {
        // At the file start nothing more can be read; the result only tells whether bytes are
        // still held.
        if (start_ == 0)
            return !data_.empty();
        const std::uint64_t from = start_ > kChunk ? start_ - kChunk : 0;
        std::string chunk;
        if (!ReadAt(fd_, from, static_cast<std::size_t>(start_ - from), chunk)) {
            // EIO is recorded when errno is 0.
            error_ = errno != 0 ? errno : EIO;
            return false;
        }
        // The new chunk goes in front, so data_ always holds the contiguous bytes from start_
        // onwards.
        chunk += data_;
        data_ = std::move(chunk);
        start_ = from;
        return true;
    }

    int fd_;
    std::uint64_t start_; // data_ holds the bytes from here
    std::string data_;
    std::string held_;
    bool primed_ = false;
    bool torn_ = false;
    int error_ = 0;
};

} // namespace

// The descriptor is closed once, when the last holder of the shared JournalFile releases it.
JournalFile::~JournalFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Runs to the end on the caller's thread. Every batch goes through deliver, and the last one has
// Done set; a cancelled run stops without delivering a final batch.
void IndexJournal(const JournalSnapshot& snapshot, bool ignoredOnly, const std::atomic<bool>& cancelled,
                  const std::function<void(JournalIndexBatch)>& deliver) {
    JournalIndexBatch batch;
    batch.First = true;
    batch.Path = snapshot.Path;
    batch.Pending = Normalised(snapshot.Pending);
    // O_NONBLOCK lets the open of a FIFO return at once; the S_ISREG test below then rejects it.
    int fd = ::open(snapshot.Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    std::uint64_t end = 0;
    if (fd < 0) {
        // A missing file is no error: the index then holds only the pending rows.
        if (errno != ENOENT)
            batch.Error = std::strerror(errno);
    } else {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            batch.Error = S_ISREG(st.st_mode) ? std::strerror(errno) : "keine gewöhnliche Datei";
            ::close(fd);
            fd = -1;
        } else {
            end = static_cast<std::uint64_t>(st.st_size);
            // With a limit, only the first Limit bytes count, and the pending-tail check below is
            // skipped.
            if (snapshot.Limit)
                end = std::min(end, *snapshot.Limit);
        }
    }
    // The File is created even when fd is -1, so Apply always receives one; Load then finds such
    // rows unreadable.
    batch.File = std::make_shared<JournalFile>(fd);

    ExportLedger ledger;
    // Every record feeds the ledger and the written list, whether the filter keeps it or not. Rows
    // are visited newest first, so when a result record is reached the ledger has already seen
    // every readable export record logged after it.
    const auto rowFor = [&](const JournalRecord& r, std::uint64_t offset, std::uint32_t length) {
        if (IsExport(r)) {
            ledger.Add(r);
            if (r.Outcome == kOutcomeWritten && !r.Result.empty())
                batch.Written.emplace_back(r.Result, r.Detail);
        }
        if (ignoredOnly && !IsIgnored(r))
            return;
        JournalRow row{offset, length, RowExport::None};
        if (IsResult(r)) {
            const ExportLedger::Entry e = ledger.For(r);
            row.Export = !e.WrittenTo.empty() ? RowExport::Written
                         : e.Failed           ? RowExport::Failed
                                              : RowExport::NotWritten;
        }
        batch.Rows.push_back(row);
    };

    BackwardLines lines(fd, end);
    BackwardLines::Line line;
    std::size_t skipped = 0;
    // Without a limit the file may already end in pending records: those lines are left to the
    // pending rows. Only the file's last lines can be such, as many as there are pending records.
    struct Parsed {
        std::uint64_t Offset;
        std::uint32_t Length;
        JournalRecord Record;
    };
    std::vector<Parsed> tail;
    const auto parse = [&](const BackwardLines::Line& l, JournalRecord& out, std::uint64_t& offset,
                           std::uint32_t& length) {
        std::string_view text = l.Text;
        offset = l.Offset;
        // Only the line at byte 0 can carry the byte order mark. It is cut off, and the offset
        // moves past it, so that Load later reads the line alone.
        if (offset == 0 && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
            text.remove_prefix(kUtf8Bom.size());
            offset += kUtf8Bom.size();
        }
        length = static_cast<std::uint32_t>(text.size());
        // Empty lines and headers are neither rows nor counted as skipped.
        if (text.empty() || IsJournalHeader(text))
            return false;
        auto record = ParseJournalLine(text);
        if (!record) {
            ++skipped;
            return false;
        }
        out = std::move(*record);
        return true;
    };
    if (!snapshot.Limit && !batch.Pending.empty()) {
        // Reads back at most as many parsed lines as there are pending records; damaged lines are
        // consumed without counting towards that number.
        while (tail.size() < batch.Pending.size() && lines.Next(line)) {
            Parsed p{};
            if (parse(line, p.Record, p.Offset, p.Length))
                tail.push_back(std::move(p));
        }
        std::reverse(tail.begin(), tail.end());
        std::vector<JournalRecord> tailRecords;
        tailRecords.reserve(tail.size());
        for (const Parsed& p : tail)
            tailRecords.push_back(p.Record);
        // In file order the duplicates are the newest lines, so shrinking from the end drops
        // exactly PendingAlreadyInFile of them; the second reverse restores newest-first order.
        tail.resize(tail.size() - PendingAlreadyInFile(tailRecords, batch.Pending));
        std::reverse(tail.begin(), tail.end());
    }
    // Pending rows come first, the last record first, each with length 0 and its index as offset,
    // which Load uses to find it again.
    for (std::size_t i = batch.Pending.size(); i-- > 0;)
        rowFor(batch.Pending[i], i, 0);
    // The tail lines are already consumed from lines, so those not duplicated by pending records
    // must be added here.
    for (const Parsed& p : tail)
        rowFor(p.Record, p.Offset, p.Length);

    std::uint64_t lastBatch = end;
    std::uint64_t batchBytes = kChunk;
    JournalRecord record;
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    // Cancellation is checked once per line.
    while (!cancelled.load(std::memory_order_relaxed) && lines.Next(line)) {
        if (parse(line, record, offset, length))
            rowFor(record, offset, length);
        // The first rows show after the first chunk; later batches grow, so a long day costs the
        // UI thread a few dozen inserts, not thousands.
        if (lastBatch - line.Offset >= batchBytes) {
            // Batches are cut by the file bytes covered since the last one, not by row count.
            lastBatch = line.Offset;
            batchBytes = std::min<std::uint64_t>(batchBytes * 2, kMaxBatch);
            // A torn last line counts as one skipped line.
            batch.SkippedLines = skipped + (lines.Torn() ? 1 : 0);
            batch.TornTail = lines.Torn();
            deliver(std::move(batch));
            // Later batches have First false, so Apply keeps the path, file and pending records
            // from the first batch.
            batch = JournalIndexBatch{};
        }
    }
    // A cancelled run delivers nothing more, not even a read error.
    if (cancelled.load(std::memory_order_relaxed))
        return;
    // Read errors reach only the last batch.
    if (lines.Failed())
        batch.Error = std::strerror(lines.Error());
    batch.SkippedLines = skipped + (lines.Torn() ? 1 : 0);
    batch.TornTail = lines.Torn();
    batch.Done = true;
    deliver(std::move(batch));
}

// --- Rows -----------------------------------------------------------------------------------------

void JournalRows::Clear() {
    *this = JournalRows{};
}

// Batches must arrive in the order delivered: only the first sets the path, file and pending
// records, and the rows of each batch are appended.
void JournalRows::Apply(JournalIndexBatch batch) {
    if (batch.First) {
        path_ = std::move(batch.Path);
        file_ = std::move(batch.File);
        pending_ = std::move(batch.Pending);
    }
    rows_.insert(rows_.end(), batch.Rows.begin(), batch.Rows.end());
    // A path already listed for the same record id is not added again.
    for (auto& [id, path] : batch.Written) {
        auto& paths = written_[id];
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
    }
    // Assigned, not added, because SkippedLines already counts all earlier batches.
    skipped_ = batch.SkippedLines;
    done_ = batch.Done;
    // An empty error keeps any earlier one.
    if (!batch.Error.empty())
        error_ = std::move(batch.Error);
}

// row must be below the row count. The reference points into the block cache and holds only until
// later loads evict that block.
const JournalRecord& JournalRows::Record(std::size_t row) {
    const Block& block = Load(row / kBlockRows);
    return block.Records[row % kBlockRows];
}

std::vector<std::string> JournalRows::WrittenTo(std::size_t row) {
    // Rows without an export state never name a file.
    if (row >= rows_.size() || rows_[row].Export == RowExport::None)
        return {};
    const JournalRecord& r = Record(row);
    const auto it = written_.find(RecordId(r));
    if (it != written_.end())
        return it->second;
    if (rows_[row].Export == RowExport::Written)
        return {std::string()}; // recorded as saved, the file not named
    return {};
}

const JournalRows::Block& JournalRows::Load(std::size_t index) {
    // A hit moves the block to the front without copying it, so cache_ stays ordered from most to
    // least recently used.
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->Index == index) {
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front();
        }
    }
    Block block;
    block.Index = index;
    const std::size_t first = index * kBlockRows;
    const std::size_t last = std::min(rows_.size(), first + kBlockRows);
    // The file rows of a block lie close together unless a filter left lines out between them.
    std::uint64_t lo = UINT64_MAX;
    std::uint64_t hi = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (rows_[i].Length == 0)
            continue;
        lo = std::min(lo, rows_[i].Offset);
        hi = std::max(hi, rows_[i].Offset + rows_[i].Length);
    }
    std::string span;
    const int fd = file_ ? file_->Fd() : -1;
    // A single read covers the block when its lines span at most 1 MiB; otherwise, or when that
    // read fails, each line is read on its own.
    const bool one =
        lo < hi && hi - lo <= kOneRead && fd >= 0 && ReadAt(fd, lo, static_cast<std::size_t>(hi - lo), span);
    std::string single;
    block.Records.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const JournalRow& r = rows_[i];
        if (r.Length == 0) {
            // For these rows Offset is the index into pending_.
            block.Records.push_back(r.Offset < pending_.size() ? pending_[r.Offset] : Unreadable());
            continue;
        }
        std::string_view text;
        if (one) {
            text = std::string_view(span).substr(static_cast<std::size_t>(r.Offset - lo), r.Length);
        } else if (fd >= 0 && ReadAt(fd, r.Offset, r.Length, single)) {
            text = single;
        }
        // A failed read leaves text empty; an empty or changed line fails its check and becomes
        // Unreadable.
        auto record = ParseJournalLine(text);
        block.Records.push_back(record ? std::move(*record) : Unreadable());
    }
    cache_.push_front(std::move(block));
    // The least recently used block is dropped once more than kCachedBlocks are held.
    if (cache_.size() > kCachedBlocks)
        cache_.pop_back();
    return cache_.front();
}

std::size_t JournalRows::MemoryBytes() const {
    // An estimate: pending records count only by their struct size, cached records add just Time,
    // Detail and Fields, and each written path is taken as 64 bytes.
    std::size_t bytes = rows_.capacity() * sizeof(JournalRow) + pending_.capacity() * sizeof(JournalRecord);
    for (const Block& b : cache_)
        for (const JournalRecord& r : b.Records) {
            bytes += sizeof(JournalRecord) + r.Time.capacity() + r.Detail.capacity();
            for (const auto& f : r.Fields)
                bytes += f.capacity();
        }
    for (const auto& [id, paths] : written_)
        bytes += id.capacity() + paths.size() * 64;
    return bytes;
}

} // namespace qrt
