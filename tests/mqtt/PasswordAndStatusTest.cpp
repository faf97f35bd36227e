// The password file (its rights and its line end) and the status texts the operator reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "mqtt/MqttStatus.h"
#include "mqtt/PasswordFile.h"

namespace qrt::mqtt {
namespace {

namespace fs = std::filesystem;

TEST(PasswordFile, OnlyTheOwnersFileIsReadWithoutItsLineEnd) {
    // The process id in the folder name keeps two test runs on the same machine from writing the
    // same file.
    const fs::path dir = fs::temp_directory_path() / ("qrt701-pw-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "pw").string();
    struct Case {
        std::string contents;
        mode_t mode;
        PasswordProblem problem;
        std::string password;
    };
    // At most one line end is stripped, so "zwei\n\n" reads as "zwei\n". A CRLF ending counts as
    // one line end. Mode 0400 still passes, but a group bit (0640) or an other bit (0604) gives
    // OpenToOthers with an empty password.
    const Case cases[] = {
        {"geheim\n", 0600, PasswordProblem::None, "geheim"},
        {"geheim\r\n", 0400, PasswordProblem::None, "geheim"},
        {"geheim", 0600, PasswordProblem::None, "geheim"},
        {"zwei\n\n", 0600, PasswordProblem::None, "zwei\n"}, // one line end only
        {"geheim\n", 0640, PasswordProblem::OpenToOthers, ""},
        {"geheim\n", 0604, PasswordProblem::OpenToOthers, ""},
    };
    for (const auto& c : cases) {
        // Binary mode keeps "\r\n" exactly as written, and trunc makes each case replace the last
        // one's contents; the mode is set again after every write.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;
        ::chmod(path.c_str(), c.mode);
        const PasswordRead r = ReadPasswordFile(path);
        // The mode is printed in octal so a failing case reads as 640 or 604 rather than its
        // decimal value.
        EXPECT_EQ(r.Problem, c.problem) << c.contents << " " << std::oct << c.mode;
        EXPECT_EQ(r.Password, c.password);
    }
    // A path that does not exist and a path that is a folder both give Unreadable, not
    // OpenToOthers.
    EXPECT_EQ(ReadPasswordFile((dir / "missing").string()).Problem, PasswordProblem::Unreadable);
    EXPECT_EQ(ReadPasswordFile(dir.string()).Problem, PasswordProblem::Unreadable) << "a folder";
    // Only EXPECT checks come before this, so the folder is removed even when a case fails.
    fs::remove_all(dir);
}

TEST(MqttStatus, Texts) {
    struct Case {
        MqttStatus status;
        const char* text;
    };
    // The fields are the phase, the number of waiting results, a place text and a flag. The count
    // is only shown when it is nonzero, with a singular form for 1 and a plural form for 12.
    // Connected leaves out a count of 2. The place text appears for connecting, unreachable,
    // unknown host, no answer and an open password file. The flag adds a note to Connected.
    const Case cases[] = {
        {{LinkPhase::Off, 0, "", false}, "MQTT: aus"},
        {{LinkPhase::Connected, 2, "", false}, "MQTT: verbunden"},
        {{LinkPhase::Connecting, 0, "broker:1883", false}, "MQTT: verbinde mit broker:1883"},
        {{LinkPhase::Disconnected, 0, "", false}, "MQTT: getrennt"},
        {{LinkPhase::Disconnected, 1, "", false}, "MQTT: getrennt (1 Ergebnis wartet)"},
        {{LinkPhase::Disconnected, 12, "", false}, "MQTT: getrennt (12 Ergebnisse warten)"},
        {{LinkPhase::LoginRefused, 3, "", false},
         "MQTT: Anmeldung abgelehnt, Benutzer oder Passwort falsch (3 Ergebnisse warten)"},
        {{LinkPhase::Unreachable, 0, "broker:1883", false}, "MQTT: Broker broker:1883 nicht erreichbar"},
        {{LinkPhase::UnknownHost, 0, "broker", false}, "MQTT: Rechner broker unbekannt"},
        {{LinkPhase::NoAnswer, 0, "broker:1883", false}, "MQTT: keine Antwort vom Broker broker:1883"},
        {{LinkPhase::TlsFailed, 0, "", false}, "MQTT: TLS-Fehler, Zertifikat des Brokers nicht bestätigt"},
        {{LinkPhase::PasswordOpen, 0, "/pw", false}, "MQTT: Passwortdatei /pw für andere lesbar (chmod 600)"},
        {{LinkPhase::Connected, 0, "", true}, "MQTT: verbunden, Zwischenspeicher nicht schreibbar"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusText(c.status), c.text);
    // In the short form, Disconnected keeps its count in parentheses, while Connected drops a
    // count of 3.
    EXPECT_EQ(ShortStatusText({LinkPhase::Disconnected, 3, "", false}), "getrennt (3)");
    EXPECT_EQ(ShortStatusText({LinkPhase::Connected, 3, "", false}), "verbunden");
    EXPECT_EQ(ShortStatusText({LinkPhase::LoginRefused, 0, "", false}), "Passwort falsch");
    EXPECT_EQ(ShortStatusText({LinkPhase::Off, 0, "", false}), "aus");
    // A refused login is marked as needing the operator; a plain disconnect is not.
    EXPECT_TRUE(NeedsOperator(LinkPhase::LoginRefused));
    EXPECT_FALSE(NeedsOperator(LinkPhase::Disconnected));
}

} // namespace
} // namespace qrt::mqtt
