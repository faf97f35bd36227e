#pragma once
// The real window on fake ports: Form1 is the program's view, the device and the clock are the
// hand-stepped fakes of the device tests. Controls are found by their system names, clicked as the
// operator would, and what the window shows is read back from the widgets. Screenshots go to
// build/artifacts/ (or $QRT701_ARTIFACTS) to be looked at, never compared.

#include <functional>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "app/ProgramFakes.h"
#include "ui/Form1.h"
#include "ui/JournalModel.h"
#include "ui/Twips.h"

// The offscreen platform's font database keeps fontconfig's caches to the end; not ours to chase.
// "used": an inline function nobody calls is otherwise never emitted, and LeakSanitizer would not
// find it. The X platform's connection to the session bus keeps its buffers the same way.
extern "C" __attribute__((used)) inline const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace qrt::test_ui {

using namespace qrt::test_app;

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv); // lives until the process ends
    return *app;
}

// Polls the condition with the event loop running, up to the deadline.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Where screenshots go.
inline QString ArtifactsDir() {
    QString dir = qEnvironmentVariable("QRT701_ARTIFACTS");
    if (dir.isEmpty())
        dir = QStringLiteral(QRT701_ARTIFACTS_DIR);
    QDir().mkpath(dir);
    return dir;
}

struct WindowFixture : ProgramFixture {
    std::unique_ptr<ui::Form1> window;

    // The program is rebuilt with the window as its view, message box, question panel and entry box.
    WindowFixture() {
        App();
        window = std::make_unique<ui::Form1>();
        program.reset();
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            if (name == "QRT701_COM5")
                return "/dev/com5";
            if (name == "QRT701_COM6")
                return "/dev/com6";
            return std::string("/dev/missing-") + name;
        });
        program = std::make_unique<Program>(Ports(*window, *window, *window, *window), std::move(table));
        window->Attach(*program);
    }
    ~WindowFixture() override {
        window.reset();
        // As at the application's end: no journal reader may still ask the program.
        ui::JournalModel::StopAll();
        program.reset();
    }

    template <class W = QWidget> W* Find(const char* name) {
        auto* w = window->findChild<W*>(QString::fromLatin1(name));
        if (w == nullptr && QString::fromLatin1(name) == window->objectName())
            w = qobject_cast<W*>(window.get());
        EXPECT_NE(w, nullptr) << "no control " << name;
        return w;
    }
    // A left click as the operator makes it.
    void Click(const char* name) {
        auto* w = Find(name);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << name << " is hidden";
        ASSERT_TRUE(w->isEnabled()) << name << " is disabled";
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    void Choose(const char* combo, int row) {
        auto* c = Find<QComboBox>(combo);
        ASSERT_NE(c, nullptr);
        c->setCurrentIndex(row);
        emit c->activated(row);
    }
    QString Text(const char* name) {
        if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        if (auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name)))
            return button->text();
        ADD_FAILURE() << "no text control " << name;
        return {};
    }
    bool Visible(const char* name) {
        auto* w = Find(name);
        return w != nullptr && w->isVisible();
    }
    // Saves a picture of the window (or of one control) for a person to look at.
    void Screenshot(const QString& file, QWidget* what = nullptr) {
        QWidget* w = what != nullptr ? what : window.get();
        w->grab().save(ArtifactsDir() + QStringLiteral("/") + file);
    }
};

} // namespace qrt::test_ui
