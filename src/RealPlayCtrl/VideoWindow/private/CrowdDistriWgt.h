#pragma once

#include <QImage>
#include <QLabel>

/// A crowd-density image over the bottom-right third of a cell's video surface, or, after a double click, over all
/// of it. It is the surface's sibling and not a window, which could be translucent only under a compositor.
class CCrowdDistriWgt : public QLabel
{
    Q_OBJECT

public:
    CCrowdDistriWgt(const QWidget& surface, QWidget* parent);

    void SetShow(bool show);
    void SetImage(const QImage& image);
    /// Comes to the front and follows the surface.
    void Refresh();
    quint64 GetHWND() const { return winId(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class State
    {
        Normal,
        Hovered,
        Enlarged
    };

    QRect CalcRect() const;
    void UpdateView();
    void SetHovered(bool hovered);

    const QWidget& m_surface;
    QImage m_image;
    State m_nState = State::Normal;
};
