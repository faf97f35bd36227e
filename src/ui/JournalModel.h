#pragma once
// The journal view's table: today's records newest first, for a journal of any length. Load()
// returns at once; a worker takes the writer's snapshot and indexes the file from its end, and the
// rows appear batch by batch (the newest first). A row's record is read from the file when the
// table asks for it, a block of rows at a time, so memory stays at a few bytes a line.
//
// Threads: a worker holds what it reads (the snapshot function, the file) and hands the model its
// batches only while the model takes them. Load, Cancel and the destructor cancel it (it looks
// between lines) but never wait for it: it may be waiting for the disk (the writer's snapshot waits
// while today's file moves to a new folder, and the move waits behind a group whose sync hangs),
// and the UI thread must not wait with it. A cancelled worker ends by itself and hands over nothing.
//
// Ownership: a snapshot function must stay callable until StopAll() has returned. StopAll runs when
// the application is about to quit, before the program goes; whoever ends a program otherwise (a
// test) calls it first.

#include <cstdint>
#include <functional>
#include <memory>

#include <QAbstractTableModel>

#include "journal/JournalIndex.h"

namespace qrt::ui {

struct JournalReading; // what a worker shares with its model

class JournalModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, RunTime, Event, Detail, Phase, Outcome, Reason, InExport, ColumnCount };

    explicit JournalModel(QObject* parent = nullptr);
    ~JournalModel() override;
    JournalModel(const JournalModel&) = delete;
    JournalModel& operator=(const JournalModel&) = delete;

    // Reads anew: `snapshot` runs on the worker first. Only the ignored impulses, if asked.
    void Load(std::function<JournalSnapshot()> snapshot, bool ignoredOnly);
    // Cancels the reading without waiting for it; the rows shown so far stay.
    void Cancel();
    // UI thread: cancels the readings of every model and waits until every worker has ended: from
    // then on no snapshot function is called and no model takes a batch.
    static void StopAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    JournalRows& Rows() { return rows_; }

signals:
    // A batch of rows arrived (the last one with Rows().Done()).
    void Progress();

private:
    void Apply(std::uint64_t generation, JournalIndexBatch batch);

    mutable JournalRows rows_;                // reading a row fills its cache
    std::shared_ptr<JournalReading> reading_; // the current worker's, until it is cancelled
    std::uint64_t generation_ = 0;            // of the current reading; batches of earlier ones are dropped
};

} // namespace qrt::ui
