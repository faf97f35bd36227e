#include "ui/JournalView.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

QString StateChange(const JournalRecord& r) {
    if (r.StateBefore.empty() && r.StateAfter.empty())
        return {};
    if (r.StateBefore == r.StateAfter)
        return Q(r.StateAfter);
    return Q(r.StateBefore) + QStringLiteral(" → ") + Q(r.StateAfter);
}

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

} // namespace

JournalView::JournalView(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    setObjectName(QStringLiteral("JournalView"));
    setWindowTitle(QStringLiteral("Journal der Impulse"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 480);
    auto* layout = new QVBoxLayout(this);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("JournalNote"));
    layout->addWidget(note_);

    table_ = new QTableWidget(0, 8, this);
    table_->setObjectName(QStringLiteral("JournalTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Zeit"), QStringLiteral("Laufzeit"),
                                       QStringLiteral("Ereignis"), QStringLiteral("Einzelheit"),
                                       QStringLiteral("Phase"), QStringLiteral("Angenommen"),
                                       QStringLiteral("Grund"), QStringLiteral("Gespeichert")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);

    auto* buttons = new QHBoxLayout;
    ignoredOnly_ = new QCheckBox(QStringLiteral("nur ignorierte Impulse"), this);
    ignoredOnly_->setObjectName(QStringLiteral("JournalIgnoredOnly"));
    auto* reload = new QPushButton(QStringLiteral("&Aktualisieren"), this);
    reload->setObjectName(QStringLiteral("JournalReload"));
    recover_ = new QPushButton(QStringLiteral("Ergebnis in die &Export-Datei"), this);
    recover_->setObjectName(QStringLiteral("JournalRecover"));
    auto* close = new QPushButton(QStringLiteral("Sch&ließen"), this);
    close->setObjectName(QStringLiteral("JournalClose"));
    buttons->addWidget(ignoredOnly_);
    buttons->addStretch();
    buttons->addWidget(reload);
    buttons->addWidget(recover_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(ignoredOnly_, &QCheckBox::toggled, this, &JournalView::Reload);
    connect(reload, &QPushButton::clicked, this, &JournalView::Reload);
    connect(recover_, &QPushButton::clicked, this, &JournalView::Recover);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &JournalView::SelectionChanged);
    Reload();
}

void JournalView::Reload() {
    const JournalReadResult read = program_.JournalToday(ignoredOnly_->isChecked());
    records_ = read.Records;
    table_->setRowCount(static_cast<int>(records_.size()));
    for (int row = 0; row < static_cast<int>(records_.size()); ++row) {
        const JournalRecord& r = records_[static_cast<std::size_t>(row)];
        const QString cells[] = {Q(r.Time),      RunTimeText(r.RunTime), Q(r.Event),  Q(r.Detail),
                                 StateChange(r), Q(r.Outcome),           Q(r.Reason), Q(r.Saved)};
        for (int column = 0; column < 8; ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table_->resizeColumnsToContents();
    QString note = Q(program_.JournalPath());
    if (!read.Error.empty())
        note += QStringLiteral(" — ") + Q(read.Error);
    else if (read.SkippedLines > 0)
        note += QStringLiteral(" — %1 beschädigte Zeile(n) übersprungen").arg(read.SkippedLines);
    note_->setText(note);
    SelectionChanged();
}

void JournalView::SelectionChanged() {
    const int row = table_->currentRow();
    const bool result = row >= 0 && row < static_cast<int>(records_.size()) &&
                        IsResult(records_[static_cast<std::size_t>(row)]) &&
                        table_->selectionModel()->hasSelection();
    recover_->setEnabled(result);
}

void JournalView::Recover() {
    const int row = table_->currentRow();
    if (row < 0 || row >= static_cast<int>(records_.size()))
        return;
    if (program_.RecoverResult(records_[static_cast<std::size_t>(row)]))
        note_->setText(QStringLiteral("Ergebnis übernommen in ") + Q(program_.ResultSettings().ExportPath));
}

} // namespace qrt::ui
