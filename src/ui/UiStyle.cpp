/*
 * Turns the shared colour values into Qt colours, picks one sans family for the window fonts, and
 * creates controls whose object name and twip geometry are set in one place by Place. Each factory
 * returns a widget owned by its Qt parent. Buttons, checks, options and combos take keyboard focus
 * only by Tab, and checks and options get the dark indicator palette.
 */
#include "ui/UiStyle.h"

#include <QFontDatabase>
#include <QPalette>

#include "ui/CommandButton.h"
#include "ui/Twips.h"

namespace qrt::ui {

QColor ToQColor(Colour colour) {
    return QColor(ColourRedPart(colour), ColourGreenPart(colour), ColourBluePart(colour));
}

QColor Text1Colour(TextEntryColour colour) {
    switch (colour) {
    case TextEntryColour::LightYellow:
        return QColor(255, 255, 128);
    case TextEntryColour::Green:
        return QColor(0, 255, 0);
    case TextEntryColour::LightGreen:
        return QColor(192, 255, 192);
    case TextEntryColour::LightOrange:
        return QColor(255, 192, 128);
    }
    // This is reached only for a value outside the four cases, and it falls back to the light
    // yellow of the first case.
    return QColor(255, 255, 128);
}

namespace {
QString SansFamily() {
    // The lambda runs once, on the first call. Later calls return the same family even if fonts
    // are installed afterwards.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        // The first of the three families that the font database lists wins. With none of them,
        // the generic name lets Qt choose a sans font.
        for (const char* name : {"Liberation Sans", "DejaVu Sans", "Arial"})
            if (families.contains(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        return QString::fromLatin1("Sans Serif");
    }();
    return family;
}
} // namespace

QFont WindowFont(double pointSize, bool bold) {
    QFont font(SansFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont ArialFont(double pointSize, bool bold) {
    // This gives the same font as WindowFont; only the name tells the two uses apart.
    return WindowFont(pointSize, bold);
}

QString Q(std::string_view utf8) {
    // The size is passed explicitly, so the view need not be null-terminated.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    // Without auto-fill the Window colour is not painted for a child widget, so the palette change
    // alone would show nothing.
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    // Three roles are set: labels draw with WindowText, buttons with ButtonText, and combo and
    // edit text with Text.
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

QAbstractButton* DarkIndicator(QAbstractButton* button) {
    QPalette p = button->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    button->setPalette(p);
    return button;
}

namespace {
template <class W> W* Place(W* w, std::string_view name, int left, int top, int width, int height) {
    w->setObjectName(Q(name));
    // The twip rectangle is rounded to pixels, so left 300 becomes 20.
    w->setGeometry(TwipsRect(left, top, width, height));
    return w;
}
} // namespace

QLabel* MakeLabel(QWidget* parent, std::string_view name, std::string_view text, int left, int top, int width,
                  int height, Qt::Alignment align) {
    auto* label = Place(new QLabel(Q(text), parent), name, left, top, width, height);
    label->setAlignment(align);
    return label;
}

QPushButton* MakeButton(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                        int width, int height) {
    auto* button = Place(new CommandButton(Q(caption), parent), name, left, top, width, height);
    // With Tab focus only, a click does not move the keyboard focus to the button.
    button->setFocusPolicy(Qt::TabFocus);
    SetTextColour(button, QColor(0, 0, 0));
    return button;
}

QCheckBox* MakeCheck(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                     int width, int height) {
    auto* box = Place(new QCheckBox(Q(caption), parent), name, left, top, width, height);
    box->setFocusPolicy(Qt::TabFocus);
    DarkIndicator(box);
    return box;
}

QRadioButton* MakeOption(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                         int width, int height) {
    auto* option = Place(new QRadioButton(Q(caption), parent), name, left, top, width, height);
    option->setFocusPolicy(Qt::TabFocus);
    DarkIndicator(option);
    return option;
}

QComboBox* MakeCombo(QWidget* parent, std::string_view name, int left, int top, int width, int height) {
    auto* combo = Place(new QComboBox(parent), name, left, top, width, height);
    combo->setFocusPolicy(Qt::TabFocus);
    // Long lists show 12 items before the popup scrolls.
    combo->setMaxVisibleItems(12);
    SetTextColour(combo, QColor(0, 0, 0));
    return combo;
}

QWidget* MakeBox(QWidget* parent, std::string_view name, int left, int top, int width, int height,
                 const QColor& background) {
    auto* box = Place(new QWidget(parent), name, left, top, width, height);
    SetBackground(box, background);
    return box;
}

} // namespace qrt::ui
