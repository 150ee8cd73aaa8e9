/*
 * Paints a five-cell bar in the label's left indent, and QLabel draws the words after it.
 * ShowStrength sets how many cells are lit, their colour and the indent that makes room for the
 * bar. ShowText clears all three, so only the text shows.
 */
#include "ui/StrengthMeter.h"

#include <QPainter>

#include "frontend/StrengthWords.h"
#include "ui/Appearance.h"

namespace velvarin::ui {

namespace {

constexpr int kCells = 5;
// At 96 pixels per inch: each cell's size, the room between cells, and
// between the bar and the words.
constexpr QSize kCell{9, 6};
constexpr int kCellGap = 2;
constexpr int kWordsGap = 6;

// From red to green, one for each verdict, dark enough to tell on the
// window's grey.
constexpr QColor kVerdictColours[kCells] = {
    {192, 0, 0}, {214, 96, 0}, {176, 140, 0}, {96, 150, 0}, {0, 128, 0},
};

// The unscaled width is 5 cells of 9 plus 4 gaps of 2, which is 53 pixels at 96 pixels per inch.
int BarWidth(qreal scale) { return Scaled(kCells * kCell.width() + (kCells - 1) * kCellGap, scale); }

}  // namespace

StrengthMeter::StrengthMeter(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void StrengthMeter::ShowStrength(frontend::Format format, const keys::Strength& strength) {
    // The verdict's value must lie from 0 to 4 to index kVerdictColours, and it lights one cell
    // more than itself: 0 gives one red cell, and 4 gives all five green.
    const int index = static_cast<int>(strength.verdict);
    lit_ = index + 1;
    colour_ = kVerdictColours[index];
    setIndent(BarWidth(LayoutScale()) + Scaled(kWordsGap, LayoutScale()));
    setText(QString::fromStdString(frontend::StrengthSentence(strength)));
    setAccessibleName(QStringLiteral("Fuerza de la clave: ") +
                      QString::fromUtf8(frontend::VerdictWords(strength.verdict)));
    QString description = QString::fromStdString(frontend::KeyStrengthSentence(format, strength));
    // Only the description starts with a capital letter; the shown text keeps the sentence as it
    // is given.
    description[0] = description[0].toUpper();
    setAccessibleDescription(description);
    update();
}

void StrengthMeter::ShowText(const QString& text) {
    lit_ = 0;
    setIndent(0);
    setText(text);
    setAccessibleName(QStringLiteral("Fuerza de la clave"));
    setAccessibleDescription(text);
    update();
}

void StrengthMeter::paintEvent(QPaintEvent* event) {
    if (lit_ > 0) {
        const qreal scale = LayoutScale();
        const QSize cell(Scaled(kCell.width(), scale), Scaled(kCell.height(), scale));
        const int step = Scaled(kCell.width() + kCellGap, scale);
        QPainter painter(this);
        const QColor unlit = palette().color(QPalette::Mid);
        int left = contentsRect().left();
        // Centres the cells vertically: 6-pixel cells in 20 pixels of contents start 7 pixels
        // below the top.
        const int top = contentsRect().top() + (contentsRect().height() - cell.height()) / 2;
        for (int i = 0; i < kCells; ++i, left += step) {
            painter.fillRect(QRect(QPoint(left, top), cell), i < lit_ ? colour_ : unlit);
        }
    }
    // The label's text is drawn after the bar, in the indent left for it.
    QLabel::paintEvent(event);
}

}  // namespace velvarin::ui
