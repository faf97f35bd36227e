/*
 * Builds the audience window from the design tables: first the boxes, the rounded speed frame and
 * the coloured pictures, then the labels. Each widget is created under its design parent and
 * recorded in placed_ with its design entry. Labels are sorted by name into the digit arrays and
 * the named labels the Show methods update. Rescale fits the design area into the window and
 * reapplies every placed rectangle and font at the fitted scale; resizeEvent and Place run it only
 * when the size differs from scaledFor_. After the first call, ShowTexts updates only fields that
 * changed, and ShowLayout and ShowParts likewise skip unchanged state.
 */
#include "ui/Form4.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// Shape1: a rounded rectangle with a blue border five pixels wide (at design size), not filled.
class RoundedFrame final : public QWidget {
public:
    explicit RoundedFrame(QWidget* parent) : QWidget(parent) {}
    void SetBorder(const QColor& colour, int width) {
        colour_ = colour;
        width_ = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour_, width_));
        p.setBrush(Qt::NoBrush);
        // The whole border inside the control's bounds.
        const double inset = width_ / 2.0;
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        const double radius = std::min(r.width(), r.height()) / 6.0;
        p.drawRoundedRect(r, radius, radius);
    }

private:
    QColor colour_;
    int width_ = 5;
};

QRect ToQRect(const PixelRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

} // namespace

Form4::Form4() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Arvex Zeitmessung"));
    // The audience window never takes the focus from the operator's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetBackground(this, QColor(0, 0, 0));

    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("Form4Area"));

    for (const Form4Control& c : kForm4Boxes) {
        QWidget* w = nullptr;
        if (c.Name == "Shape1") {
            auto* frame = new RoundedFrame(area_);
            frame->SetBorder(ToQColor(c.TextColour), 5);
            shape1_ = frame;
            w = frame;
        } else {
            w = new QWidget(area_);
            SetBackground(w, ToQColor(c.TextColour));
            // Picture1 goes to slot 0, Picture2 to slot 1, and any other box name to slot 2.
            pictures_[c.Name == "Picture1" ? 0 : c.Name == "Picture2" ? 1 : 2] = w;
        }
        w->setObjectName(Q(c.Name));
        placed_.push_back(Placed{&c, w});
    }
    // Relies on kForm4Boxes containing Shape1; shape1_ is dereferenced here and in Rescale.
    shape1_->hide(); // shown with the speed

    // The boxes must exist first because ParentOf hands out pictures_ as parents for the labels.
    for (const Form4Control& c : kForm4Labels) {
        auto* label = new MonitorLabel(glyphs_, ParentOf(c.Parent));
        label->setObjectName(Q(c.Name));
        label->SetAlignment(c.Align);
        label->SetText(Q(c.Text));
        label->SetColour(ToQColor(c.TextColour));
        placed_.push_back(Placed{&c, label});

        const std::string_view n = c.Name;
        if (n.starts_with("dig")) {
            // "dig" numbers up to 6 fill six_[index - 1]; higher ones fill five_[index - 10]. For
            // example, dig10 becomes five_[0] and dig12 becomes five_[2].
            const int index = std::stoi(std::string(n.substr(3)));
            if (index <= 6)
                six_[static_cast<std::size_t>(index - 1)] = label;
            else
                five_[static_cast<std::size_t>(index - 10)] = label;
        } else if (n.starts_with("dez")) {
            // The fourth character picks the slot: dez1 goes to dez_[0].
            dez_[static_cast<std::size_t>(n[3] - '1')] = label;
        } else if (n == "Label1") {
            label1_ = label;
        } else if (n == "Label2") {
            label2_ = label;
        } else if (n == "Label3") {
            label3_ = label;
        } else if (n == "Label4") {
            label4_ = label;
        } else if (n == "Label99") {
            label99_ = label;
        }
    }
    // The speed is drawn on its frame.
    label3_->raise();
    label1_->hide(); // shown with the points frames
    pictures_[0]->hide();
    pictures_[1]->hide();

    resize(kMonitorDesignPixelsWide, kMonitorDesignPixelsHigh);
    Rescale();
}

// Window, and any value not listed, puts the control straight on area_.
QWidget* Form4::ParentOf(Form4Parent parent) const {
    switch (parent) {
    case Form4Parent::Picture1:
        return pictures_[0];
    case Form4Parent::Picture2:
        return pictures_[1];
    case Form4Parent::Picture3:
        return pictures_[2];
    case Form4Parent::Window:
        break;
    }
    return area_;
}

// The left edges of dig1, dig2 and dig10 come from layout_ instead of the table, so ShowLayout can
// shift them.
int Form4::LeftOf(const Form4Control& c) const {
    if (c.Name == "dig1")
        return layout_.Dig1Left;
    if (c.Name == "dig2")
        return layout_.Dig2Left;
    if (c.Name == "dig10")
        return layout_.Dig10Left;
    return c.Left;
}

void Form4::Rescale() {
    // Recorded before the scale check, so a size that gives no usable scale is not retried until
    // the size changes again.
    scaledFor_ = size();
    fit_ = FitDesign(width(), height());
    if (fit_.Scale <= 0.0)
        return;
    area_->setGeometry(ToQRect(fit_.Area));
    for (const Placed& p : placed_) {
        const Form4Control& c = *p.Design;
        QRect r = ToQRect(ScaledRect(LeftOf(c), c.Top, c.Width, c.Height, fit_.Scale));
        if (c.Points > 0) {
            QFont font = ArialFont(c.Points);
            font.setPixelSize(ScaledFontPixels(c.Points, fit_.Scale));
            p.Widget->setFont(font);
            // The auto-sized label is sized to its text's advance plus one pixel and the font's
            // height, keeping its scaled top-left.
            if (c.Name == kForm4AutoSized) {
                const auto* label = static_cast<MonitorLabel*>(p.Widget);
                r.setSize(QSize(QFontMetrics(font).horizontalAdvance(label->Text()) + 1,
                                QFontMetrics(font).height()));
            }
        }
        p.Widget->setGeometry(r);
    }
    // The border scales with the design and never drops below 1 pixel. Scale 0.5 gives lround(2.5)
    // = 3, and scale 0.1 gives lround(0.5) = 1.
    static_cast<RoundedFrame*>(shape1_)->SetBorder(
        ToQColor(kForm4Blue), std::max(1, static_cast<int>(std::lround(5 * fit_.Scale))));
}

void Form4::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != scaledFor_)
        Rescale();
}

// A pure move skips Rescale. If the resize event already rescaled, scaledFor_ matches and the
// second check does nothing.
void Form4::Place(const PixelRect& rect) {
    const QRect target = ToQRect(rect);
    if (geometry() == target)
        return;
    setGeometry(target);
    if (size() != scaledFor_)
        Rescale();
}

void Form4::SetDigitColour(Colour colour) {
    const QColor c = ToQColor(colour);
    for (MonitorLabel* l : six_)
        l->SetColour(c);
    for (MonitorLabel* l : five_)
        l->SetColour(c);
    for (MonitorLabel* l : dez_)
        l->SetColour(c);
}

void Form4::ShowTexts(const MonitorTexts& t) {
    // The first call writes every field; later calls compare against shown_, which is replaced at
    // the end.
    const bool all = !anyShown_;
    anyShown_ = true;
    if (all || t.DigitColour != shown_.DigitColour)
        SetDigitColour(t.DigitColour);
    for (std::size_t i = 0; i < six_.size(); ++i)
        if (all || t.SixDigits[i] != shown_.SixDigits[i])
            six_[i]->SetText(QString(QChar::fromLatin1(t.SixDigits[i])));
    for (std::size_t i = 0; i < five_.size(); ++i)
        if (all || t.FiveDigits[i] != shown_.FiveDigits[i])
            five_[i]->SetText(QString(QChar::fromLatin1(t.FiveDigits[i])));
    if (all || t.Colon != shown_.Colon) {
        // The colon text fills dez_[1] and dez_[3]; ShowLayout shows or hides those same two
        // labels.
        dez_[1]->SetText(Q(t.Colon));
        dez_[3]->SetText(Q(t.Colon));
    }
    if (all || t.Unit != shown_.Unit)
        label4_->SetText(Q(t.Unit));
    if (all || t.Text != shown_.Text)
        label2_->SetText(Q(t.Text));
    if (all || t.Speed != shown_.Speed)
        label3_->SetText(Q(t.Speed));
    if (all || t.SpeedFrame != shown_.SpeedFrame)
        shape1_->setVisible(t.SpeedFrame);
    if (all || t.Points != shown_.Points)
        label1_->SetText(Q(t.Points));
    shown_ = t;
}

// Only six_[0], six_[1] and five_[0], the labels LeftOf positions from layout_, are moved. Without
// a usable scale yet, they wait for the next Rescale, which reads the stored layout_.
void Form4::ShowLayout(const MonitorLayout& layout) {
    if (layout == layout_)
        return;
    layout_ = layout;
    dez_[1]->setVisible(layout.ColonsVisible);
    dez_[3]->setVisible(layout.ColonsVisible);
    if (fit_.Scale <= 0.0)
        return;
    for (const Placed& p : placed_)
        if (p.Widget == six_[0] || p.Widget == six_[1] || p.Widget == five_[0]) {
            const Form4Control& c = *p.Design;
            p.Widget->setGeometry(ToQRect(ScaledRect(LeftOf(c), c.Top, c.Width, c.Height, fit_.Scale)));
        }
}

void Form4::ShowParts(const MonitorVisibility& v) {
    // isVisibleTo(this) compares each part's own state within the window, so this works while the
    // window itself is hidden.
    if (pictures_[0]->isVisibleTo(this) != v.SixDigits)
        pictures_[0]->setVisible(v.SixDigits);
    if (pictures_[1]->isVisibleTo(this) != v.FiveDigits)
        pictures_[1]->setVisible(v.FiveDigits);
    if (label1_->isVisibleTo(this) != v.PointsLabel)
        label1_->setVisible(v.PointsLabel);
}

} // namespace qrt::ui
