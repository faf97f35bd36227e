#pragma once
// Form1, the main window: borderless, dark grey, with its own "_" and "X". It is the program's view
// (ProgramView, message boxes, the entry box's saved colour): it hands what Program computed to its
// parts and forwards the window's own events (moved, minimised, closed, the space bar) to Program.
//
// Wiring:
//     ui::Form1 form;                       // created first: the program needs its view
//     Program program(ports with form ...);
//     form.Attach(program);                 // builds the parts, which forward clicks to program
//     RunStartup(program, store, in);       // shows the window once settings and layout are in

#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/Program.h"
#include "app/ProgramPorts.h"
#include "results/ResultPorts.h"
#include "ui/FormPart.h"

namespace qrt::mqtt {
class MqttService;
}
namespace qrt::web {
class WebService;
}

namespace qrt::ui {

class RunPanel;
class QuestionPanel;
class SettingsFrame;
class InfoDialog;
class JournalView;
class SplashWindow;
class SecondMonitor;
class WebShareWindow;

class Form1 final : public QWidget,
                    public ProgramView,
                    public MessageSink,
                    public ResultView,
                    public WarningPanel {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Builds the parts; before this the window shows nothing.
    void Attach(Program& program);
    Program& Prog() { return *program_; }
    // The broker publisher behind PicB's "MQTT..." row (after Attach) and Form2's line.
    void AttachMqtt(mqtt::MqttService& service);
    // The live scoreboard: "Anzeige im Netz" in PicB and its address in Form2.
    void AttachWeb(web::WebService& web);
    web::WebService* Web() const { return web_; }
    // The window with the scoreboard's address and its QR code.
    void ShowWebShare();

    // Lets the window manager move the window, as a press on a title bar would.
    void DragWindow();
    // Applies "Vordergrund" (on top of other windows) when it changed.
    void SetStayOnTop(bool on);

    // ProgramView
    bool Minimised() const override;
    void ShowRefresh(const RefreshOutput& out) override;
    void ShowIndicators(const IndicatorOutput& out) override;
    void ShowForm(const FormState& form) override;
    void MoveWindow(const WindowGeometry& geometry) override;
    ScreenArea Screen() const override;
    void ShowWindow() override;
    void Minimise() override;
    void HideDigitPosition(int position) override;
    void DemoBarrierHighlight(int barrier, bool on) override;
    void Beep() override;
    void Focus(FocusTarget target) override;
    void OpenDeviceManager(const PortTable& table) override;
    void ShowMissingPort(const PortTable& table, int com) override;
    ExitAnswer AskSaveConfiguration() override;
    std::optional<std::string> ChooseExportFile(const std::string& folder,
                                                const std::string& fileName) override;
    void ShowProgramInfo(const ProgramInfo& info) override;
    bool ShowSplash() override;
    void SplashProgress(int value) override;
    void CloseSplash() override;

    // MessageSink
    void ShowMessage(std::string_view text, std::string_view title) override;
    // ResultView
    void ShowResultSaved() override;
    // WarningPanel: the question panel PicR.
    std::string Ask(int kind) override;
    void ShowWarningTicks(bool check74, bool check76) override;

    // The fixed caption of the window in its normal state.
    static constexpr const char* kCaption = "Arvex Zeitmessung";

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Part> Part* Add(Part* part) {
        parts_.push_back(part);
        return part;
    }

    Program* program_ = nullptr;
    std::vector<FormPart*> parts_;
    RunPanel* runPanel_ = nullptr;
    QuestionPanel* questions_ = nullptr;
    SettingsFrame* settingsFrame_ = nullptr;
    SecondMonitor* monitor_ = nullptr;
    QPointer<InfoDialog> info_;
    QPointer<JournalView> journal_;
    web::WebService* web_ = nullptr;
    mqtt::MqttService* mqtt_ = nullptr;
    QPointer<WebShareWindow> webShare_;
    std::unique_ptr<SplashWindow> splash_;
    bool stayOnTop_ = false;
    bool movingByProgram_ = false;
    bool shownOnce_ = false;
};

} // namespace qrt::ui
