#pragma once
// PicB: the extended settings panel opened by "Erweitert": the clipboard contents ("Clipboard
// Inhalt:" with Check09..Check13 and Combo5), "Warnungen", "Stopp-Taste", the split display time
// and the barrier times (Combo2, Combo6, Combo7), the remote names ("Remote durch Programm:" with
// Lblsrc1, Command31 "..." and Text3..Text6), "Displays" and "Schließen". Below "Endzeit" our own
// rows, "Anzeige im Netz" and the broker's "MQTT...", take what Check12 and Check13 leave free.

#include <array>

#include <QWidget>

#include "ui/FormPart.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qrt::ui {
class MqttGroup;
class WebLanBox;
} // namespace qrt::ui

namespace qrt::ui {

class ExtendedPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    ExtendedPanel(Form1& form, QWidget* parent);
    void ShowForm(const FormState& form) override;

    // The title of Command31's open dialog.
    static constexpr const char* kRemoteDialogTitle = "Remote-Programm auswählen";

private:
    void BuildClipboardGroup();
    void BuildRunOptions();
    void BuildRemoteGroup();
    QCheckBox* Check(CheckId id, const char* caption, int left, int top, int width);
    QComboBox* Combo(ListId id, int left, int top, int width);
    void ChooseRemoteProgram();
    // Our own rows in the first column, in the rows Check12 and Check13 leave free.
    void PlaceOwnRows();

    Form1& form_;
    std::array<QCheckBox*, kCheckCount> checks_{};
    std::array<QComboBox*, kListCount> combos_{};
    std::array<QLineEdit*, 4> sources_{}; // Text3..Text6
    QLabel* lblsrc1_ = nullptr;
    WebLanBox* webLan_ = nullptr;    // "Anzeige im Netz"
    MqttGroup* mqtt_ = nullptr;      // "MQTT..." and the broker's status
    std::array<bool, 2> rowTaken_{}; // by Check12 (915) and Check13 (1140)
};

} // namespace qrt::ui
