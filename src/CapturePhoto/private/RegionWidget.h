#pragma once

#include "CapturePhoto/private/RegionGeometry.h"

#include <QPixmap>
#include <QSoundEffect>
#include <QWidget>

#include <array>

namespace Ambrel {

/// One face box over a picture widget, its parent: a green head outline with a hint, which the user may move and
/// resize with the mouse while it is editable. GUI thread only.
class RegionWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kPromptFile[] = "fillthefacebox.wav";

    /// Plays the prompt.
    explicit RegionWidget(QWidget* parent);

    /// Edges from a rectangle, truncated.
    void SetRect(double x, double y, double w, double h);
    void SetMargins(int left, int top, int right, int bottom);
    void SetMaxSize(double w, double h);
    void SetMinSize(double w, double h);
    void SetEditable(bool editable) { m_editable = editable; }
    void GetPos(double& x, double& y, double& w, double& h) const;
    void PlayTipSound();
    /// Shapes the box from the head outline.
    void DrawFaceFrame();
    RegionGeometry::Zone GetHitZone(QPoint point) const;

signals:
    void doubleClicked(QWidget* box);
    void singleClicked(QWidget* box);
    void changedFram(QWidget* box);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint InParent(const QPoint& local) const;

    /// The zone of the drag under way; none between drags.
    std::array<bool, 9> m_dragging{};
    RegionGeometry::Edges m_edges;
    RegionGeometry::Edges m_bounds;
    bool m_changed = false;
    bool m_refused = false;
    QPoint m_press;
    QPoint m_pressTopLeft;
    RegionGeometry::Limits m_limits;
    QPixmap m_head;
    QSoundEffect m_prompt;
    bool m_editable = true;
};

} // namespace Ambrel
