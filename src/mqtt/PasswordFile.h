#pragma once
// The broker password, from the file that MqttPasswordFile names: read when a connection starts
// (on the publisher's thread), never kept in the settings and never written to a log. A file that
// others may read (any group or other permission bit) is refused: the password would not be secret.

#include <string>

namespace qrt::mqtt {

enum class PasswordProblem { None, Unreadable, OpenToOthers };

struct PasswordRead {
    PasswordProblem Problem = PasswordProblem::None;
    std::string Password; // the file's contents without one trailing line end ("\n" or "\r\n")
};

PasswordRead ReadPasswordFile(const std::string& path);

} // namespace qrt::mqtt
