#pragma once
// The labels of the audience window. Their type is huge (up to 550 pixels on a beamer), and drawing
// glyphs that size from their outlines costs a quarter of a millisecond each time, ten times a second.
// So each text is drawn once into a picture kept in a cache that the window owns, and a repaint
// copies the picture. A changed text repaints only where the old and the new glyphs stand.
//
// Like the designed labels they have no background: the black box behind them shows through. Text is
// drawn as given, never read as markup.

#include <QCache>
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace qrt::ui {

// Pictures of texts, by text, font, colour and pixel ratio. Bounded in size; the oldest go first.
class GlyphCache {
public:
    struct Picture {
        QPixmap Image;
        QPoint Offset; // of the picture's top left from the text's origin on the baseline
    };
    explicit GlyphCache(int maxKilobytes = 32 * 1024) : cache_(maxKilobytes) {}
    Picture Get(const QString& text, const QFont& font, const QColor& colour, qreal pixelRatio);
    // Where the glyphs of the text stand around its origin on the baseline.
    static QRect InkRect(const QString& text, const QFont& font);

private:
    QCache<QString, Picture> cache_;
};

class MonitorLabel final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text)
public:
    MonitorLabel(GlyphCache& cache, QWidget* parent);

    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    const QColor& Colour() const { return colour_; }
    void SetColour(const QColor& colour);
    Qt::Alignment Alignment() const { return align_; }
    void SetAlignment(Qt::Alignment align);
    // The width of the text at the label's font.
    int TextWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the text's glyphs stand within the label, empty for a blank text.
    QRect InkInLabel() const;
    QPoint Origin() const;

    GlyphCache& cache_;
    QString text_;
    QColor colour_;
    Qt::Alignment align_ = Qt::AlignTop | Qt::AlignLeft;
};

} // namespace qrt::ui
