#pragma once
// The window fixture for the panels over the run panel: the real Form1 on fake ports, with a
// player that writes down what it is asked to play (and can report a file as unplayable), sound
// files in the fixture's sound folder, and a second program on the same store for restarts.
// Controls of other parts that a test presses (the run panel's "&Save" and "&Hilfe", a barrier
// label) are used where the window has them; where a part is not built in, a stand-in with the
// same name takes its place, which is all the quick help looks at.

#include <fstream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>

#include "ui/UiFixture.h"

namespace qrt::test_ui {

struct PanelPlayer : SoundPlayer {
    std::vector<std::string> calls;
    FailureHandler failed;
    void SetVolume(int v) override { calls.push_back("volume " + std::to_string(v)); }
    void Play(const std::string& path) override {
        calls.push_back("play " + fs::path(path).filename().string());
    }
    void SetFailureHandler(FailureHandler handler) override { failed = std::move(handler); }
    std::vector<std::string> Plays() const {
        std::vector<std::string> plays;
        for (const auto& c : calls)
            if (c.starts_with("play "))
                plays.push_back(c.substr(5));
        return plays;
    }
};

struct PanelWindow : WindowFixture {
    PanelPlayer player;

    PanelWindow() { Rebuild(); }
    ~PanelWindow() override { // before the player the program listens to
        window.reset();
        program.reset();
    }

    // A new window and program on the same store, folders and player: the program started again.
    void Rebuild() {
        window.reset();
        program.reset();
        window = std::make_unique<ui::Form1>();
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            if (name == "QRT701_COM5")
                return "/dev/com5";
            return std::string("/dev/missing-") + name;
        });
        program = std::make_unique<Program>(PlatformPorts{devicePort, displayPort, machine.pump, timers,
                                                          *window, desk, desk, *window, *window, *window,
                                                          player, store, process, ui, links},
                                            std::move(table));
        window->Attach(*program);
    }

    // Sound files (their contents do not matter to the recording player).
    void MakeSoundFiles(const std::vector<std::string>& names) {
        fs::create_directories(dir / "sound");
        for (const auto& name : names)
            std::ofstream(dir / "sound" / name) << "RIFF";
    }
    std::vector<std::string> NumberedSoundFiles(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("klang" + std::to_string(10 + i) + ".wav");
        MakeSoundFiles(names);
        return names;
    }

    // The control of that name, or a stand-in where its part is not built in.
    template <class W> W* Ensure(const char* name, const char* caption, const char* parent, QRect twips) {
        if (auto* w = window->findChild<W*>(QString::fromLatin1(name)))
            return w;
        auto* host = window->findChild<QWidget*>(QString::fromLatin1(parent));
        auto* w = new W(host);
        w->setObjectName(QString::fromLatin1(name));
        w->setText(QString::fromUtf8(caption));
        w->setGeometry(ui::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        w->show();
        return w;
    }

    void Press(QWidget* w, Qt::MouseButton button) { QTest::mousePress(w, button, {}, w->rect().center()); }
    void Release(QWidget* w, Qt::MouseButton button) {
        QTest::mouseRelease(w, button, {}, w->rect().center());
    }
    void DoubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Typing that QTest's ASCII key table cannot do (umlauts): each character as a key event's text.
    void Type(QWidget* w, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
    void Key(const char* name, Qt::Key key) { QTest::keyClick(Find(name), key); }
    // A mouse move with the left button held, `y` in pixels inside the widget.
    void DragTo(QWidget* w, int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(w->width() / 2.0, y),
                         w->mapToGlobal(QPointF(w->width() / 2.0, y)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    bool Checked(const char* name) { return Find<QAbstractButton>(name)->isChecked(); }
    int ScrollValue(const char* name) { return Find<QScrollBar>(name)->value(); }
    // Ticks the box of a panel switch (they sit in the settings frame) through the program, as its
    // click does.
    void Switch(CheckId id, bool on) { program->ClickCheck(id, on); }
};

} // namespace qrt::test_ui
