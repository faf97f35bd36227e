#pragma once
// "Anzeige im Netz" in the extended settings panel PicB: opens the live scoreboard to the local
// network (every request then needs the access token) or back to this computer only. It acts at
// once and is stored; switched on, it shows the address and its QR code for the spectators.
// Not a control of Program: it talks to the scoreboard service directly. Hidden without one (and
// then it takes no row of the panel), and while the panel has no free row for it.

#include <functional>

#include <QCheckBox>
#include <QPointer>

namespace qrt::web {
class WebService;
}

namespace qrt::ui {

class WebLanBox final : public QCheckBox {
    Q_OBJECT
public:
    // `showAddress` opens the window with the address and the QR code. Hidden until attached.
    WebLanBox(std::function<void()> showAddress, QWidget* parent);
    void Attach(web::WebService& web);
    bool HasService() const { return !web_.isNull(); }
    // Places the box in PicB (twips); without `room` it stays hidden (the window "Anzeige im
    // Browser" has the same switch).
    void Place(int left, int top, int width, int height, bool room = true);

    static constexpr const char* kName = "CheckWeb";
    static constexpr const char* kCaption = "Anzeige im Netz";

signals:
    // A service came: the panel gives the box a row.
    void ServiceAttached();

private:
    void Show();

    QPointer<web::WebService> web_;
    std::function<void()> showAddress_;
    bool showWhenListening_ = false;
    bool room_ = true;
};

} // namespace qrt::ui
