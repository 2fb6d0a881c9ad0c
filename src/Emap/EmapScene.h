#pragma once

#include "Common/Export.h"

#include <QGraphicsScene>
#include <QPixmap>
#include <QScrollArea>

class QHBoxLayout;

namespace Ambrel {

/// The scene of one map: its picture is the background and its rectangle the picture's size, so one scene unit is
/// one picture pixel. GUI thread only.
class EMapScene : public QGraphicsScene
{
public:
    explicit EMapScene(QObject* parent = nullptr);

    /// Deletes every item, so callers drop their lists of points and markers first.
    void setBackground(const QPixmap& picture);
    const QPixmap& background() const { return m_background; }

protected:
    /// Fills and draws only the exposed part.
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QPixmap m_background;
};

/// The mini map ("eagle eye") of the editor: the whole picture with the part shown marked; a click or a drag asks
/// to show another part. GUI thread only.
class miniMapWidget : public QWidget
{
    Q_OBJECT

public:
    explicit miniMapWidget(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap);
    /// In picture pixels; the same rectangle again changes nothing.
    void setViewRect(const QRect& rect);
    const QRect& viewRect() const { return m_viewRect; }
    /// Where the picture is drawn in the widget.
    QRect drawnArea() const;

signals:
    void gotoPoint(QPoint point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose(QMouseEvent* event);

    QRect m_viewRect;
    QPixmap m_picture;
    QPixmap m_scaled; ///< The picture at its drawn size, made once per picture and size.
};

/// One clickable thumbnail of an ancestor map in the editor's strip. GUI thread only.
class AMBREL_EXPORT ShowParentEmapWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ShowParentEmapWidget(QWidget* parent = nullptr);

    void setMapId(qint64 mapId) { m_mapId = mapId; }
    qint64 getMapId() const { return m_mapId; }
    void setPixmap(const QPixmap& pixmap);

signals:
    /// A press on the thumbnail was released, wherever.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pressed = false;
    bool m_hovered = false;
    QPixmap m_picture;
    qint64 m_mapId = 0;
};

/// One entry of the ancestor strip.
struct ParentEmapInfo
{
    qint64 mapId = 0;
    QString picturePath;
};

/// The editor's strip of ancestor-map thumbnails, the top-level map first. GUI thread only.
class listParentEmap : public QScrollArea
{
    Q_OBJECT

public:
    explicit listParentEmap(QWidget* parent = nullptr);

    /// Replaces the thumbnails; the old ones go once the current event is handled, as one of them may be its sender.
    void setParentMaps(const QList<ParentEmapInfo>& entries);
    /// Sizes the thumbnails and puts the strip at the bottom left of `area`, in the parent's coordinates.
    void adjustGeometry(const QRect& area);
    const QList<ShowParentEmapWidget*>& thumbnails() const { return m_thumbnails; }

signals:
    void gotoParent(qlonglong mapId);

private slots:
    void onWidgetClicked();

private:
    QList<ShowParentEmapWidget*> m_thumbnails;
    QWidget* m_contents;
    QHBoxLayout* m_layout;
};

} // namespace Ambrel
