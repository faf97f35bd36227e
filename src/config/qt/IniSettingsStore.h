#pragma once
// The settings store as an INI file: $XDG_CONFIG_HOME/QRT701/QRT701.ini (or ~/.config/...),
// group [Settings]. Values are UTF-8 texts and keep control characters (the code-1 separators).
// Only a regular file (or none yet) is read and written: a pipe or a device at the path would hold
// the start-up for ever. The store then lives in memory only, its Problem() says why, and Flush
// fails.

#include <memory>
#include <string>
#include <string_view>

#include <QString>

#include "config/SettingsStore.h"

class QSettings;

namespace qrt {

class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(const QString& filePath = DefaultFilePath());
    ~IniSettingsStore() override;
    IniSettingsStore(const IniSettingsStore&) = delete;
    IniSettingsStore& operator=(const IniSettingsStore&) = delete;

    std::string Get(std::string_view key) const override;
    void Set(std::string_view key, std::string_view value) override;
    // Writes the file; false when it cannot be written (read-only folder, full disk, ...).
    bool Flush() override;
    std::string Problem() const override { return problem_; }

    QString FilePath() const;
    // $XDG_CONFIG_HOME/QRT701/QRT701.ini, falling back to ~/.config when the variable is unset,
    // empty or not an absolute path.
    static QString DefaultFilePath();

private:
    std::unique_ptr<QSettings> settings_; // null when the path names no regular file
    MemorySettingsStore memory_;          // the settings of this run then
    QString path_;
    std::string problem_;
};

} // namespace qrt
