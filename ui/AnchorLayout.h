// Places child widgets at fixed design positions and keeps, when their parent
// is resized, their distances to the parent's sides named by their anchors.
//
// Distances are measured against the parent's design size: a control anchored
// left and right stretches by the parent's width change, one anchored right
// only moves by it, and the same for top and bottom. The layout sets no
// minimum size, so a parent made smaller than its design size shrinks its
// stretching children down to nothing and lets the others overlap.
#pragma once

#include <QLayout>
#include <QRect>
#include <QSize>
#include <QVector>

namespace velvarin::ui {

using Anchors = Qt::Edges;

inline constexpr Anchors kLeftTop = Qt::LeftEdge | Qt::TopEdge;

// Where a control designed at `design` inside a parent of `designParent`
// stands when the parent has become `parent`.
QRect AnchoredRect(const QRect& design, Anchors anchors, QSize designParent, QSize parent);

class AnchorLayout final : public QLayout {
public:
    // `parent` gets this layout; `designSize` is its size in the layout.
    // Design places and sizes are multiplied by `scale` (LayoutScale) as
    // they are added; every edge lands on a whole pixel.
    AnchorLayout(QWidget* parent, QSize designSize, qreal scale = 1.0);
    ~AnchorLayout() override;

    // Adds a child at its design place with its anchors.
    void Place(QWidget* widget, const QRect& design, Anchors anchors);
    // Adds a child that takes the parent's whole width along its bottom edge.
    void PlaceAlongBottom(QWidget* widget, int height);
    // Adds a child at its design position that keeps the size of its content
    // (a label that sizes itself to its text).
    void PlaceAutoSized(QWidget* widget, QPoint designTopLeft);

    QSize DesignSize() const { return designSize_; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    enum class Rule { Anchored, AlongBottom, AutoSized };
    struct Entry {
        QLayoutItem* item;
        QRect design;
        Anchors anchors;
        Rule rule;
    };
    void Add(QWidget* widget, const QRect& design, Anchors anchors, Rule rule);

    QRect ToScale(const QRect& design) const;

    qreal scale_;
    QSize designSize_;  // at the layout's scale
    QVector<Entry> entries_;
};

}  // namespace velvarin::ui
