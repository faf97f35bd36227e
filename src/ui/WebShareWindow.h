#pragma once
// "Anzeige im Browser": the live scoreboard's address for the people at the venue. On the network it
// shows the full address with its access token and a large QR code of it, so a spectator scans it
// from the screen (the window can go to the second monitor); on this computer only, the address and
// how to open it to the network. It follows the server: another port, the network switched on or
// off, the number of connected browsers. "Anzeige im Netz" switches the network here too.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace qrt::web {
class WebService;
}

namespace qrt::ui {

class WebShareWindow final : public QWidget {
    Q_OBJECT
public:
    WebShareWindow(web::WebService& web, QWidget* parent);

    static constexpr const char* kTitle = "Anzeige im Browser";

private:
    void Show();

    QPointer<web::WebService> web_;
    QLabel* qr_ = nullptr;
    QLabel* url_ = nullptr;
    QLabel* overlay_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* clients_ = nullptr;
    QCheckBox* lan_ = nullptr; // "Anzeige im Netz", the same switch as in PicB
    QString shownQr_;
};

} // namespace qrt::ui
