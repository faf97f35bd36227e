#include "ui/JournalModel.h"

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

JournalModel::JournalModel(QObject* parent) : QAbstractTableModel(parent) {}

JournalModel::~JournalModel() {
    Stop();
}

void JournalModel::Stop() {
    if (cancelled_)
        cancelled_->store(true);
    if (worker_.joinable())
        worker_.join();
    cancelled_.reset();
}

void JournalModel::Load(std::function<JournalSnapshot()> snapshot, bool ignoredOnly) {
    Stop();
    beginResetModel();
    rows_.Clear();
    endResetModel();
    const std::uint64_t generation = ++generation_;
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    worker_ =
        std::thread([this, generation, ignoredOnly, cancelled = cancelled_, snapshot = std::move(snapshot)] {
            const JournalSnapshot taken = snapshot();
            IndexJournal(taken, ignoredOnly, *cancelled, [this, generation](JournalIndexBatch batch) {
                auto shared = std::make_shared<JournalIndexBatch>(std::move(batch));
                // Runs on the UI thread; dropped with the model if it goes first (it waits for us).
                QMetaObject::invokeMethod(
                    this, [this, generation, shared] { Apply(generation, std::move(*shared)); },
                    Qt::QueuedConnection);
            });
        });
}

void JournalModel::Apply(std::uint64_t generation, JournalIndexBatch batch) {
    if (generation != generation_)
        return; // a load that was replaced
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
