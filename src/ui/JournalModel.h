#pragma once
// The journal view's table: today's records newest first, for a journal of any length. Load()
// returns at once; a worker takes the writer's snapshot and indexes the file from its end, and the
// rows appear batch by batch (the newest first). A row's record is read from the file when the
// table asks for it, a block of rows at a time, so memory stays at a few bytes a line.
//
// Ownership: the model owns its worker; the destructor and every Load stop it (it looks between
// lines) and wait for it. The snapshot function must stay callable as long as the model lives.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include <QAbstractTableModel>

#include "journal/JournalIndex.h"

namespace qrt::ui {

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
    // Stops the worker and waits for it; the rows read so far stay.
    void Stop();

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

    mutable JournalRows rows_; // reading a row fills its cache
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::uint64_t generation_ = 0;
};

} // namespace qrt::ui
