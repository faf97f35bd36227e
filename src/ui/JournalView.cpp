/*
 * Builds the journal window around a JournalModel and keeps its note line and recovery button in
 * step with the model. The constructor lays out note, table and buttons, sends the filter and
 * reload button to Reload, the model's Progress to Progress, and resets and selection changes to
 * SelectionChanged, then starts the first reading. Reload gives the model a function that asks the
 * program for today's snapshot on the worker. Each arriving batch runs Progress, which fits the
 * columns once and rewrites the note. Recover hands the selected record to the program and reloads
 * when the program answers.
 */
#include "ui/JournalView.h"

#include <algorithm>

#include <QHeaderView>
#include <QPointer>
#include <QVBoxLayout>

#include "ui/UiStyle.h"

namespace qrt::ui {

JournalView::JournalView(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    setObjectName(QStringLiteral("JournalView"));
    setWindowTitle(QStringLiteral("Journal der Impulse"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 520);
    auto* layout = new QVBoxLayout(this);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("JournalNote"));
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(note_);

    model_ = new JournalModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("JournalTable"));
    table_->setModel(model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows of one height: the table never measures the rows it does not show.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height from the font plus 6 pixels: a font 16 pixels high gives rows of 22.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Columns fit the rows in sight, not a thousand rows read for it.
    table_->horizontalHeader()->setResizeContentsPrecision(0);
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

    // Toggling the filter starts a new reading at once; Load cancels the one still running.
    connect(ignoredOnly_, &QCheckBox::toggled, this, &JournalView::Reload);
    connect(reload, &QPushButton::clicked, this, &JournalView::Reload);
    connect(recover_, &QPushButton::clicked, this, &JournalView::Recover);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(model_, &JournalModel::Progress, this, &JournalView::Progress);
    // After a reset the selection points at rows that are gone, so the button's state is worked
    // out again.
    connect(model_, &QAbstractItemModel::modelReset, this, &JournalView::SelectionChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &JournalView::SelectionChanged);
    // Runs last, once every connection exists, so the first Progress finds all widgets built.
    Reload();
}

void JournalView::Reload() {
    // The columns are fitted again to the first rows of the new reading.
    sized_ = false;
    // The function captures the program, not the view: it runs on the worker, and this window may
    // be closed and deleted before it does.
    Program* program = &program_;
    model_->Load([program] { return program->JournalSnapshotToday(); }, ignoredOnly_->isChecked());
    // Called directly so the note is rewritten for the emptied table before any batch arrives.
    Progress();
}

void JournalView::Progress() {
    JournalRows& rows = model_->Rows();
    // Only once per reading, and only when rows exist: fitting an empty table would size the
    // columns to their headers alone.
    if (!sized_ && rows.Count() > 0) {
        sized_ = true;
        table_->resizeColumnsToContents();
        // A long path or reason is cut rather than pushing the other columns out of sight.
        const int widest = table_->fontMetrics().averageCharWidth() * 36;
        for (int column = 0; column < model_->columnCount(); ++column)
            table_->setColumnWidth(column, std::min(table_->columnWidth(column), widest));
    }
    // Until the worker reports its file, the program's journal path is shown.
    QString note = Q(rows.Path().empty() ? program_.JournalPath() : rows.Path());
    // Only one addition is made: an error comes before "being read", and that before the count of
    // skipped lines.
    if (!rows.Error().empty())
        note += QStringLiteral(" — ") + Q(rows.Error());
    else if (!rows.Done())
        note += QStringLiteral(" — wird gelesen …");
    else if (rows.SkippedLines() > 0)
        note += QStringLiteral(" — %1 beschädigte Zeile(n) übersprungen").arg(rows.SkippedLines());
    // The last recovery's message stays on a line of its own below.
    if (!said_.isEmpty())
        note += QLatin1Char('\n') + said_;
    note_->setText(note);
    // A batch may change what the selected row holds, so the button's state is checked after each
    // one.
    SelectionChanged();
}

int JournalView::CurrentRow() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    // Single selection leaves at most one row; -1 when none is selected.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void JournalView::SelectionChanged() {
    const int row = CurrentRow();
    // Only rows whose Export is not None can be sent to the export file; any other row leaves the
    // button disabled.
    recover_->setEnabled(row >= 0 &&
                         model_->Rows().Row(static_cast<std::size_t>(row)).Export != RowExport::None);
}

void JournalView::Recover() {
    const int row = CurrentRow();
    if (row < 0)
        return;
    JournalRows& rows = model_->Rows();
    // Record and file list are copied before the call, since Reload in the callback clears the
    // rows they come from.
    const JournalRecord record = rows.Record(static_cast<std::size_t>(row));
    const std::vector<std::string> writtenTo = rows.WrittenTo(static_cast<std::size_t>(row));
    const QString path = Q(program_.ResultSettings().ExportPath);
    // The window deletes itself when closed; the QPointer turns null then, and a late callback
    // does nothing.
    QPointer<JournalView> self(this);
    const bool handed = program_.RecoverResult(record, writtenTo, [self, path](const AppendOutcome& outcome) {
        if (!self)
            return;
        self->said_ = outcome.Written ? QStringLiteral("Ergebnis übernommen in ") + path
                                      : QStringLiteral("Ergebnis NICHT übernommen.");
        self->Reload(); // the new export record shows beside the result
    });
    // When the program did not take the request, no reading starts, so Progress alone shows the
    // message.
    if (self && !handed) {
        said_ = QStringLiteral("Ergebnis nicht übernommen.");
        Progress();
    }
}

} // namespace qrt::ui
