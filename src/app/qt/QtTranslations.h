#pragma once
// Qt's own texts in German: the program is German throughout, so the standard buttons of message
// boxes ("Ja", "Nein", "Abbrechen"), the context menu of every text box ("Rückgängig",
// "Ausschneiden", ...) and Qt's error texts are German whatever the system's locale. Installed once,
// right after the application object is made and before any window.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace qrt {

// The folders searched for Qt's translations, in order: Qt's own translations folder (Debian:
// /usr/share/qt6/translations from qt6-translations-l10n), then "translations" beside the program
// (where a deployed Windows program keeps them).
QStringList QtTranslationFolders();

// Loads qtbase_de and, where present, the German texts of Qt's serial port and multimedia modules.
// Returns the catalogues it installed; without qtbase_de (package missing) Qt's texts stay English.
QStringList InstallGermanQtTexts(QCoreApplication& app);

} // namespace qrt
