// One live client's messages against a socket that buffers what the client has not read: time
// messages coalesced to the latest while it lags, everything else in order, cut off past the limit.

#include "web/ClientOutbox.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qrt::web {
namespace {

// A socket whose backlog grows by what is written and shrinks by what the client reads.
struct FakeSocket {
    std::vector<std::string> written;
    std::size_t backlog = 0;
    std::size_t Write(const std::string& m) {
        written.push_back(m);
        backlog += m.size();
        return backlog;
    }
    void ReadAll() { backlog = 0; }
};

TEST(ClientOutbox, ATimeMessageGoesAtOnceToAClientThatHasReadEverything) {
    ClientOutbox<std::string> box(100);
    FakeSocket s;
    auto write = [&](const std::string& m) { return s.Write(m); };
    EXPECT_TRUE(box.Time("t1", s.backlog, write));
    s.ReadAll();
    EXPECT_TRUE(box.Time("t2", s.backlog, write));
    EXPECT_EQ(s.written, (std::vector<std::string>{"t1", "t2"}));
    EXPECT_FALSE(box.Holding());
}

TEST(ClientOutbox, ALaggingClientGetsOnlyTheLatestTimeOnceItHasCaughtUp) {
    ClientOutbox<std::string> box(100);
    FakeSocket s;
    auto write = [&](const std::string& m) { return s.Write(m); };
    box.Time("t1", s.backlog, write);
    for (const char* t : {"t2", "t3", "t4"})
        EXPECT_TRUE(box.Time(t, s.backlog, write));
    EXPECT_TRUE(box.Holding());
    EXPECT_TRUE(box.Drained(s.backlog, write)) << "still behind: nothing more";
    EXPECT_EQ(s.written, (std::vector<std::string>{"t1"}));
    s.ReadAll();
    EXPECT_TRUE(box.Drained(s.backlog, write));
    EXPECT_EQ(s.written, (std::vector<std::string>{"t1", "t4"}));
    EXPECT_FALSE(box.Holding());
}

TEST(ClientOutbox, EventsGoInOrderAfterAHeldTime) {
    ClientOutbox<std::string> box(100);
    FakeSocket s;
    auto write = [&](const std::string& m) { return s.Write(m); };
    box.Time("t1", s.backlog, write);
    box.Time("t2", s.backlog, write); // held
    EXPECT_TRUE(box.Event("state", s.backlog, write));
    EXPECT_TRUE(box.Event("result", s.backlog, write));
    EXPECT_EQ(s.written, (std::vector<std::string>{"t1", "t2", "state", "result"}));
    EXPECT_FALSE(box.Holding());
}

TEST(ClientOutbox, AClientThatDoesNotReadIsCutOffPastTheLimit) {
    ClientOutbox<std::string> box(10);
    FakeSocket s;
    auto write = [&](const std::string& m) { return s.Write(m); };
    EXPECT_TRUE(box.Event("12345", s.backlog, write));
    EXPECT_TRUE(box.Event("12345", s.backlog, write)); // exactly at the limit
    // Time messages never pile up: held, one at most.
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(box.Time("tttt", s.backlog, write));
    EXPECT_EQ(s.backlog, 10u);
    EXPECT_FALSE(box.Event("x", s.backlog, write));
    EXPECT_EQ(s.written.size(), 3u) << "the held time passed the limit: cut off before the event";
}

} // namespace
} // namespace qrt::web
