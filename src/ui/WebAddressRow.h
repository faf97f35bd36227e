#pragma once
// The live scoreboard's address in the information dialog Form2: "Anzeige im Browser:" with the full
// address (on the network with its access token) and "QR-Code ..." for the window that shows it large.
// Like the rest of the dialog, it shows the state at the moment the dialog opened.

#include <QWidget>

namespace qrt::web {
class WebService;
}

namespace qrt::ui {

class WebAddressRow final : public QWidget {
    Q_OBJECT
public:
    WebAddressRow(const web::WebService& web, int widthTwips, QWidget* parent);
    static constexpr int kHeightTwips = 600;

signals:
    void QrRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qrt::ui
