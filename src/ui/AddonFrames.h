#pragma once
// The add-on frames right of the base area: demo mode (FrameDEMa/b/c), the speed meter
// (FrameSF2a/b) and the points (FrameSF3a/b). Each pair or triple has a frame in the upper row and
// one in the lower row; ApplyPanelLayout decides which are shown and where.

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class DemoFrames final : public QObject, public FormPart {
    Q_OBJECT
public:
    DemoFrames(Form1& form, QWidget* window);
    // A simulated barrier button pressed: yellow while pressed, green otherwise.
    void Highlight(int barrier, bool on);
    void ShowForm(const FormState& form) override;

private:
    Form1& form_;
    QWidget* upperA_ = nullptr; // FrameDEMa
    QWidget* upperB_ = nullptr; // FrameDEMb
    QWidget* lower_ = nullptr;  // FrameDEMc
};

class SpeedFrames final : public QObject, public FormPart {
    Q_OBJECT
public:
    SpeedFrames(Form1& form, QWidget* window);
    void ShowForm(const FormState& form) override;

private:
    Form1& form_;
    QWidget* upper_ = nullptr; // FrameSF2a
    QWidget* lower_ = nullptr; // FrameSF2b
};

class PointsFrames final : public QObject, public FormPart {
    Q_OBJECT
public:
    PointsFrames(Form1& form, QWidget* window);
    void ShowForm(const FormState& form) override;

private:
    Form1& form_;
    QWidget* upper_ = nullptr; // FrameSF3a
    QWidget* lower_ = nullptr; // FrameSF3b
};

} // namespace qrt::ui
