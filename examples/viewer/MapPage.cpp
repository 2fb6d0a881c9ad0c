#include "MapPage.h"
#include "Cameras.h"

#include "Common/ChannelId.h"
#include "Common/GlobalDataCenter.h"
#include "Emap/EmapPoint.h"
#include "Emap/QEmapView.h"
#include "Emap/QtEmapEditDLG.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/Rights.h"
#include "host/devices/DeviceManager.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

#include <algorithm>

namespace viewer {
namespace {

constexpr char kDocument[] = "ViewerMap.xml";
constexpr char kPicture[] = "ViewerMap.png";
const QSize kPlan(1600, 1000);
constexpr int kColumns = 4;
constexpr int kWall = 8;
// The corridor along the middle of the plan, between the two rows of rooms.
constexpr int kCorridorTop = 430;
constexpr int kCorridorBottom = 570;
// Where the cameras of the upper and lower rooms hang, on the corridor side.
constexpr double kUpperFront = 380;
constexpr double kLowerFront = 620;
// With up to four cameras in a room they stand in two rows, with more in four.
constexpr int kMostTwoRowPlaces = 4;
constexpr double kTwoRowStep = 140;
constexpr double kFourRowStep = 70;

/// What a camera sees on the plan: an angle in degrees, centred on the way it looks, and a distance in pixels.
struct Sector
{
    int span;
    int length;
};
constexpr Sector kOwnRoomSector{90, 260};
constexpr Sector kSharedRoomSector{60, 180};

/// Rooms of a floor: a corridor along the middle and rooms above and below it.
QImage DrawPlan()
{
    QImage plan(kPlan, QImage::Format_RGB32);
    plan.fill(QColor(236, 232, 222));
    QPainter painter(&plan);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, kCorridorTop, kPlan.width(), kCorridorBottom - kCorridorTop), QColor(214, 208, 196));
    painter.setPen(QPen(QColor(70, 74, 82), kWall));
    painter.drawRect(QRect(kWall / 2, kWall / 2, kPlan.width() - kWall, kPlan.height() - kWall));
    painter.drawLine(0, kCorridorTop, kPlan.width(), kCorridorTop);
    painter.drawLine(0, kCorridorBottom, kPlan.width(), kCorridorBottom);
    for (int column = 1; column < kColumns; ++column) {
        const int x = column * kPlan.width() / kColumns;
        painter.drawLine(x, 0, x, kCorridorTop);
        painter.drawLine(x, kCorridorBottom, x, kPlan.height());
    }
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    painter.setPen(QColor(120, 116, 108));
    // The lower rooms' names go at their far wall: the cameras hang at the corridor side.
    constexpr int kTitleHeight = 40;
    constexpr int kTitleMargin = 20;
    const int titleTop[] = {kTitleMargin, kPlan.height() - kTitleMargin - kTitleHeight};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < kColumns; ++column)
            painter.drawText(
                QRect(column * kPlan.width() / kColumns, titleTop[row], kPlan.width() / kColumns, kTitleHeight),
                Qt::AlignCenter, QStringLiteral("Room %1").arg(row * kColumns + column + 1));
    return plan;
}

} // namespace

QPointF MapPage::PlaceOf(int camera, int cameraCount)
{
    // Cameras hang in the rooms, looking into them: the first eight one to a room at the corridor side, in its
    // middle; more share the rooms. Those of a room stand apart across it and in rows from the corridor to the far
    // wall, each row a name's height from the next, so that no two names meet where the plan is drawn small.
    const int rooms = 2 * kColumns;
    const int perRoom = std::max(1, (cameraCount + rooms - 1) / rooms);
    const int room = camera % rooms;
    const int place = camera / rooms;
    const int rows = perRoom == 1 ? 1 : perRoom <= kMostTwoRowPlaces ? 2 : 4;
    const double rowStep = rows == 2 ? kTwoRowStep : kFourRowStep;
    const double roomWidth = double(kPlan.width()) / kColumns;
    const bool upper = room % 2 == 0;
    const double x = (room / 2) * roomWidth + (place + 0.5) * roomWidth / perRoom;
    const double fromCorridor = (place % rows) * rowStep;
    return {x, upper ? kUpperFront - fromCorridor : kLowerFront + fromCorridor};
}

QPointF MapPage::PlaceOfDoor(int door)
{
    // In the corridor where the walls between the rooms meet it, the middle ones first, left to right: as far as can
    // be from the cameras, which hang in the rooms' middles, so that no names cover one another where the plan is
    // drawn small, as in a live cell.
    const int walls = kColumns - 1;
    const int wall = (door + 1) % walls + 1;
    const double x = double(wall) * kPlan.width() / kColumns;
    const double y = (kCorridorTop + kCorridorBottom) / 2.0 - 40.0 * (door / walls);
    return {x, y};
}

MapPage::MapPage(host::DeviceManager& devices, const QStringList& cameraIds, const std::vector<Door>& doors,
                 QWidget* parent)
    : QWidget(parent)
    , m_area(new QWidget(this))
    , m_strip(new QToolButton(this))
    , m_wall(new QToolButton(this))
    , m_edit(new QToolButton(this))
{
    setObjectName("MapPage");
    Generate(devices, cameraIds, doors);
    auto* bar = new QHBoxLayout;
    m_strip->setText(tr("Video strip"));
    m_strip->setCheckable(true);
    m_wall->setText(tr("TV wall"));
    m_edit->setText(tr("Edit map"));
    bar->addWidget(m_strip);
    bar->addWidget(m_wall);
    bar->addWidget(m_edit);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_area, 1);

    m_view = new Ambrel::QEmapView(m_area);
    m_view->loadMap(kMapId);
    connect(m_strip, &QToolButton::toggled, m_view, [this](bool open) {
        if (open)
            m_view->onOpenTaskView();
        else
            m_view->onCloseTaskView();
    });
    connect(m_wall, &QToolButton::clicked, m_view, &Ambrel::QEmapView::onOpenTvWall);
    connect(m_edit, &QToolButton::clicked, this, &MapPage::Edit);
}

MapPage::~MapPage() = default;

void MapPage::OfferEditor(bool offer)
{
    m_edit->setVisible(offer);
}

bool MapPage::OffersEditor() const
{
    return !m_edit->isHidden();
}

void MapPage::Generate(host::DeviceManager& devices, const QStringList& cameraIds, const std::vector<Door>& doors)
{
    const QString folder = QString::fromStdString(Common::DataCenter().GetUserConfDirPath()) + "EmapImage/";
    QDir().mkpath(folder);
    if (!DrawPlan().save(folder + kPicture))
        KALP_LOG(Warning, "The viewer's map picture cannot be written to %s", qUtf8Printable(folder));

    QSaveFile document(folder + kDocument);
    if (!document.open(QIODevice::WriteOnly)) {
        KALP_LOG(Warning, "The viewer's map cannot be written to %s", qUtf8Printable(folder));
        return;
    }
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement("EMAP");
    writer.writeAttribute("background", kPicture);
    writer.writeAttribute("opacity", "45");
    // Each camera has its place among all of the site's, so that it lies where it does whoever looks; only those that
    // whoever is logged in may watch are points.
    const QStringList watched = PermittedCameras(cameraIds, ChannelRight::Live);
    for (int index = 0; index < cameraIds.size(); ++index) {
        if (!watched.contains(cameraIds[index]))
            continue;
        const QPointF at = PlaceOf(index, cameraIds.size());
        const bool upper = at.y() < kPlan.height() / 2.0;
        writer.writeStartElement("Channel");
        writer.writeAttribute("type", "0");
        writer.writeAttribute("dev", Ambrel::ChannelId::DeviceText(cameraIds[index]).toString());
        writer.writeAttribute("channel", Ambrel::ChannelId::ChannelText(cameraIds[index]).toString());
        writer.writeAttribute("chtype", "1");
        writer.writeAttribute("x", QString::number(at.x(), 'f', 2));
        writer.writeAttribute("y", QString::number(at.y(), 'f', 2));
        // Cameras that share a room look narrower and less far, so that each one's view stays in its room.
        const Sector sector = cameraIds.size() > 2 * kColumns ? kSharedRoomSector : kOwnRoomSector;
        writer.writeAttribute("start", QString::number(upper ? 90 - sector.span / 2 : 270 - sector.span / 2));
        writer.writeAttribute("span", QString::number(sector.span));
        writer.writeAttribute("len", QString::number(sector.length));
        writer.writeEndElement();
    }
    for (int index = 0; index < int(doors.size()); ++index) {
        const QPointF at = PlaceOfDoor(index);
        writer.writeStartElement("Channel");
        writer.writeAttribute("type", QString::number(Ambrel::PointType::Door));
        writer.writeAttribute("dev", QString::number(doors[index].first));
        writer.writeAttribute("channel", QString::number(doors[index].second));
        writer.writeAttribute("chtype", QString::number(UnitType::Door));
        writer.writeAttribute("x", QString::number(at.x(), 'f', 2));
        writer.writeAttribute("y", QString::number(at.y(), 'f', 2));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    if (!document.commit())
        KALP_LOG(Warning, "The viewer's map cannot be written to %s", qUtf8Printable(folder));

    ULVOLogic::EmapInfo map;
    devices.GetEmapInfo(kMapId, map);
    map.id = kMapId;
    map.name = "Floor plan";
    map.parentId = ULVOLogic::EmapInfo::kNoParent;
    map.mapFile = kDocument;
    map.imageFile = kPicture;
    devices.AddEmap(map);
}

void MapPage::Edit()
{
    auto* editor = new Ambrel::QtEmapEditDLG(m_view->getMapId(), m_area);
    connect(editor, &Ambrel::QtEmapEditDLG::SignalControlSliceBarShowHide, m_view,
            [this] { m_view->loadMap(m_view->getMapId()); });
    editor->show();
    editor->raise();
}

} // namespace viewer
