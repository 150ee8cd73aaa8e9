/*
 * Positions each child from an entry holding its item, a design rectangle already at the layout's
 * scale, its anchors and a placement rule. Place, PlaceAlongBottom and PlaceAutoSized scale their
 * input through ToScale and append through Add, while addItem keeps a generic item where it
 * already stands. setGeometry, run by Qt whenever the layout is resized, recomputes every widget's
 * rectangle from its rule against the parent's current size. The layout owns its items and deletes
 * them on destruction; takeAt hands an item back to the caller.
 */
#include "ui/AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>
#include <cmath>

namespace velvarin::ui {

// Example: design (10,20,100,30) in a 400x300 parent that becomes 500x300 gives dw=100; anchored
// left and right the width becomes 200, anchored right only x becomes 110, otherwise nothing
// changes.
QRect AnchoredRect(const QRect& design, Anchors anchors, QSize designParent, QSize parent) {
    const int dw = parent.width() - designParent.width();
    const int dh = parent.height() - designParent.height();
    int x = design.x(), y = design.y(), w = design.width(), h = design.height();
    if (anchors.testFlag(Qt::RightEdge)) {
        if (anchors.testFlag(Qt::LeftEdge)) {
            w += dw;
        } else {
            x += dw;
        }
    }
    if (anchors.testFlag(Qt::BottomEdge)) {
        if (anchors.testFlag(Qt::TopEdge)) {
            h += dh;
        } else {
            y += dh;
        }
    }
    // A parent smaller than its design can drive w or h negative; they are clamped to zero.
    return QRect(x, y, std::max(0, w), std::max(0, h));
}

AnchorLayout::AnchorLayout(QWidget* parent, QSize designSize, qreal scale)
    : QLayout(parent), scale_(scale), designSize_(ToScale(QRect(QPoint(), designSize)).size()) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // No minimum or maximum size is forced on the parent.
    setSizeConstraint(QLayout::SetNoConstraint);
}

AnchorLayout::~AnchorLayout() {
    for (const Entry& entry : entries_) delete entry.item;
}

// Example at scale 1.25: a left edge of 10 with width 3 gives edges lround(12.5)=13 and
// lround(16.25)=16, so the rectangle spans 13..15 and a neighbour starting at design x 13 starts
// exactly at 16.
QRect AnchorLayout::ToScale(const QRect& design) const {
    // Edges, not sizes, are rounded, so that neighbours stay neighbours.
    const auto at = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    return QRect(QPoint(at(design.left()), at(design.top())),
                 QPoint(at(design.left() + design.width()) - 1, at(design.top() + design.height()) - 1));
}

void AnchorLayout::Place(QWidget* widget, const QRect& design, Anchors anchors) {
    Add(widget, ToScale(design), anchors, Rule::Anchored);
}

// Only the scaled height of the design rectangle is used later; setGeometry recomputes its
// position and width from the parent.
void AnchorLayout::PlaceAlongBottom(QWidget* widget, int height) {
    const int scaled = ToScale(QRect(0, 0, 1, height)).height();
    Add(widget, QRect(0, designSize_.height() - scaled, designSize_.width(), scaled), {}, Rule::AlongBottom);
}

void AnchorLayout::PlaceAutoSized(QWidget* widget, QPoint designTopLeft) {
    // The size is left empty because setGeometry takes it from the widget's sizeHint at every
    // pass.
    Add(widget, QRect(ToScale(QRect(designTopLeft, QSize(1, 1))).topLeft(), QSize()), kLeftTop, Rule::AutoSized);
}

void AnchorLayout::Add(QWidget* widget, const QRect& design, Anchors anchors, Rule rule) {
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), design, anchors, rule});
    invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item) {
    // Items added the generic way stay where they were put.
    const QRect design = item->widget() ? item->widget()->geometry() : item->geometry();
    entries_.append({item, design, kLeftTop, Rule::Anchored});
    invalidate();
}

int AnchorLayout::count() const { return static_cast<int>(entries_.size()); }

QLayoutItem* AnchorLayout::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

// Removing the entry means the destructor will not delete this item; the caller now owns it.
QLayoutItem* AnchorLayout::takeAt(int index) {
    if (index < 0 || index >= entries_.size()) return nullptr;
    QLayoutItem* item = entries_[index].item;
    entries_.removeAt(index);
    invalidate();
    return item;
}

QSize AnchorLayout::sizeHint() const { return designSize_; }

QSize AnchorLayout::minimumSize() const { return QSize(0, 0); }

void AnchorLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // Positions count from the parent's top-left corner, as the design gives
    // them, also in a group box whose contents rectangle leaves room for its
    // title.
    const QSize parent = parentWidget() ? parentWidget()->size() : rect.size();
    for (const Entry& entry : entries_) {
        QWidget* widget = entry.item->widget();
        // Items without a widget, such as spacers, are not positioned.
        if (!widget) continue;
        switch (entry.rule) {
            case Rule::Anchored:
                widget->setGeometry(AnchoredRect(entry.design, entry.anchors, designSize_, parent));
                break;
            case Rule::AlongBottom:
                widget->setGeometry(0, parent.height() - entry.design.height(), parent.width(),
                                    entry.design.height());
                break;
            case Rule::AutoSized:
                widget->setGeometry(QRect(entry.design.topLeft(), widget->sizeHint()));
                break;
        }
    }
}

}  // namespace velvarin::ui
