/*
 * Keeps the settings texts in an INI file through QSettings, each key in the "Settings" group.
 * When the path exists but is no regular file, no QSettings is made: Get and Set then go to
 * memory_, Flush returns false and Problem gives the reason, so the run works with values that are
 * lost at exit. FilePath names the path in both cases.
 */
#include "config/qt/IniSettingsStore.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace qrt {

namespace {
// QSettings takes "group/key" as a key inside a group, so "data01" becomes "Settings/data01".
QString KeyPath(std::string_view key) {
    return QString::fromUtf8(kSettingsSection.data(), static_cast<qsizetype>(kSettingsSection.size())) + '/' +
           QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}
} // namespace

IniSettingsStore::IniSettingsStore(const QString& filePath) {
    // QSettings reads the file at once, blocking on a pipe until somebody writes into it.
    struct stat st {};
    const QByteArray path = QFile::encodeName(filePath);
    // A path that does not exist yet fails stat and goes on to QSettings, which creates the file
    // on Flush.
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        problem_ = "Die Einstellungsdatei ist keine gewöhnliche Datei:\n" + filePath.toStdString() +
                   "\n\nDas Programm startet mit den Grundeinstellungen; die Konfiguration kann nicht "
                   "gespeichert werden.";
        path_ = filePath;
        return;
    }
    settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

IniSettingsStore::~IniSettingsStore() = default;

std::string IniSettingsStore::Get(std::string_view key) const {
    if (!settings_)
        return memory_.Get(key);
    QVariant value = settings_->value(KeyPath(key));
    // A missing key gives an invalid value, read as the empty text the store contract asks for.
    if (!value.isValid())
        return {};
    // A hand-edited value with unquoted commas reads as a list; take it back as the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    return value.toString().toStdString();
}

void IniSettingsStore::Set(std::string_view key, std::string_view value) {
    if (!settings_) {
        memory_.Set(key, value);
        return;
    }
    settings_->setValue(KeyPath(key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

bool IniSettingsStore::Flush() {
    if (!settings_)
        return false;
    // The folder may not exist on a first start, and sync cannot create it; without mkpath the
    // write would fail.
    QDir().mkpath(QFileInfo(settings_->fileName()).absolutePath());
    settings_->sync();
    // sync reports a failed write only through status, so Flush returns false for an access or
    // format error.
    return settings_->status() == QSettings::NoError;
}

QString IniSettingsStore::FilePath() const {
    return settings_ ? settings_->fileName() : path_;
}

QString IniSettingsStore::DefaultFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, so the file never depends on the working folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/QRT701/QRT701.ini");
}

} // namespace qrt
