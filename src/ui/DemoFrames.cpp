/*
 * Builds the three demo frames and keeps them in step with the program's state. The constructor
 * builds FrameDEMa and FrameDEMb in the upper row and FrameDEMc below, all hidden. ShowForm places
 * them through PlaceAddonFrame, choosing one upper frame by FrameDEMbShown, and picks the hint
 * page and the number of display previews. ShowRefresh and ShowIndicators update the preview texts
 * and the barrier colours. highlighted_ remembers the colour last shown, so Highlight runs only on
 * a change. The buttons are bound through controls_, which also gets each ShowForm.
 */
#include "ui/DemoFrames.h"

#include <algorithm>

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// One page per hint label, shown one at a time by DemoHintIndex. The pages at indexes 4 and 5 are
// empty.
constexpr std::array<const char*, kHintLabels> kOperatingHints = {
    "Die Anzeige kann durch Klicken im Bereich der Ziffern und ziehen jederzeit auf dem Bildschirm "
    "platziert werden.",
    "Nachdem alle Ein- stellungen getätigt sind, können Sie die- sen Konfigurations- Teil der Software mit "
    "'Konfig' ausschalten.",
    "Mit der 'Vordergrund'- Funktion kann die Zeitanzeige AUF der Oberfläche Ihres Auswertprogramms "
    "dargestellt werden.",
    "Die Funktion der Lichtschranken kann durch einfaches Klicken eingestellt werden. Auch während eines "
    "Laufs.",
    "",
    "",
    "Texteingaben und Displays lassen sich durch andere Programme 'fern- lenken' (Remote).",
};

// Display hint pages, shown by DisplayHintIndex. Their labels end at 960 twips, above the previews
// that start at 990.
constexpr std::array<const char*, kHintLabels> kDisplayHints = {
    "Die Anzahl der Displays ist unter 'Erweitert' einstellbar.",
    "Die Darstellung unterteilt sich in 'vor', 'während' und 'nach' einem Lauf.",
    "Zwischenzeiten wer- den während eines Laufs automatisch angezeigt.",
    "Ab zwei Displays kön- nen mit z.B. Excel z.B.aktuelle Rankings dargestellt werden.",
    "Mit mehreren Displays ist auch die erzielte Geschwindigkeit eines Laufs darstellbar.",
    "Die Kabelverbindung zu den Displays kann einige hundert Meter betragen.",
    "Mehrere Displys kön- nen auch parallel an Verschiedenen Orten betrieben werden.",
};

// Captions of the three simulated barriers. The index of each caption is the one passed to
// PressDemoBarrier.
constexpr std::array<const char*, 3> kBarrierCaptions = {"LS - A", "LS - B", "LS - C"};

// The previews look like the display modules: light digits on black.
const QColor kPreviewText{255, 200, 0};
const QColor kPreviewFill{0, 0, 0};

QLabel* MakeText(QWidget* parent, const std::string& name, std::string_view text, int left, int top,
                 int width, int height) {
    // Top-left alignment with word wrap lets the long hint sentences flow inside the label's box.
    auto* label = MakeLabel(parent, name, text, left, top, width, height, Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// Number of previews shown for the row of the display list (Combo9): 0..3, and three for "Exp".
int PreviewsShown(int combo9Row) {
    // Rows below 0 give no previews and rows above 3 give three. For example, row -1 gives 0, row
    // 2 gives two and row 5 gives three.
    return std::clamp(combo9Row, 0, 3);
}

} // namespace

DemoFrames::DemoFrames(Form1& form, QWidget* window) : QObject(window), form_(form), controls_(form) {
    BuildUpper(window);
    BuildLower(window);
    upperA_->hide();
    upperB_->hide();
    lower_->hide();
}

void DemoFrames::BuildUpper(QWidget* window) {
    upperA_ =
        MakeFrame(window, "FrameDEMa", " DEMO: ", 0, kAddonUpperTop, kDemoFrameWidth, kAddonUpperHeight);
    MakeText(upperA_, "Label11",
             "Im Demo-Modus steht Ihnen die volle Leist- ung des Programms mit ungenauer Zeitbasis ohne "
             "Hardware zur Verfügung.",
             60, 225, 1995, 1200);
    // Bind hands the button to controls_ under its ButtonId.
    controls_.Bind(MakeButton(upperA_, "Command15", "Weiter", 525, 1455, 1065, 330), ButtonId::Command15);

    // FrameDEMb has the same place and size as FrameDEMa. ShowForm gives the left edge to only one
    // of them.
    upperB_ = MakeFrame(window, "FrameDEMb", "", 0, kAddonUpperTop, kDemoFrameWidth, kAddonUpperHeight);
    MakeText(upperB_, "Label15", "Simulieren Sie hier durch Mouseclick das Durchqueren einer Lichtschranke.",
             60, 105, 1995, 840);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto* button = new FrameLabel(upperB_, "labdemo_" + std::to_string(i), kBarrierCaptions[k],
                                      90 + i * 660, 1020, 615, 540);
        button->setFrameShape(QFrame::Box);
        button->setCursor(Qt::PointingHandCursor);
        // Starts green, the colour Highlight uses for a barrier that is not pressed.
        ShowColours(button, QColor(0, 0, 0), ToQColor(ColourGreen));
        // Any mouse button interrupts the simulated barrier, on the press.
        connect(button, &FrameLabel::Pressed, this, [this, i](Qt::MouseButton) {
            form_.Prog().PressDemoBarrier(i); // may re-enter
        });
        barriers_[k] = button;
    }
}

void DemoFrames::BuildLower(QWidget* window) {
    lower_ = MakeFrame(window, "FrameDEMc", "", 0, kAddonLowerTop, kDemoFrameWidth, kAddonLowerHeight);
    // PicInf0 and PicInf1 cover exactly the same area, and ShowForm shows one of them according to
    // LcdDemoShown.
    picInf0_ = MakeBox(lower_, "PicInf0", 60, 90, 1995, 1680, kWindowGrey);
    picInf1_ = MakeBox(lower_, "PicInf1", 60, 90, 1995, 1680, kWindowGrey);
    for (int i = 0; i < kHintLabels; ++i) {
        const auto k = static_cast<std::size_t>(i);
        hintsA_[k] =
            MakeText(picInf0_, "LabinfA_" + std::to_string(i), kOperatingHints[k], 60, 30, 1875, 1620);
        hintsB_[k] = MakeText(picInf1_, "LabinfB_" + std::to_string(i), kDisplayHints[k], 60, 30, 1875, 930);
    }
    // A bold monospace font keeps the preview digits in fixed columns. The style hint lets Qt fall
    // back to another monospace font when this family is missing.
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(8.25);
    mono.setBold(true);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Display rows at 990, 1215 and 1440 twips, below the display hint pages.
        const int top = 990 + i * 225;
        MakeLabel(picInf1_, "LabDisplay_" + std::to_string(i), "Display " + std::to_string(i + 1), 60, top,
                  780, 225);
        previews_[k] =
            MakeLabel(picInf1_, "Label5_" + std::to_string(i), "", 870, top, 1035, 210, Qt::AlignCenter);
        previews_[k]->setFont(mono);
        ShowColours(previews_[k], kPreviewText, kPreviewFill);
        previews_[k]->hide();
    }
    // PicInf1 starts hidden, while PicInf0 stays visible inside the still hidden frame.
    picInf1_->hide();
    controls_.Bind(MakeButton(lower_, "Command16", "Weiter", 60, 1830, 870, 330), ButtonId::Command16);
    controls_.Bind(MakeButton(lower_, "Command22", "LCD-Demo", 990, 1830, 1065, 330), ButtonId::Command22);
}

void DemoFrames::Highlight(int barrier, bool on) {
    // Indexes outside 0..2 are ignored, so the arrays are never read out of range.
    if (barrier < 0 || barrier > 2)
        return;
    const auto k = static_cast<std::size_t>(barrier);
    // Recorded before painting, so ShowIndicators can skip barriers already in the wanted state.
    highlighted_[k] = on;
    FrameLabel* button = barriers_[k];
    ShowColours(button, QColor(0, 0, 0), on ? ToQColor(ColourYellow) : ToQColor(ColourGreen));
    // Only a visible button is forced to paint. A hidden one shows its new colour when it next
    // appears.
    if (button->isVisible())
        button->repaint(); // no event loop runs while the program waits with the button lit
}

void DemoFrames::ShowIndicators(const IndicatorOutput& out) {
    // Calls Highlight only where the wanted state differs from highlighted_. This spares a forced
    // repaint of every barrier on each indicator update.
    for (int i = 0; i < 3; ++i)
        if (out.Ui.DemoBarrierHighlighted[static_cast<std::size_t>(i)] !=
            highlighted_[static_cast<std::size_t>(i)])
            Highlight(i, out.Ui.DemoBarrierHighlighted[static_cast<std::size_t>(i)]);
}

void DemoFrames::ShowRefresh(const RefreshOutput& out) {
    ShowIndicators(out.Indicators);
    // Texts go to all three previews, hidden ones too, so a preview that appears already shows the
    // current text.
    for (std::size_t i = 0; i < previews_.size(); ++i)
        ShowText(previews_[i], Q(out.Preview.Label5[i].Text()));
}

void DemoFrames::ShowForm(const FormState& form) {
    const std::int32_t left = form.Frames.DemoLeft;
    // Both upper frames share one place. FrameDEMbShown gives the left edge to one of them and 0
    // to the other.
    PlaceAddonFrame(upperA_, form.FrameDEMbShown ? 0 : left, true, kDemoFrameWidth);
    PlaceAddonFrame(upperB_, form.FrameDEMbShown ? left : 0, true, kDemoFrameWidth);
    PlaceAddonFrame(lower_, left, false, kDemoFrameWidth);

    ShowVisible(picInf0_, !form.LcdDemoShown);
    ShowVisible(picInf1_, form.LcdDemoShown);
    for (int i = 0; i < kHintLabels; ++i) {
        // Each hint set shows only the page whose index matches. An index outside 0..6 shows no
        // page of that set.
        ShowVisible(hintsA_[static_cast<std::size_t>(i)], i == form.DemoHintIndex);
        ShowVisible(hintsB_[static_cast<std::size_t>(i)], i == form.DisplayHintIndex);
    }
    const int shown = PreviewsShown(form.Row(ListId::Combo9));
    for (int i = 0; i < 3; ++i)
        ShowVisible(previews_[static_cast<std::size_t>(i)], i < shown);
    // The buttons bound in the Build methods are shown through controls_.
    controls_.ShowForm(form);
}

} // namespace qrt::ui
