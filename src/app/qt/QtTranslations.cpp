/*
 * Installs Qt's German catalogues: each catalogue is tried folder by folder in the order
 * QtTranslationFolders gives, and the first folder where it both loads and installs ends the
 * search for it.
 */
#include "app/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace qrt {

QStringList QtTranslationFolders() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
    // Keeps the same folder from being tried twice when Qt's folder already is the one beside the
    // program.
    if (!folders.contains(beside))
        folders << beside;
    return folders;
}

QStringList InstallGermanQtTexts(QCoreApplication& app) {
    QStringList installed;
    for (const char* catalogue : {"qtbase", "qtserialport", "qtmultimedia"}) {
        const QString name = QString::fromLatin1(catalogue) + QStringLiteral("_de");
        for (const QString& folder : QtTranslationFolders()) {
            auto* translator = new QTranslator(&app); // lives as long as the application
            if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) {
                installed << name;
                break;
            }
            // A translator that failed to load or install is freed. A catalogue found in no folder
            // just leaves its name out of the returned list.
            delete translator;
        }
    }
    return installed;
}

} // namespace qrt
