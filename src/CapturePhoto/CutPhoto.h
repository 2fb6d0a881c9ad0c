#pragma once

#include <QImage>
#include <QWidget>

namespace Ambrel {

/// A photo on which the user marks, by dragging, the part to keep. GUI thread only.
class CCutPhoto : public QWidget
{
    Q_OBJECT
public:
    /// The largest part, in bytes as JPEG.
    static constexpr int kMaxCutBytes = 150 * 1024;

    explicit CCutPhoto(QWidget* parent = nullptr);

    /// Places the photo anew and forgets the marked part.
    void SetSrcPhoto(const QImage& photo);
    /// The marked part of the photo; null without a photo.
    QImage GetCutPhoto() const;
    /// Whether the marked part may be used; tells the user why not.
    bool CheckCutArea();
    static int GetPhotoDataSize(const QImage& image);
    /// Centres a photo smaller than the widget; a larger one starts at the top left corner.
    void CalcPhotoRect();

    QRect PhotoRect() const { return m_photoRect; }
    QRect Selection() const { return m_selection; }

    /// The rectangle with both points as corners, both included, within the photo.
    static QRect SelectionBetween(const QPoint& press, const QPoint& at, const QRect& photo);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_photo;
    QRect m_photoRect{0, 0, 0, 0};
    QPoint m_press{0, 0};
    QRect m_selection{0, 0, 0, 0};
    bool m_dragging = false;
};

} // namespace Ambrel
