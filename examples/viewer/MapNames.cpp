#include "MapNames.h"

#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/QEmapView.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

namespace viewer {
namespace {

/// A lit pin (under the mouse, or its camera's in the video strip) stands this much taller and lifts its name as
/// much; a name is placed as if both could happen, so that lighting a pin never changes which names show.
constexpr double kLift = 4;
/// Room kept between a name and what lies next to it, so that two names never touch.
constexpr double kGap = 2;
constexpr char kWatched[] = "viewerMapNameWatched";

QGraphicsTextItem* LabelOf(const QGraphicsItem& pin)
{
    for (QGraphicsItem* child : pin.childItems())
        if (auto* label = qgraphicsitem_cast<QGraphicsTextItem*>(child))
            return label;
    return nullptr;
}

} // namespace

std::vector<bool> MapNames::Readable(const std::vector<Place>& places, const QRectF& shown)
{
    std::vector<bool> drawn(places.size(), false);
    for (size_t index = 0; index < places.size(); ++index) {
        const QRectF& label = places[index].label;
        if (label.isEmpty() || !shown.contains(label))
            continue;
        bool clear = true;
        for (size_t other = 0; other < places.size() && clear; ++other) {
            if (other == index)
                continue;
            clear = !label.intersects(places[other].pin) && !(drawn[other] && label.intersects(places[other].label));
        }
        drawn[index] = clear;
    }
    return drawn;
}

void MapNames::InEveryCell()
{
    Ambrel::EmapCellView::SetFactory([](QWidget* parent) {
        auto* map = new Ambrel::QEmapView(parent);
        new MapNames(*map);
        return map;
    });
}

MapNames::MapNames(Ambrel::QEmapView& map)
    : QObject(&map)
    , m_map(map)
    , m_again(new QTimer(this))
{
    m_again->setSingleShot(true);
    m_again->setInterval(0);
    connect(m_again, &QTimer::timeout, this, &MapNames::Choose);

    QGraphicsView& view = *map.realView();
    view.viewport()->installEventFilter(this);
    // Zooming and panning move the scroll bars, hidden as they are; a new map gives the scene a new size.
    for (QScrollBar* bar : {view.horizontalScrollBar(), view.verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &MapNames::Later);
        connect(bar, &QScrollBar::rangeChanged, this, &MapNames::Later);
    }
    connect(view.scene(), &QGraphicsScene::sceneRectChanged, this, &MapNames::Later);
    // A device that comes back names its points anew, whatever they were showing.
    connect(&map, &Ambrel::QEmapView::sgnDeviceStatusChanged, this, &MapNames::Later);
    Later();
}

bool MapNames::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Wheel:
    case QEvent::MouseButtonRelease:
        Later();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MapNames::Later()
{
    m_again->start();
}

void MapNames::Watch(QGraphicsTextItem& label)
{
    if (label.property(kWatched).toBool())
        return;
    label.setProperty(kWatched, true);
    connect(label.document(), &QTextDocument::contentsChanged, this, &MapNames::Later);
    connect(&label, &QGraphicsObject::visibleChanged, this, &MapNames::Later);
}

void MapNames::Choose()
{
    QGraphicsView& view = *m_map.realView();
    const QTransform toView = view.viewportTransform();
    std::vector<Place> places;
    std::vector<Ambrel::PointItem*> pins;
    std::vector<QGraphicsTextItem*> labels;
    for (const Ambrel::graphicsItems* point : m_map.realView()->points()) {
        Ambrel::PointItem* pin = point->pin();
        if (!pin)
            continue;
        Place place{pin->deviceTransform(toView).mapRect(pin->boundingRect()), {}};
        QGraphicsTextItem* label = LabelOf(*pin);
        if (label) {
            Watch(*label);
            // The map hides the label of a point without a name.
            if (label->isVisible()) {
                QRectF box = label->deviceTransform(toView).mapRect(label->boundingRect());
                if (pin->light())
                    box.translate(0, kLift);
                place.label = box.adjusted(-kGap, -kLift - kGap, kGap, kGap);
            }
        }
        places.push_back(place);
        pins.push_back(pin);
        labels.push_back(label);
    }
    const std::vector<bool> drawn = Readable(places, QRectF(view.viewport()->rect()));
    // Transparent rather than hidden: the map shows a label each time it names the point or lights its pin. A name
    // left out still shows when the mouse rests on its pin.
    for (size_t index = 0; index < labels.size(); ++index) {
        if (!labels[index])
            continue;
        labels[index]->setOpacity(drawn[index] ? 1.0 : 0.0);
        const bool named = !places[index].label.isEmpty();
        pins[index]->setToolTip(named && !drawn[index] ? labels[index]->toPlainText() : QString());
    }
}

} // namespace viewer
