#pragma once
// The impulse journal of today in a window of its own, opened from the information dialog: every
// record newest first, a filter for the ignored impulses, for each result whether it is in the
// export file, and the way to copy a recorded result back into the export file (a result reset
// before it was saved is not lost). It opens at once: the journal is read on a worker (see
// JournalModel), never on the UI thread, and the writer is never waited for.
//
// Ownership: the program must outlive the reading. The model's workers are stopped when the
// application is about to quit, since the program is gone before the window; nothing else waits
// for them, so closing or reloading the view never waits for the disk.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "app/Program.h"
#include "ui/JournalModel.h"

namespace qrt::ui {

class JournalView final : public QDialog {
    Q_OBJECT
public:
    JournalView(Program& program, QWidget* parent);
    // Reads today's records again.
    void Reload();
    JournalModel& Model() { return *model_; }

private:
    void SelectionChanged();
    void Progress();
    void Recover();
    int CurrentRow() const;

    Program& program_;
    JournalModel* model_ = nullptr;
    QTableView* table_ = nullptr;      // JournalTable
    QCheckBox* ignoredOnly_ = nullptr; // JournalIgnoredOnly
    QPushButton* recover_ = nullptr;   // JournalRecover
    QLabel* note_ = nullptr;           // JournalNote
    QString said_;                     // what the last recovery said, until the next load
    bool sized_ = false;               // the columns fit the first rows
};

} // namespace qrt::ui
