#pragma once
// Form2 "Programm Information": program, version and the connection state as they stood when it
// opened (a snapshot; it does not follow later changes). Borderless, on top, modeless, outside the
// task bar; Esc and "Sch&ließen" close it and delete it, so the next opening takes a fresh snapshot.
// "Arvex-Zeitmessung" (Label7) opens the maker's web address with the desktop's handler.
// "&Journal" beside it opens the impulse journal (while the program keeps one).

#include <QDialog>
#include <QUrl>

#include "app/ProgramPorts.h"

namespace qrt::ui {

class InfoDialog final : public QDialog {
    Q_OBJECT
public:
    InfoDialog(const ProgramInfo& info, QWidget* parent);

    // The address Label7 opens: the setting's text, "https://" put in front when it names no scheme.
    static QUrl WebUrl(const std::string& address);
    // A band of our own below the buttons (the live scoreboard's address, the broker's line), each
    // below the last; the dialog grows by its height. The band is as wide as the rows and becomes
    // the dialog's child.
    void AddBand(QWidget* band);
    static int BandWidthTwips();

signals:
    // "Journal": the impulse journal of today, in its own window.
    void JournalRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QUrl web_;
    int bandsBottom_ = 0; // pixels; 0 before the first band
};

} // namespace qrt::ui
