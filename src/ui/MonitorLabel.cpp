/*
 * Draws each text once into a cached pixmap, which labels then copy on every repaint. InkRect
 * measures the glyphs' tight box around the origin on the baseline; Get keys the cache on text,
 * font, colour and pixel ratio, renders a pixmap of the ink's size and stores it with its offset.
 * A MonitorLabel places that origin by its alignment, paints the picture there, and on a change of
 * text or colour repaints only the old and new ink boxes.
 */
#include "ui/MonitorLabel.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace qrt::ui {

namespace {
// An empty text is blank too: all_of holds on an empty range.
bool Blank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}
} // namespace

QRect GlyphCache::InkRect(const QString& text, const QFont& font) {
    if (Blank(text))
        return {};
    // Antialiasing and hinting reach a little past the outlines' box.
    const int margin = std::max(2, font.pixelSize() / 64);
    return QFontMetrics(font).tightBoundingRect(text).adjusted(-margin, -margin, margin, margin);
}

GlyphCache::Picture GlyphCache::Get(const QString& text, const QFont& font, const QColor& colour,
                                    qreal pixelRatio) {
    // The 0x1f separators keep different splits of text and font key from forming the same key.
    const QString key = text + QChar(0x1f) + font.key() + QChar(0x1f) + QString::number(colour.rgba()) +
                        QChar(0x1f) + QString::number(pixelRatio);
    if (const Picture* cached = cache_.object(key))
        return *cached;
    const QRect ink = InkRect(text, font);
    if (ink.isEmpty())
        return {};
    // Sized in device pixels so the glyphs stay sharp; the painter then works in logical pixels.
    QPixmap image(ink.size() * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(colour);
        // Shifting by the ink's top left puts that corner at the pixmap's origin; ink.top is
        // negative above the baseline.
        p.drawText(QPoint(-ink.left(), -ink.top()), text);
    }
    Picture picture{image, ink.topLeft()};
    // Four bytes a pixel, plus one so no picture costs nothing: 100 by 50 pixels cost 20
    // kilobytes.
    const qsizetype kilobytes = static_cast<qsizetype>(image.width()) * image.height() * 4 / 1024 + 1;
    // The cache owns this copy and may drop it whenever the size bound is exceeded; the caller
    // gets its own copy either way.
    cache_.insert(key, new Picture(picture), kilobytes);
    return picture;
}

MonitorLabel::MonitorLabel(GlyphCache& cache, QWidget* parent) : QWidget(parent), cache_(cache) {
    // Mouse events pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPoint MonitorLabel::Origin() const {
    // Like the designed labels: the text hangs from the top edge.
    const QFontMetrics metrics(font());
    int x = 0;
    if (align_ & Qt::AlignHCenter)
        x = (width() - metrics.horizontalAdvance(text_)) / 2;
    else if (align_ & Qt::AlignRight)
        x = width() - metrics.horizontalAdvance(text_);
    // The baseline lies one ascent below the top edge; centring uses the advance width, not the
    // ink.
    return {x, metrics.ascent()};
}

QRect MonitorLabel::InkInLabel() const {
    const QRect ink = GlyphCache::InkRect(text_, font());
    return ink.isEmpty() ? QRect() : ink.translated(Origin());
}

int MonitorLabel::TextWidth() const {
    return QFontMetrics(font()).horizontalAdvance(text_);
}

void MonitorLabel::SetText(const QString& text) {
    if (text == text_)
        return;
    const QRect before = InkInLabel();
    text_ = text;
    // The union covers the old glyphs to erase and the new ones to draw.
    update(before.united(InkInLabel()));
}

void MonitorLabel::SetColour(const QColor& colour) {
    if (colour == colour_)
        return;
    colour_ = colour;
    update(InkInLabel());
}

void MonitorLabel::SetAlignment(Qt::Alignment align) {
    if (align == align_)
        return;
    align_ = align;
    // Alignment moves the whole text, so the full label repaints.
    update();
}

void MonitorLabel::paintEvent(QPaintEvent*) {
    if (Blank(text_))
        return;
    const GlyphCache::Picture picture = cache_.Get(text_, font(), colour_, devicePixelRatioF());
    // Get returns a null pixmap, and caches nothing, for a text without ink.
    if (picture.Image.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(Origin() + picture.Offset, picture.Image);
}

void MonitorLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font changes both the ink box and the origin.
    if (event->type() == QEvent::FontChange)
        update();
}

void MonitorLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width moves the origin of centred and right-aligned text.
    update();
}

} // namespace qrt::ui
