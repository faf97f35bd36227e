#include "results/ExportWriter.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "ResultFakes.h"

namespace qrt {
namespace {

// Records what it is given, or throws for the path "throw".
struct ListSink final : ExportSink {
    std::vector<std::string> Records;
    AppendOutcome Append(const std::string& path, std::string_view, std::string_view record) override {
        if (path == "throw")
            throw std::runtime_error("out of memory");
        Records.emplace_back(record);
        return {true, {}};
    }
};

ExportJob Job(std::string record, std::string path = "/x/export.txt") {
    return {std::move(path), "header", std::move(record)};
}

TEST(ExportWriter, TheDestructorWritesEveryQueuedRecordButRunsNoCompletion) {
    test_results::ManualDispatch dispatch;
    ListSink list;
    int completions = 0;
    {
        ExportWriter writer(list, dispatch);
        for (int i = 0; i < 50; ++i)
            writer.Append(Job(std::to_string(i)), [&](const AppendOutcome&) { ++completions; });
    }
    ASSERT_EQ(list.Records.size(), 50U);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(list.Records[static_cast<std::size_t>(i)], std::to_string(i));
    dispatch.RunPosted(); // work posted before the writer went does nothing now
    EXPECT_EQ(completions, 0);
}

TEST(ExportWriter, DrainWritesEverythingAndRunsTheCompletionsInOrderOnce) {
    test_results::ManualDispatch dispatch;
    ListSink list;
    ExportWriter writer(list, dispatch);
    std::vector<int> done;
    for (int i = 0; i < 20; ++i)
        writer.Append(Job("r"), [&, i](const AppendOutcome& o) {
            EXPECT_TRUE(o.Written);
            done.push_back(i);
        });
    writer.Drain();
    ASSERT_EQ(done.size(), 20U);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(done[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(writer.Pending(), 0U);
    dispatch.RunPosted();
    EXPECT_EQ(done.size(), 20U);
}

// A completion that shows a message lets the event loop run; completions delivered from inside
// it wait, so the order holds.
TEST(ExportWriter, ACompletionThatLetsEventsRunKeepsTheOrder) {
    test_results::TempFolder temp;
    test_results::ManualDispatch dispatch;
    test_results::GateSink gate;
    ExportWriter writer(gate, dispatch);
    const std::string path = (temp.Path() / "export.txt").string();
    std::vector<std::string> log;
    gate.Hold();
    writer.Append(Job("1", path), [&](const AppendOutcome&) {
        log.push_back("1 begins");
        gate.Release(); // the second record is done while the first one's message is open
        dispatch.WaitForPosts(2);
        dispatch.RunPosted(); // the message box's event loop
        log.push_back("1 ends");
    });
    writer.Append(Job("2", path), [&](const AppendOutcome&) { log.push_back("2"); });
    gate.Release();
    dispatch.WaitForPosts(1);
    dispatch.RunPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"1 begins", "1 ends", "2"}));
}

TEST(ExportWriter, ASinkThatThrowsGivesAFailureNamingTheFile) {
    test_results::ManualDispatch dispatch;
    ListSink list;
    ExportWriter writer(list, dispatch);
    AppendOutcome seen{true, {}};
    writer.Append(Job("1", "throw"), [&](const AppendOutcome& o) { seen = o; });
    writer.Append(Job("2"), {});
    writer.Drain();
    EXPECT_FALSE(seen.Written);
    EXPECT_NE(seen.Message.find("throw"), std::string::npos);
    EXPECT_NE(seen.Message.find("NICHT gespeichert"), std::string::npos);
    EXPECT_EQ(list.Records, (std::vector<std::string>{"2"})); // the writer goes on
}

// The end drains with a deadline: what the file system does not take in time is counted, given
// up without a completion, and the writer goes without waiting for the record it holds.
TEST(ExportWriter, DrainForCountsWhatIsNotWrittenAndAbandonLetsTheWriterGo) {
    test_results::ManualDispatch dispatch;
    // Outlives the writer's thread, which is left to end on its own once the sink returns.
    static test_results::StuckSink stuck;
    int completions = 0;
    {
        ExportWriter writer(stuck, dispatch);
        writer.Append(Job("1"), [&](const AppendOutcome&) { ++completions; });
        writer.Append(Job("2"), [&](const AppendOutcome&) { ++completions; });
        stuck.WaitUntilEntered(1);
        EXPECT_EQ(writer.DrainFor(std::chrono::milliseconds(20)), 2U);
        writer.Abandon();
        EXPECT_EQ(writer.Pending(), 1U); // the one the sink holds
        writer.Append(Job("3"), [&](const AppendOutcome&) { ++completions; });
        EXPECT_EQ(writer.Pending(), 1U); // nothing more is taken once given up
        // The destructor returns although the sink still holds a record.
    }
    stuck.Free();
    EXPECT_EQ(dispatch.RunPosted(), 0U);
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace qrt
