// A user outside the group "dialout": the program, run as an unprivileged user, meets a serial port
// it may not open. It names the port once, says how to get access, and goes on searching.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include "e2e/E2eSupport.h"

namespace qrt::e2e {
namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";
const std::string kAdvice = ". Bitte den Benutzer in die Gruppe 'dialout' aufnehmen und neu anmelden.";

class PortPermission : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef QRT701_CONSOLE_BIN
        GTEST_SKIP() << "qrt701-console is not built yet: the program without a window prints the message";
#else
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root, to take a port away from an unprivileged user";
        if (::access(kSetpriv, X_OK) != 0)
            GTEST_SKIP() << kSetpriv << " is missing (util-linux)";
        const passwd* nobody = ::getpwnam("nobody");
        const group* nogroup = ::getgrnam("nogroup");
        if (nobody == nullptr || nogroup == nullptr)
            GTEST_SKIP() << "no user nobody or no group nogroup";
        // The unprivileged user reaches the folder, and has a home of its own in it.
        fs::permissions(dir_.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        fs::create_directory(dir_ / "home");
        ASSERT_EQ(::chown((dir_ / "home").c_str(), nobody->pw_uid, nogroup->gr_gid), 0);
        ASSERT_EQ(::chmod((dir_ / "home").c_str(), 0700), 0); // as Qt wants a runtime folder
#endif
    }

    // The device's pty as the serial devices of a user outside "dialout" are: root's, mode 0600.
    static void Forbid(const Device& device) {
        const auto pty = fs::canonical(device.Path());
        ASSERT_EQ(::chown(pty.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(pty.c_str(), 0600), 0);
    }
    static void Allow(const Device& device) {
        ASSERT_EQ(::chmod(fs::canonical(device.Path()).c_str(), 0666), 0);
    }

    // The program without a window as "nobody", standard error joined to standard output.
    std::unique_ptr<ChildProcess> RunAsNobody(std::vector<std::string> args,
                                              std::map<int, std::string> ports) {
        std::map<std::string, std::string> env;
        const auto home = (dir_ / "home").string();
        env["HOME"] = home;
        env["XDG_CONFIG_HOME"] = home + "/config";
        env["XDG_RUNTIME_DIR"] = home;
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["QRT701_SOUND_DIR"] = home + "/no-sounds";
        for (int com = 1; com <= 16; ++com)
            env["QRT701_COM" + std::to_string(com)] =
                ports.count(com) ? ports[com] : (dir_ / ("missing-com" + std::to_string(com))).string();
        std::vector<std::string> all{"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
#ifdef QRT701_CONSOLE_BIN
        all.push_back(QRT701_CONSOLE_BIN);
#endif
        all.insert(all.end(), args.begin(), args.end());
        return std::make_unique<ChildProcess>(kSetpriv, all, env, true);
    }

    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    TempDir dir_;
};

TEST_F(PortPermission, ForbiddenPortIsNamedOnceAndTheSearchGoesOnToTheDevice) {
    Device forbidden(dir_, "forbidden", "");
    Device device(dir_, "dev", "");
    Forbid(forbidden);
    Allow(device);
    auto program = RunAsNobody({"+c00"}, {{1, forbidden.Path()}, {2, device.Path()}});

    const auto message = program->WaitForLine("Keine Berechtigung", 15);
    ASSERT_TRUE(message) << program->Transcript();
    EXPECT_NE(
        message->find("Keine Berechtigung für die Schnittstelle COM1 (" + forbidden.Path() + ")" + kAdvice),
        std::string::npos)
        << *message;
    ASSERT_TRUE(program->WaitForLine("Warten auf Freigabe", 15)) << program->Transcript();
    EXPECT_EQ(Count(program->Transcript(), "Keine Berechtigung"), 1) << program->Transcript();
    EXPECT_EQ(forbidden.Log().find("Probe"), std::string::npos) << "the forbidden port was opened after all";
    EXPECT_EQ(program->Terminate(), 0);
}

TEST_F(PortPermission, ForbiddenFixedPortIsNamedOnceWhileTheProgramKeepsTrying) {
    Device forbidden(dir_, "forbidden", "");
    Forbid(forbidden);
    auto program = RunAsNobody({"+c01"}, {{1, forbidden.Path()}});

    ASSERT_TRUE(program->WaitForLine("Keine Berechtigung", 15)) << program->Transcript();
    // Three more attempts on the port, a second apart, without a second message.
    for (int attempt = 0; attempt < 3; ++attempt)
        ASSERT_TRUE(program->WaitForLine("Suche Hardware com1", 10)) << program->Transcript();
    EXPECT_EQ(Count(program->Transcript(), "Keine Berechtigung"), 1) << program->Transcript();
    EXPECT_EQ(program->Terminate(), 0);
}

} // namespace
} // namespace qrt::e2e
