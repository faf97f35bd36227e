#include "ui/JournalModel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>

#include "journal/JournalWords.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

QString RunTimeText(const std::string& hundredths) {
    if (hundredths.empty())
        return {};
    bool ok = false;
    const long long t = QString::fromStdString(hundredths).toLongLong(&ok);
    if (!ok)
        return Q(hundredths);
    const long long a = t < 0 ? -t : t;
    return QStringLiteral("%1%2.%3")
        .arg(t < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The time of day with milliseconds: the date is the day's, the offset that of the clock.
QString TimeOfDay(const std::string& time) {
    return time.size() >= 23 ? Q(std::string_view(time).substr(11, 12)) : Q(time);
}

QString ExportText(RowExport e) {
    switch (e) {
    case RowExport::Written:
        return QStringLiteral("ja");
    case RowExport::NotWritten:
        return QStringLiteral("nein");
    case RowExport::Failed:
        return QStringLiteral("nein (fehlgeschlagen)");
    case RowExport::None:
        break;
    }
    return {};
}

} // namespace

// One worker's state, shared by the worker and (until it cancels it) its model.
struct JournalReading {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;              // the worker hands over a batch under it
    JournalModel* model = nullptr; // takes the batches; null once it let go of the reading
};

namespace {

// Every model (the UI thread's) and the workers still running (under the mutex). Never destroyed:
// a worker the program's end did not wait for (it ended without StopAll) may still finish after
// main has returned.
struct Readers {
    std::vector<JournalModel*> models;
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::shared_ptr<JournalReading>> running;
};

Readers& AllReaders() {
    static auto* readers = new Readers;
    return *readers;
}

} // namespace

JournalModel::JournalModel(QObject* parent) : QAbstractTableModel(parent) {
    AllReaders().models.push_back(this);
}

JournalModel::~JournalModel() {
    Cancel();
    std::erase(AllReaders().models, this);
}

void JournalModel::Cancel() {
    if (!reading_)
        return;
    reading_->cancelled.store(true);
    {
        std::lock_guard lock(reading_->mutex);
        reading_->model = nullptr; // from now on the worker hands over nothing
    }
    reading_.reset();
    ++generation_; // and what it handed over already is dropped
}

void JournalModel::StopAll() {
    Readers& readers = AllReaders();
    for (JournalModel* model : readers.models)
        model->Cancel(); // also a reading that has ended: its last batch may still be on its way
    std::unique_lock lock(readers.mutex);
    readers.ended.wait(lock, [&] { return readers.running.empty(); });
}

void JournalModel::Load(std::function<JournalSnapshot()> snapshot, bool ignoredOnly) {
    // The program goes after the application's end: no worker may call into it by then.
    static const bool stopsAtTheEnd = [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &JournalModel::StopAll);
        return true;
    }();
    (void)stopsAtTheEnd;

    Cancel();
    beginResetModel();
    rows_.Clear();
    endResetModel();
    const std::uint64_t generation = ++generation_;
    reading_ = std::make_shared<JournalReading>();
    reading_->model = this;
    {
        Readers& readers = AllReaders();
        std::lock_guard lock(readers.mutex);
        readers.running.push_back(reading_);
    }
    std::thread([reading = reading_, generation, ignoredOnly, snapshot = std::move(snapshot)]() mutable {
        {
            const JournalSnapshot taken = snapshot();
            snapshot = nullptr; // nothing of the program is held past StopAll
            if (!reading->cancelled.load())
                IndexJournal(
                    taken, ignoredOnly, reading->cancelled, [&reading, generation](JournalIndexBatch batch) {
                        auto shared = std::make_shared<JournalIndexBatch>(std::move(batch));
                        std::lock_guard lock(reading->mutex);
                        if (JournalModel* model = reading->model)
                            // Runs on the UI thread; dropped with the model if it goes first.
                            QMetaObject::invokeMethod(
                                model,
                                [model, generation, shared] { model->Apply(generation, std::move(*shared)); },
                                Qt::QueuedConnection);
                    });
        }
        Readers& readers = AllReaders();
        std::lock_guard lock(readers.mutex);
        std::erase(readers.running, reading);
        readers.ended.notify_all();
    }).detach();
}

void JournalModel::Apply(std::uint64_t generation, JournalIndexBatch batch) {
    if (generation != generation_)
        return; // a load that was replaced or cancelled
    const int first = static_cast<int>(rows_.Count());
    const int count = static_cast<int>(batch.Rows.size());
    if (count > 0)
        beginInsertRows(QModelIndex(), first, first + count - 1);
    rows_.Apply(std::move(batch));
    if (count > 0)
        endInsertRows();
    emit Progress();
}

int JournalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.Count());
}

int JournalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Time:
        return QStringLiteral("Zeit");
    case RunTime:
        return QStringLiteral("Laufzeit");
    case Event:
        return QStringLiteral("Ereignis");
    case Detail:
        return QStringLiteral("Einzelheit");
    case Phase:
        return QStringLiteral("Phase");
    case Outcome:
        return QStringLiteral("Ausgang");
    case Reason:
        return QStringLiteral("Grund");
    case InExport:
        return QStringLiteral("In Export-Datei");
    default:
        return {};
    }
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.Count()))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::ToolTipRole && index.column() == Detail)
        return Q(DetailWords(rows_.Record(static_cast<std::size_t>(index.row()))));
    if (role == Qt::ToolTipRole && index.column() == InExport) {
        QStringList files;
        for (const std::string& path : rows_.WrittenTo(row))
            files << (path.empty() ? QStringLiteral("(Datei nicht genannt)") : Q(path));
        return files.join(QLatin1Char('\n'));
    }
    if (role != Qt::DisplayRole)
        return {};
    const JournalRecord& r = rows_.Record(row);
    switch (index.column()) {
    case Time:
        return TimeOfDay(r.Time);
    case RunTime:
        return RunTimeText(r.RunTime);
    case Event:
        return Q(EventWords(r.Event));
    case Detail:
        return Q(DetailWords(r));
    case Phase:
        return Q(PhaseChangeWords(r));
    case Outcome:
        return Q(OutcomeWords(r.Outcome));
    case Reason:
        return Q(ReasonWords(r.Reason));
    case InExport:
        return ExportText(rows_.Row(row).Export);
    default:
        return {};
    }
}

} // namespace qrt::ui
