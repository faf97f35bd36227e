/*
 * Checks ResultOutput, which turns the run held in RunContext into a clipboard line, transfer
 * items and export-file records, asking the operator through the unsaved-warnings questions when
 * needed. Records go to ExportWriter, which passes them off the test thread to the GateSink, where
 * a test can hold them, and posts each completion to ManualDispatch. The result is marked saved
 * only when that completion runs and the record still matches the current result. The fixture sets
 * up a finished run with two split times and a confirmed text. Each test calls Save or
 * WriteResults, then Settle, before checking the file, the flags, the colour and the messages.
 */
#include "results/ResultOutput.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>

#include "ResultFakes.h"
#include "results/ExportFile.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so the CR and LF bytes of the export file are compared as written; a
// missing file yields an empty string, since the stream's iterators then meet at once.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ResultOutputTest : public ::testing::Test {
protected:
    ResultOutputTest() {
        // The fields run year, month, day, hour, minute, second: this moment gives the stamp
        // 05.03.2024 14:07:31 and the file name QRT701-05-03-2024-01.txt.
        clock.At = {2024, 3, 5, 14, 7, 31};
        options.WindowShown = true;
        // The export file lies in a QRT701 folder under the temporary folder and is named from the
        // clock's date; neither the folder nor the file exists until the first record is written,
        // which several tests rely on.
        output.SetExportFile((temp.Path() / "QRT701").string(), ExportFileNameFor(clock.At));
        ctx.RunState = RunState::Fin;
        // 6543 appears as 006543 in the items and the record, and as 65,43 on the clipboard.
        ctx.RunTime = 6543;
        // Nine split times; the first two show up as 002210 and 004398 after the run time and two
        // zero fields of each record, and the first one also as item 4.
        ctx.SplitTimes = {2210, 4398, 0, 0, 0, 0, 0, 0, 0};
        // The clipboard gets these bytes unchanged, while the record holds the text converted by
        // the CP1252 codec, with one byte for the umlaut.
        ctx.ConfirmedText = "K\xC3\xA4the "; // "Käthe " in UTF-8
        ctx.TextConfirmed = true;
        // Green is the colour before a save; a completed save of the current result turns it
        // LightOrange, which several tests check as the sign of "saved".
        ctx.Text1Colour = TextEntryColour::Green;
    }

    // Opens the gate before the members are destroyed, so a test that stops while the sink holds a
    // record does not leave the writer blocked during teardown.
    ~ResultOutputTest() override { gate.Open(); }

    // Lets every queued record reach the disk and its completion run.
    void Settle() { writer.Drain(); }

    // Both follow options.ExportPath, which ApplyChosenExportFile may change during a test.
    std::string FileBytes() const { return ReadBytes(options.ExportPath); }
    bool FileExists() const { return fs::exists(options.ExportPath); }

    test_results::TempFolder temp;
    test_results::ClipboardRecorder clipboard;
    test_results::FixedClock clock;
    test_results::MessageRecorder messages;
    test_results::ScriptedPanel panel;
    test_results::ViewRecorder view;
    RunContext ctx;
    ResultOptions options;
    WarningState warnings;
    test_results::ManualDispatch dispatch;
    test_results::GateSink gate;
    // The writer takes the gate and the dispatch, and the output takes every member above it;
    // members are built in declaration order, so these must stay declared after what they refer
    // to.
    ExportWriter writer{gate, dispatch};
    Cp1252Codec codec;
    // The braces group the five UI-side fakes the output talks to; records reach the disk only
    // through the writer and the gate.
    ResultOutput output{ctx, options, warnings, {clipboard, clock, messages, panel, view}, codec, writer};
};

TEST_F(ResultOutputTest, SessionFileMatchesTheGoldenBytes) {
    output.Save(); // first save creates folder and file
    Settle();
    // A second record, now under Auto Save and a minute later, with points and a speed set, so the
    // golden file holds both records with these values.
    ctx.Points = -5;
    ctx.Speed = 2345;
    options.AutoSave = true;
    clock.At = {2024, 3, 5, 14, 8, 2};
    output.WriteResults(0);
    Settle();

    // The name keeps the date the clock had at SetExportFile; the later time stamp does not rename
    // the file.
    EXPECT_EQ(fs::path(options.ExportPath).filename(), "QRT701-05-03-2024-01.txt");
    const fs::path golden = fs::path(QRT701_GOLDEN_DIR) / "export_session.txt";
    const std::string actual = FileBytes();
    const std::string expected = ReadBytes(golden);
    ASSERT_FALSE(expected.empty()) << golden;
    // On a mismatch the actual bytes go to a .actual file beside the golden one, to be compared by
    // hand.
    if (actual != expected) {
        std::ofstream(fs::path(golden).concat(".actual"), std::ios::binary) << actual;
        FAIL() << "export file differs from " << golden << "; see the .actual file beside it";
    }
    EXPECT_TRUE(ctx.ResultSaved);
    // One saved display per record, since each record still holds the current result when it
    // completes.
    EXPECT_EQ(view.SavedShown, 2);
    EXPECT_EQ(ctx.Text1Colour, TextEntryColour::LightOrange);
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(ResultOutputTest, EveryCallUpdatesClipboardAndItemsFirst) {
    // Auto Save is off and the argument is 0, so this is an automatic update: the clipboard and
    // the items change, the file does not.
    output.WriteResults(0);
    Settle();
    // The clipboard is cleared first, then set to the text, a tab and the run time with a decimal
    // comma.
    EXPECT_EQ(clipboard.Calls, (std::vector<std::string>{"clear", "set:K\xC3\xA4the \t65,43"}));
    EXPECT_EQ(ctx.Trans[0], "K\xC3\xA4the ");
    EXPECT_EQ(ctx.Trans[1], "006543");
    EXPECT_FALSE(FileExists()); // automatic update without "Auto Save"
    EXPECT_FALSE(ctx.ResultSaved);
}

TEST_F(ResultOutputTest, NothingTickedEmptiesTheClipboard) {
    // With both of these options off, the clipboard is still cleared and then set, to an empty
    // line.
    options.Check09 = options.Check11 = false;
    output.WriteResults(0);
    Settle();
    EXPECT_EQ(clipboard.Calls, (std::vector<std::string>{"clear", "set:"}));
}

TEST_F(ResultOutputTest, SaveOutsideFinWritesAndAsksNothing) {
    ctx.TextConfirmed = false;
    // Every state but Fin; with the text unconfirmed, a save in Fin would ask, so the empty Asked
    // list shows the state is checked before the question, and not even the clipboard changes.
    for (RunState state : {RunState::Nul, RunState::Run, RunState::Lap, RunState::Brk, RunState::Ovl}) {
        ctx.RunState = state;
        output.Save();
        Settle();
    }
    EXPECT_FALSE(FileExists());
    EXPECT_TRUE(panel.Asked.empty());
    EXPECT_TRUE(clipboard.Calls.empty());
}

TEST_F(ResultOutputTest, TwoSavesAppendTwoIdenticalLinesWithTheirOwnTimeStamps) {
    output.Save();
    Settle();
    // A later second, so the two records differ only in their time-stamp lines.
    clock.At.Second = 59;
    output.Save();
    Settle();
    const std::string bytes = FileBytes();
    // The text in CP1252, then the run time, two zero fields and the nine split times, each six
    // digits followed by a semicolon, closed by CR CR LF; the time-stamp line before it ends in
    // plain CR LF.
    const std::string line =
        "K\xE4the ;006543;000000;000000;002210;004398;000000;000000;000000;000000;000000;"
        "000000;000000;\r\r\n";
    EXPECT_NE(bytes.find("05.03.2024 14:07:31\r\n" + line + "05.03.2024 14:07:59\r\n" + line),
              std::string::npos);
}

TEST_F(ResultOutputTest, AutoSaveAppendsOnEveryAutomaticUpdateAlsoOutsideFin) {
    options.AutoSave = true;
    // Run is not Fin, yet Auto Save writes on each automatic update.
    ctx.RunState = RunState::Run;
    output.WriteResults(0);
    Settle();
    output.WriteResults(0);
    Settle();
    const std::string bytes = FileBytes();
    std::size_t records = 0;
    // Counts the CR CR LF endings, one per record line; two calls give two.
    for (std::size_t at = bytes.find("\r\r\n"); at != std::string::npos; at = bytes.find("\r\r\n", at + 1))
        ++records;
    EXPECT_EQ(records, 2U);
}

TEST_F(ResultOutputTest, BeforeTheWindowIsShownOnlyClipboardAndItemsAreUpdated) {
    // The window is not shown yet: even with Auto Save and an unconfirmed text, nothing is written
    // and nothing is asked.
    options.WindowShown = false;
    options.AutoSave = true;
    ctx.TextConfirmed = false;
    output.WriteResults(0);
    Settle();
    output.WriteResults(1);
    Settle();
    // Each call clears and then sets the clipboard: two calls, four entries.
    EXPECT_EQ(clipboard.Calls.size(), 4U);
    // Item 4 carries the first split time, 2210 padded to six digits.
    EXPECT_EQ(ctx.Trans[4], "002210");
    EXPECT_FALSE(FileExists());
    EXPECT_TRUE(panel.Asked.empty());
    EXPECT_FALSE(ctx.ResultSaved);
}

TEST_F(ResultOutputTest, SaveWithoutTextAsksAndNoLeavesTheFileUntouched) {
    ctx.TextConfirmed = false;
    ctx.ConfirmedText = "      ";
    // Answer codes have two letters; a first n means no.
    panel.Answers = {"nn"};
    output.Save();
    Settle();
    EXPECT_EQ(panel.Asked, (std::vector<std::string>{"'Save' ohne 'Eingabetext' ?"}));
    EXPECT_FALSE(FileExists());
    EXPECT_FALSE(ctx.ResultSaved);
    EXPECT_EQ(view.SavedShown, 0);
    EXPECT_EQ(clipboard.Text, "      \t65,43"); // already updated before the question
}

TEST_F(ResultOutputTest, SaveWithoutTextAndYesWritesSixBlanks) {
    ctx.TextConfirmed = false;
    ctx.ConfirmedText = "";
    // jn is yes with the questions left on; the empty text goes into the record as six blanks.
    panel.Answers = {"jn"};
    output.Save();
    Settle();
    EXPECT_NE(FileBytes().find("\r\n      ;006543;"), std::string::npos);
    EXPECT_TRUE(ctx.ResultSaved);
}

// The program keeps running while the text question waits. The record holds the result the
// question was about; it counts as saved only if that is still the current result, so that the
// reset does not skip its question for a result that never reached the file.
TEST_F(ResultOutputTest, ResultChangedWhileTheTextQuestionWaitsIsNotMarkedSaved) {
    // Before is the state at the call; WhileOpen changes the context while the question is on
    // screen; SavedAfter is what ResultSaved must be once the record completes.
    struct Case {
        const char* What;
        RunState Before;
        bool SavedBefore;
        std::function<void(RunContext&)> WhileOpen;
        bool SavedAfter;
    };
    const Case cases[] = {
        {"nothing happens", RunState::Fin, false, [](RunContext&) {}, true},
        {"a tick of the automatic reset resets the already saved run", RunState::Fin, true,
         [](RunContext& c) {
             c.RunState = RunState::Nul;
             c.RunTime = 0;
             c.SplitTimes.fill(0);
             c.ResultSaved = false;
         },
         false},
        {"the running time stops", RunState::Run, false,
         [](RunContext& c) {
             c.RunState = RunState::Fin;
             c.RunTime = 6555;
         },
         false},
        {"new points arrive", RunState::Fin, false, [](RunContext& c) { c.Points = 3; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts without a file, so the search below finds only this case's record.
        fs::remove(options.ExportPath);
        ctx.RunState = c.Before;
        ctx.RunTime = 6543;
        ctx.Points = 0;
        ctx.ResultSaved = c.SavedBefore;
        ctx.TextConfirmed = false;
        ctx.Text1Colour = TextEntryColour::LightYellow;
        view.SavedShown = 0;
        // A fresh panel per case drops the questions and the hook of the case before.
        panel = {};
        panel.Answers = {"jn"};
        // Runs while the question waits, standing for the program's other events during that time.
        panel.WhileOpen = [this, &c] { c.WhileOpen(ctx); };
        // Auto Save with an unconfirmed text makes WriteResults ask the text question, whether the
        // run starts in Fin or in Run.
        options.AutoSave = true;
        output.WriteResults(0);
        Settle();
        ASSERT_EQ(panel.Asked.size(), 1U);
        // The operator said yes: the record of the result asked about is written in any case.
        EXPECT_NE(FileBytes().find(";006543;000000;"), std::string::npos);
        // Only the first case leaves the result as it was when asked about; every change leaves
        // the result unmarked, including an earlier "saved" cleared by the reset.
        EXPECT_EQ(ctx.ResultSaved, c.SavedAfter);
        // The saved display and the LightOrange colour follow the same decision as the flag.
        EXPECT_EQ(view.SavedShown, c.SavedAfter ? 1 : 0);
        EXPECT_EQ(ctx.Text1Colour == TextEntryColour::LightOrange, c.SavedAfter);
    }
}

// The record waits in the sink as on a slow disk that syncs: the UI thread goes on at once, and
// the result counts as saved only when the record is on the disk and the UI thread has heard so.
TEST_F(ResultOutputTest, SaveReturnsAtOnceAndTheResultIsSavedOnlyOnceTheRecordIsOnTheDisk) {
    // From here the sink keeps every record that reaches it until Release or Open.
    gate.Hold();
    output.Save(); // returns although the sink holds the record
    // Waits until the writer has handed one record to the sink, so the checks below see it under
    // way.
    gate.WaitUntilEntered(1);
    EXPECT_EQ(writer.Pending(), 1U);
    // RunPosted runs the completions posted so far on the test thread, standing for the UI thread,
    // and returns how many ran; none are posted yet.
    EXPECT_EQ(dispatch.RunPosted(), 0U); // nothing to tell yet
    EXPECT_FALSE(ctx.ResultSaved);
    EXPECT_EQ(ctx.Text1Colour, TextEntryColour::Green);
    EXPECT_EQ(view.SavedShown, 0);

    gate.Release();
    // Waits until the writer has posted the completion; the completion runs only at RunPosted.
    dispatch.WaitForPosts(1);
    EXPECT_NE(FileBytes().find(";006543;"), std::string::npos);
    EXPECT_FALSE(ctx.ResultSaved); // on the disk, but the UI thread has not run the completion yet
    EXPECT_EQ(dispatch.RunPosted(), 1U);
    EXPECT_TRUE(ctx.ResultSaved);
    EXPECT_EQ(ctx.Text1Colour, TextEntryColour::LightOrange);
    EXPECT_EQ(view.SavedShown, 1);
    EXPECT_EQ(writer.Pending(), 0U);
}

TEST_F(ResultOutputTest, RecordsAreWrittenAndReportedInTheOrderGiven) {
    gate.Hold();
    const std::vector<std::string> paths = {
        (temp.Path() / "1.txt").string(), (temp.Path() / "2.txt").string(), (temp.Path() / "3.txt").string()};
    for (const std::string& path : paths) { // folders by the names: each write fails with its message
        fs::create_directory(path);
        output.ApplyChosenExportFile(path);
        output.Save();
    }
    options.AutoSave = true;
    output.ApplyChosenExportFile((temp.Path() / "ok.txt").string());
    // Three automatic saves with points 10, 20 and 30, each a different result; only the last one
    // still matches the context afterwards.
    for (int second : {10, 20, 30}) {
        clock.At.Second = second;
        ctx.Points = second;
        output.WriteResults(0);
    }
    // Six records pass the sink: three that fail, and three appended to ok.txt.
    gate.Release(6);
    dispatch.WaitForPosts(6);
    EXPECT_TRUE(messages.Messages.empty()); // failures are told on the UI thread, not before
    EXPECT_EQ(dispatch.RunPosted(), 6U);

    ASSERT_EQ(gate.Paths.size(), 6U);
    // The sink saw the failing paths first, in the order given.
    EXPECT_EQ(std::vector<std::string>(gate.Paths.begin(), gate.Paths.begin() + 3), paths);
    ASSERT_EQ(messages.Messages.size(), 3U);
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_NE(messages.Messages[i].Text.find(paths[i]), std::string::npos) << messages.Messages[i].Text;
    const std::string bytes = FileBytes();
    const auto at10 = bytes.find("14:07:10");
    const auto at20 = bytes.find("14:07:20");
    const auto at30 = bytes.find("14:07:30");
    ASSERT_NE(at30, std::string::npos);
    // The three time stamps stand in the file in the order of the calls.
    EXPECT_LT(at10, at20);
    EXPECT_LT(at20, at30);
    // Only the last record holds the current result (points 30).
    EXPECT_TRUE(ctx.ResultSaved);
    EXPECT_EQ(view.SavedShown, 1);
}

// A reset question that comes while the record is under way finds the result unsaved; the record
// is written all the same, and when it is done it marks nothing: not the reset run, nor a new run
// that happens to hold the same values, nor a result that has changed.
TEST_F(ResultOutputTest, AResultThatChangesWhileItsRecordIsUnderWayIsNotMarkedSaved) {
    struct Case {
        const char* What;
        bool Reset; // the operator answers the reset question with yes
        std::function<void(RunContext&)> Meanwhile;
    };
    const Case cases[] = {
        {"reset", true, [](RunContext& c) { c.RunState = RunState::Nul; }},
        {"reset and a new run with the same values", true, [](RunContext&) {}},
        {"new points", false, [](RunContext& c) { c.Points = 4; }},
    };
    int records = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove(options.ExportPath);
        ctx.RunState = RunState::Fin;
        ctx.Points = 0;
        ctx.ResultSaved = false;
        ctx.Text1Colour = TextEntryColour::Green;
        view.SavedShown = 0;
        panel = {};
        // jn lets the reset go on; nn refuses it.
        panel.Answers = {c.Reset ? "jn" : "nn"};
        gate.Hold();
        output.Save();
        // The gate counts entries over all cases, so each case waits for one more.
        gate.WaitUntilEntered(++records);

        // The reset asks, since the result is not saved yet.
        ASSERT_FALSE(ctx.ResultSaved);
        // Asked while the record is still in the sink, so ResultSaved is false and the reset
        // question comes.
        EXPECT_EQ(output.CheckUnsavedWarnings(kResetQuestion), c.Reset);
        EXPECT_EQ(panel.Asked, (std::vector<std::string>{"'Reset' ohne 'Save' ?"}));
        if (c.Reset)
            ++ctx.ResultGeneration; // what the reset of the run does first
        c.Meanwhile(ctx);

        // Open lets this record and every later one through without holding.
        gate.Open();
        Settle();
        // None of the three cases marks the result: in each, the generation or the points have
        // changed since the record was made.
        EXPECT_FALSE(ctx.ResultSaved);
        EXPECT_EQ(view.SavedShown, 0);
        EXPECT_EQ(ctx.Text1Colour, TextEntryColour::Green);
        EXPECT_NE(FileBytes().find(";006543;000000;"), std::string::npos); // nothing lost
    }
}

TEST_F(ResultOutputTest, ATextTypedWhileTheRecordIsUnderWayKeepsItsColour) {
    // The Change event below comes while the record waits; after completion the flag is set, but
    // the colour and the saved display stay as the text change left them.
    gate.Hold();
    output.Save();
    gate.WaitUntilEntered(1);
    ctx.Text1 = "BOB"; // the Change event of Text1
    ctx.Text1Colour = TextEntryColour::LightYellow;
    gate.Open();
    Settle();
    EXPECT_TRUE(ctx.ResultSaved); // the result itself is on the disk
    EXPECT_EQ(ctx.Text1Colour, TextEntryColour::LightYellow);
    EXPECT_EQ(view.SavedShown, 0);
}

TEST_F(ResultOutputTest, NoToTheResetQuestionWithTheTickLetsALaterSaveWithoutTextWriteAtOnce) {
    // nj is no, with the "don't show again" tick, which switches both questions off and clears
    // Check74.
    panel.Answers = {"nj"};
    EXPECT_FALSE(output.CheckUnsavedWarnings(kResetQuestion));
    EXPECT_FALSE(warnings.Check74);
    ctx.TextConfirmed = false;
    // The text question is now off, so this save writes without asking; Asked holds only the reset
    // question.
    output.Save();
    Settle();
    EXPECT_EQ(panel.Asked.size(), 1U);
    EXPECT_TRUE(ctx.ResultSaved);
}

TEST_F(ResultOutputTest, AutoSavePointsChangeWithoutTextAsksTwice) {
    // SetPoints calls WriteResults through ComputeSpeed and once directly.
    options.AutoSave = true;
    ctx.TextConfirmed = false;
    // One yes for each of the two questions.
    panel.Answers = {"jn", "jn"};
    ctx.Points = 1;
    output.WriteResults(0);
    Settle();
    output.WriteResults(0);
    Settle();
    EXPECT_EQ(panel.Asked.size(), 2U);
}

// Prepare builds the obstacle under the temporary folder and returns the path to choose; Reason is
// a piece of the message expected for it; Name names the generated test.
struct Unwritable {
    const char* Name;
    std::function<std::string(const fs::path&)> Prepare; // returns the export path
    const char* Reason;
};

class UnwritableExportTest : public ResultOutputTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableExportTest, GivesAMessageNamingTheFileAndReportsNothingSaved) {
    const std::string path = GetParam().Prepare(temp.Path());
    output.ApplyChosenExportFile(path);
    output.Save();
    Settle();
    ASSERT_EQ(messages.Messages.size(), 1U);
    EXPECT_EQ(messages.Messages[0].Title, "QRT701");
    EXPECT_NE(messages.Messages[0].Text.find(GetParam().Reason), std::string::npos)
        << messages.Messages[0].Text;
    // Every failure message also says the result was not saved.
    EXPECT_NE(messages.Messages[0].Text.find("NICHT gespeichert"), std::string::npos);
    EXPECT_FALSE(ctx.ResultSaved);
    EXPECT_EQ(view.SavedShown, 0);
    EXPECT_EQ(ctx.Text1Colour, TextEntryColour::Green);
    EXPECT_EQ(clipboard.Text, "K\xC3\xA4the \t65,43"); // the clipboard still has the result
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableExportTest,
    ::testing::Values(Unwritable{"ParentOfFolderIsAFile",
                                 [](const fs::path& root) {
                                     // A file stands where a folder is needed two levels above the
                                     // export file.
                                     std::ofstream(root / "documents") << "x";
                                     return (root / "documents" / "QRT701" / "export.txt").string();
                                 },
                                 "kein Ordner"},
                      Unwritable{"FolderNameTakenByAFile",
                                 [](const fs::path& root) {
                                     // A file holds the name the export folder needs.
                                     std::ofstream(root / "QRT701") << "x";
                                     return (root / "QRT701" / "export.txt").string();
                                 },
                                 "Ordner für die Export-Datei"},
                      Unwritable{"PathIsAFolder",
                                 [](const fs::path& root) {
                                     fs::create_directory(root / "export.txt");
                                     return (root / "export.txt").string();
                                 },
                                 "ist ein Ordner"},
                      Unwritable{"DiskFull", [](const fs::path&) { return std::string("/dev/full"); },
                                 "Datenträger ist voll"}),
    [](const ::testing::TestParamInfo<Unwritable>& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(ResultOutputTest, MissingFoldersAreMadeAndAFailureMessageNamesTheFile) {
    // The folder is made when missing, with a missing documents folder above it.
    output.ApplyChosenExportFile((temp.Path() / "Documents" / "QRT701" / "x.txt").string());
    output.Save();
    Settle();
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_TRUE(ctx.ResultSaved);

    ctx.ResultSaved = false;
    // A folder named like the export file, so the second save fails.
    fs::create_directory(temp.Path() / "x.txt");
    output.ApplyChosenExportFile((temp.Path() / "x.txt").string());
    output.Save();
    Settle();
    ASSERT_EQ(messages.Messages.size(), 1U);
    // The message shows the full export path on a line of its own, after a colon.
    EXPECT_NE(messages.Messages[0].Text.find(":\n" + options.ExportPath + "\n"), std::string::npos);
}

TEST_F(ResultOutputTest, ANewFileIsFirstCreatedWithItsHeaderAndAnExistingOneIsOnlyAppendedTo) {
    // An existing file without a header: only the time-stamp line and the record are appended.
    fs::create_directories(options.ExportFolder);
    std::ofstream(options.ExportPath, std::ios::binary) << "old\r\n";
    output.Save();
    Settle();
    // The 5 bytes of old\r\n plus the 21-byte stamp line make the 26 bytes compared, with no
    // header between them.
    EXPECT_EQ(FileBytes().substr(0, 26), "old\r\n05.03.2024 14:07:31\r\n");
}

TEST_F(ResultOutputTest, ExportFileChoiceOnlyWhenIdleAndItSetsFolderNameAndPath) {
    // The fixture's state is Fin, where the choice is refused; Nul allows it.
    EXPECT_FALSE(output.MayChooseExportFile());
    ctx.RunState = RunState::Nul;
    EXPECT_TRUE(output.MayChooseExportFile());
    output.ApplyChosenExportFile("/data/results/day1.txt");
    // The chosen path is split into folder and name, and the path is rebuilt from both.
    EXPECT_EQ(options.ExportFolder, "/data/results");
    EXPECT_EQ(options.ExportFileName, "day1.txt");
    EXPECT_EQ(options.ExportPath, "/data/results/day1.txt");
    output.ApplyChosenExportFile(""); // cancelled dialog
    EXPECT_EQ(options.ExportPath, "/data/results/day1.txt");
}

// Lets writes fail part-way, as on a disk that fills up during the write.
class FileSizeLimit {
public:
    // Lowers only the soft file-size limit; writing past it raises SIGXFSZ, which ends the process
    // by default, so the signal is ignored and the write fails with an error instead.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the handler, so later tests write without the limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(ResultOutputTest, AWriteThatFailsPartWayLeavesAnExistingFileAsItWas) {
    fs::create_directories(options.ExportFolder);
    const std::string before = "earlier records\r\n";
    std::ofstream(options.ExportPath, std::ios::binary) << before;
    {
        // The 17 bytes already there plus 20 allowed: less than the 21-byte stamp line alone, so
        // the append fails part-way.
        FileSizeLimit limit(before.size() + 20);
        output.Save();
        Settle();
    }
    // The file is byte for byte as before, with no partial stamp line left in it.
    EXPECT_EQ(FileBytes(), before);
    EXPECT_FALSE(ctx.ResultSaved);
    ASSERT_EQ(messages.Messages.size(), 1U);
}

TEST_F(ResultOutputTest, AWriteThatFailsPartWayLeavesNoHalfMadeNewFile) {
    {
        // 30 bytes are too few for the header, the stamp line and the record of a new file.
        FileSizeLimit limit(30);
        output.Save();
        Settle();
    }
    // No file remains after the failed first write.
    EXPECT_FALSE(FileExists());
    EXPECT_FALSE(ctx.ResultSaved);
    ASSERT_EQ(messages.Messages.size(), 1U);
    // The next save makes the file anew, header first.
    messages.Messages.clear();
    output.Save();
    Settle();
    // The new file starts with its header line.
    EXPECT_EQ(FileBytes().substr(0, 12), "'Eingabetxt;");
    EXPECT_TRUE(ctx.ResultSaved);
}

TEST(ExportFileName, TakesDayMonthAndYearFromTheDate) {
    // Only the date enters the name; the time, here 23:59:59, does not.
    EXPECT_EQ(ExportFileNameFor({2013, 3, 7, 23, 59, 59}), "QRT701-07-03-2013-01.txt");
    EXPECT_EQ(ExportFileNameFor({2024, 12, 31, 0, 0, 0}), "QRT701-31-12-2024-01.txt");
    EXPECT_EQ(DefaultExportFolder("/home/anna/Documents"), "/home/anna/Documents/QRT701");
    // A trailing slash on the folder gives no double slash.
    EXPECT_EQ(JoinExportPath("/data/", "x.txt"), "/data/x.txt");
    EXPECT_EQ(JoinExportPath("/data", "x.txt"), "/data/x.txt");
}

} // namespace
} // namespace qrt
