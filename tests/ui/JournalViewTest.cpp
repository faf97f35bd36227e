// The journal view: it opens, reads again and closes at once while the disk hangs (nothing waits
// for the writer), shows the phases and reasons in German words and for each result whether it is
// in the export file, and asks before it copies a result into an export file that holds it already.

#include "ui/JournalView.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <QPointer>
#include <QTableView>
#include <QTimer>

#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

// A disk whose sync of the first group after the header hangs until the test releases it; a
// watchdog lets it go in the end, so that waiting for it fails the test instead of hanging it.
// The writer calls the hook until the program ends, after the test body: the hook owns its state.
class HangingDisk {
public:
    HangingDisk() {
        watchdog_ = std::thread([state = state_] {
            std::unique_lock lock(state->mutex);
            if (!state->changed.wait_for(lock, std::chrono::seconds(10), [&] { return state->released; })) {
                state->released = true;
                state->changed.notify_all();
            }
        });
    }
    ~HangingDisk() {
        Release();
        watchdog_.join();
    }
    HangingDisk(const HangingDisk&) = delete;
    HangingDisk& operator=(const HangingDisk&) = delete;

    JournalWriterOptions Options() const {
        JournalWriterOptions options;
        options.Sync = [state = state_](int fd) {
            if (++state->syncs == 2) {
                std::unique_lock lock(state->mutex);
                state->changed.wait(lock, [&] { return state->released; });
            }
            return ::fdatasync(fd);
        };
        return options;
    }
    int Syncs() const { return state_->syncs.load(); }
    bool Hanging() const {
        std::lock_guard lock(state_->mutex);
        return !state_->released;
    }
    void Release() {
        std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        std::atomic<int> syncs{0};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread watchdog_;
};

struct JournalViewFixture : WindowFixture {
    QPointer<ui::JournalView> journal;

    ~JournalViewFixture() override { delete journal.data(); }

    void Open() { journal = new ui::JournalView(*program, window.get()); }
    QTableView* Table() { return journal->findChild<QTableView*>(QStringLiteral("JournalTable")); }
    bool Loaded() { return journal->Model().Rows().Done(); }
    // The row whose cells hold these texts in these columns; -1 when none does.
    int RowWith(std::initializer_list<std::pair<int, QString>> cells) {
        auto* model = Table()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            bool all = true;
            for (const auto& [column, text] : cells)
                all = all && model->index(row, column).data().toString() == text;
            if (all)
                return row;
        }
        return -1;
    }
    QString Cell(int row, int column) { return Table()->model()->index(row, column).data().toString(); }
    // A finished run of ANNA: released at the device, start LS-A, stop LS-B.
    void FinishedRun() {
        TypeText("ANNA");
        Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
        ASSERT_EQ(program->Context().RunState, RunState::Fin);
    }
};

using Column = ui::JournalModel::Column;

TEST_F(JournalViewFixture, OpensAtOnceWhileTheDiskHangs) {
    StoreDefaults();
    store.Set("Journal", "0");
    Start("+c05 cd00 -w");
    HangingDisk disk;
    program->StartJournal(true, disk.Options());
    Feed({248, 0, 250, 3}); // not released: ignored
    ASSERT_TRUE(WaitFor([&] { return disk.Syncs() >= 2; }));

    Open();
    const bool openedWhileHanging = disk.Hanging();
    const bool loaded = WaitFor([&] { return Loaded(); });
    const bool readWhileHanging = disk.Hanging();
    const int row = RowWith({{Column::Detail, QStringLiteral("LS-A 3")}});
    disk.Release();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(openedWhileHanging) << "the view waited for the disk";
    EXPECT_TRUE(readWhileHanging) << "the rows waited for the disk";
    ASSERT_GE(row, 0) << "the record still waiting for the disk is shown";
    EXPECT_EQ(Cell(row, Column::Event), QStringLiteral("Lichtschranke"));
    EXPECT_EQ(Cell(row, Column::Outcome), QStringLiteral("ignoriert"));
    EXPECT_EQ(Cell(row, Column::Reason), QStringLiteral("keine Freigabe"));
    EXPECT_EQ(Cell(row, Column::Phase), QStringLiteral("Warten auf Freigabe"));
}

// The export folder changes while the disk hangs: today's file waits to move behind the hanging
// group, and the writer's snapshot waits for the move. Reading again, filtering and closing the
// view still answer at once while the run goes on; once the disk is back the view opens again with
// every record, and the program can end with the view open and reading.
TEST_F(JournalViewFixture, ReloadsAndClosesAtOnceWhileTodaysFileWaitsToMove) {
    StoreDefaults();
    store.Set("Journal", "0");
    Start("+c05 cd00 -w");
    HangingDisk disk;
    program->StartJournal(true, disk.Options());
    FinishedRun();
    ASSERT_TRUE(WaitFor([&] { return disk.Syncs() >= 2; }));
    program->Assign(assign::ExportFolder{(dir / "elsewhere").string()});

    Open();
    journal->show();
    Click("JournalReload");
    Click("JournalIgnoredOnly");
    const bool reloadedWhileHanging = disk.Hanging();
    Click("JournalClose");
    const bool closed = WaitFor([&] { return journal.isNull(); });
    const bool closedWhileHanging = disk.Hanging();
    Feed({250, 27}); // the run goes on: after the finish, refused
    disk.Release();
    EXPECT_TRUE(reloadedWhileHanging) << "reading again waited for the disk";
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closedWhileHanging) << "closing waited for the disk";

    Open();
    ASSERT_TRUE(WaitFor([&] {
        return Loaded() && RowWith({{Column::Detail, QStringLiteral("LS-A 27")}}) >= 0;
    }));
    EXPECT_GE(
        RowWith({{Column::Event, QStringLiteral("Phase")}, {Column::Detail, QStringLiteral("LS-A 13")}}), 0);
    EXPECT_EQ(journal->Model().Rows().Path(), program->JournalPath());

    // The end as the program meets it: the application quits, the program goes, then the window.
    journal->Reload();
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const int rowsAtTheEnd = Table()->model()->rowCount();
    program.reset();
    QCoreApplication::processEvents(); // what the reader handed over before the end is dropped
    EXPECT_EQ(Table()->model()->rowCount(), rowsAtTheEnd) << "rows arrived after the end";
}

TEST_F(JournalViewFixture, ShowsWhatIsInTheExportFileAndAsksBeforeASecondCopy) {
    StoreDefaults();
    Start("+c05 cd00 -w");
    FinishedRun();
    Feed({250, 27});    // after the finish: refused
    Click("Command12"); // "&Save"
    SettleSaves();
    ASSERT_TRUE(program->Context().ResultSaved);
    const std::string saved = ExportFile();

    Open();
    journal->show();
    ASSERT_TRUE(WaitFor([&] { return Loaded(); }));
    const int result = RowWith({{Column::Event, QStringLiteral("Ergebnis")}});
    ASSERT_GE(result, 0);
    EXPECT_EQ(Cell(result, Column::InExport), QStringLiteral("ja"));
    const int exported = RowWith({{Column::Event, QStringLiteral("Export-Datei")}});
    ASSERT_GE(exported, 0);
    EXPECT_EQ(Cell(exported, Column::Outcome), QStringLiteral("geschrieben"));
    EXPECT_LT(exported, result) << "newest first";
    const int refused = RowWith({{Column::Detail, QStringLiteral("LS-A 27")}});
    ASSERT_GE(refused, 0);
    EXPECT_EQ(Cell(refused, Column::Reason), QStringLiteral("nicht möglich bei „Endzeit“"));
    const int started =
        RowWith({{Column::Event, QStringLiteral("Phase")}, {Column::Detail, QStringLiteral("LS-A 13")}});
    ASSERT_GE(started, 0);
    EXPECT_EQ(Cell(started, Column::Phase), QStringLiteral("Warten auf Start → Zeitmessung läuft"));
    Screenshot(QStringLiteral("journal-view.png"), journal);

    // "Ergebnis in die Export-Datei" on it: the question panel asks; NEIN writes nothing.
    Table()->selectRow(result);
    auto* recover = journal->findChild<QPushButton*>(QStringLiteral("JournalRecover"));
    ASSERT_TRUE(recover->isEnabled());
    QString asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (!Visible("PicR"))
            return;
        asked = Text("Lblreq");
        Screenshot(QStringLiteral("journal-recover-question.png"));
        Click("Command25"); // "NEIN"
        answer.stop();
    });
    answer.start(10);
    QTest::mouseClick(recover, Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("Ergebnis schon in Export-Datei. Nochmal ?"));
    SettleSaves();
    EXPECT_EQ(ExportFile(), saved);
    EXPECT_TRUE(journal->findChild<QLabel*>(QStringLiteral("JournalNote"))
                    ->text()
                    .contains(QStringLiteral("nicht übernommen")));
}

} // namespace
} // namespace qrt::test_ui
