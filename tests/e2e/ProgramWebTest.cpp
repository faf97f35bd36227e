// The live scoreboard as the console program meets it: the address it prints, the next port when
// the first is taken, the access token on the network kept in the settings file even when the
// program ends without saving, and no server with WebPort=0.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "e2e/E2eSupport.h"

namespace qrt::e2e {
namespace {

// A listening socket on a free loopback port, held for the test.
class TakenPort {
public:
    TakenPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~TakenPort() { ::close(fd_); }
    TakenPort(const TakenPort&) = delete;
    TakenPort& operator=(const TakenPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port that was free a moment ago.
int FreePort() {
    return TakenPort().Port();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramWeb, PrintsTheAddressAndTakesTheNextPortWhenTheFirstIsTaken) {
    TempDir dir;
    TakenPort taken;
    const std::string first = std::to_string(taken.Port());
    Program program(dir, {"-w", "--http=" + first}, {});
    const auto line = program.WaitFor("^Anzeige: ", 15);
    ASSERT_TRUE(line) << program.Process().Transcript();
    const std::regex address("^Anzeige: http://127\\.0\\.0\\.1:([0-9]+)/ \\(Port " + first + " ist belegt\\)$");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*line, m, address)) << *line;
    const int port = std::stoi(m[1]);
    EXPECT_GT(port, taken.Port());
    EXPECT_LT(port, taken.Port() + 10);
    EXPECT_EQ(program.Process().Terminate(), 0);
}

TEST(ProgramWeb, TheTokenIsKeptInTheSettingsFileEvenWithoutSavingAndUsedAgain) {
    TempDir dir;
    std::string token;
    for (int start = 0; start < 2; ++start) {
        Program program(dir, {"-w", "--lan=127.0.0.1", "--http=" + std::to_string(FreePort())}, {});
        const auto line = program.WaitFor("^Anzeige: ", 15);
        ASSERT_TRUE(line) << program.Process().Transcript();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(*line, m, std::regex("\\?token=([0-9a-f]{32})$"))) << *line;
        if (start == 0)
            token = m[1];
        else
            EXPECT_EQ(m[1], token) << "the same token after a restart";
        EXPECT_EQ(program.Process().Terminate(), 0); // SIGTERM: the configuration is not saved
        const std::string ini = ReadFile(dir / "config" / "QRT701" / "QRT701.ini");
        EXPECT_NE(ini.find("WebToken=" + token), std::string::npos) << ini;
        EXPECT_EQ(ini.find("WebLan"), std::string::npos) << "the command line's choice is not stored";
    }
}

TEST(ProgramWeb, WebPortZeroMeansNoServer) {
    TempDir dir;
    fs::create_directories(dir / "config" / "QRT701");
    std::ofstream(dir / "config" / "QRT701" / "QRT701.ini") << "[Settings]\nWebPort=0\n";
    Program program(dir, {"-w"}, {});
    ASSERT_TRUE(program.WaitFor("^Journal: ", 15)) << program.Process().Transcript();
    program.Process().Type("quit");
    EXPECT_EQ(program.Process().Wait(10), 0);
    EXPECT_EQ(program.Process().Transcript().find("Anzeige"), std::string::npos)
        << program.Process().Transcript();
}

} // namespace
} // namespace qrt::e2e
