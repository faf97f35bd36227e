#include "config/qt/IniSettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace qrt {

namespace {
QString KeyPath(std::string_view key) {
    return QString::fromUtf8(kSettingsSection.data(), static_cast<qsizetype>(kSettingsSection.size())) + '/' +
           QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}
} // namespace

IniSettingsStore::IniSettingsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

IniSettingsStore::~IniSettingsStore() = default;

std::string IniSettingsStore::Get(std::string_view key) const {
    QVariant value = settings_->value(KeyPath(key));
    if (!value.isValid())
        return {};
    // A hand-edited value with unquoted commas reads as a list; take it back as the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    return value.toString().toStdString();
}

void IniSettingsStore::Set(std::string_view key, std::string_view value) {
    settings_->setValue(KeyPath(key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

bool IniSettingsStore::Flush() {
    QDir().mkpath(QFileInfo(settings_->fileName()).absolutePath());
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString IniSettingsStore::FilePath() const {
    return settings_->fileName();
}

QString IniSettingsStore::DefaultFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/QRT701/QRT701.ini");
}

} // namespace qrt
