#include "CustomGraphicsView/CustomDataView.h"

#include "UICommonMdl/CommonFun.h"

CustomDataScene::CustomDataScene(QObject* parent)
    : QGraphicsScene(parent)
{}

CustomDataScene::~CustomDataScene() = default;

void CustomDataScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
}

void CustomDataScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void CustomDataScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
}

// No item is ever designated for removal from a menu.
void CustomDataScene::OnMenuClicked() {}

CustomDataView::CustomDataView(QWidget* parent)
    : QGraphicsView(parent)
{}

CustomDataView::~CustomDataView() = default;

void CustomDataView::InitScene()
{
    auto* scene = new CustomDataScene(this);
    // The cards move and the rectangle grows with every addition; an index would be rebuilt each time.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(scene);
    connect(scene, &QGraphicsScene::sceneRectChanged, this, &CustomDataView::OnSceneRectChanged);
    UICommonMdl::CommonFun::SetStyleSheet(this, "CustomGraphicsView", QString(), "Ambrel");
}

void CustomDataView::OnSceneRectChanged(QRectF) {}

void CustomDataView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
}
