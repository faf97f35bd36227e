#pragma once
// The impulse journal of today in a window of its own, opened from the information dialog: every
// record newest first, a filter for the ignored impulses, and the way to copy a recorded result
// back into the export file (a result reset before it was saved is not lost).

#include <vector>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/Program.h"

namespace qrt::ui {

class JournalView final : public QDialog {
    Q_OBJECT
public:
    JournalView(Program& program, QWidget* parent);
    // Reads today's records again.
    void Reload();

private:
    void SelectionChanged();
    void Recover();

    Program& program_;
    QTableWidget* table_ = nullptr;    // JournalTable
    QCheckBox* ignoredOnly_ = nullptr; // JournalIgnoredOnly
    QPushButton* recover_ = nullptr;   // JournalRecover
    QLabel* note_ = nullptr;           // JournalNote
    std::vector<JournalRecord> records_;
};

} // namespace qrt::ui
