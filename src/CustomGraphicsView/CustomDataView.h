#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVariant>

/// The scene of the card grid; mouse events reach the cards unchanged.
class CustomDataScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit CustomDataScene(QObject* parent);
    ~CustomDataScene() override;

signals:
    void SignalMouseDoubleClick(QVariant info);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private slots:
    void OnMenuClicked();
};

/// The graphics view of the card grid.
class CustomDataView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit CustomDataView(QWidget* parent);
    ~CustomDataView() override;

    /// Makes its scene; once.
    void InitScene();

protected slots:
    void OnSceneRectChanged(QRectF rect);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
