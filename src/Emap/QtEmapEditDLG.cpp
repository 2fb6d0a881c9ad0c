/*
 * Edits one map and writes it back to its document. LoadMap reads the record and hands the
 * document to loadXML, which fills the editing view; save goes the other way through saveXML. An
 * area added by the user is a marker without a map until save asks the store to create one: save
 * then waits in a nested event loop while the answers come in through ResponseEvent and
 * onSignalMissionFinished, which link the markers. Only after that is the document written, since
 * it refers to sub-maps by id. m_pending and m_creationFailed carry the state of that wait, and
 * m_loadedAreas records which sub-maps a save may delete.
 */
#include "Emap/QtEmapEditDLG.h"

#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "Emap/AddNewMapDLG.h"
#include "Emap/EmapEditView.h"
#include "Emap/EmapMarker.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapScene.h"
#include "Emap/QDeviceToEmapInfoManager.h"
#include "Emap/private/MapDocument.h"
#include "Emap/private/MapFolder.h"
#include "Emap/private/MarkerEntry.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "ULVOComponent/GroupTreeCtrl.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOModel/ACSGroupTreeModel.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "VeskGUI/VeskSkin.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/MyWait.h"
#include "Widgets/PixmapButtonEx.h"
#include "kalp/Log.h"

#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace Ambrel {
namespace {

using namespace ULVOLogic;

constexpr int kNewMapKind = 1;
constexpr int kNewMapLevel = 1;
// The slider runs against the opacity: 30 stands for items drawn at 70 percent.
constexpr int kInitialSlider = 30;
constexpr int kMaxPercent = 100;
constexpr int kAlarmHostType = DeviceType::AlarmHost;

/// The alarm-host models whose devices the map does not offer: their zones are reached through the host itself.
const std::set<std::string> kAlarmHostModels = {"AH-8", "AH-16", "AH-32", "AH-64"};

// Read from the module manager at each call, not kept, so a null check sees the present state.
IDeviceManager* Store()
{
    return g_ModuleManager.pDeviceManager;
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// Builds a column of top bar, map view and button row, with the device tree at its right. The
// object names matter beyond this code: style sheets select widgets by them, as the constructor
// does with "QWidget#treeCtrl".
void Ui_QtEmapEditDLG::setupUi(QFrame* frame)
{
    frame->setObjectName("QtEmapEditDLG");
    frame->resize(919, 643);
    frame->setAutoFillBackground(true);
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);

    wgtTop = new QWidget(frame);
    wgtTop->setObjectName("wgtTop");
    wgtTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    wgtTop->setMinimumSize(0, 30);
    // 16777215 is Qt's largest widget size, so only the height is held at 30.
    wgtTop->setMaximumSize(16777215, 30);
    wgtTop->setSizeIncrement(2, 0);
    horizontalLayout_2 = new QHBoxLayout(wgtTop);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    btnBack = new QPushButton(wgtTop);
    btnBack->setObjectName("btnBack");
    btnBack->setFixedSize(100, 24);
    btnBack->setFocusPolicy(Qt::NoFocus);
    // The reversed direction puts the button's icon to the right of its text.
    btnBack->setLayoutDirection(Qt::RightToLeft);
    horizontalLayout_2->addWidget(btnBack);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButton_addMarker = new PixmapButtonEx(wgtTop);
    pushButton_addMarker->setObjectName("pushButton_addMarker");
    pushButton_addMarker->setFixedSize(18, 18);
    pushButton_addMarker->setIconSize(QSize(24, 24));
    horizontalLayout_2->addWidget(pushButton_addMarker);
    horizontalLayout_2->addItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pushButton_editmap = new PixmapButtonEx(wgtTop);
    pushButton_editmap->setObjectName("pushButton_editmap");
    pushButton_editmap->setFixedSize(18, 18);
    pushButton_editmap->setIconSize(QSize(24, 24));
    horizontalLayout_2->addWidget(pushButton_editmap);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    label = new QLabel(wgtTop);
    label->setObjectName("label");
    horizontalLayout_2->addWidget(label);
    horizontalSlider = new VeskGUI::VeskSlider(wgtTop);
    horizontalSlider->setObjectName("horizontalSlider");
    horizontalSlider->setOrientation(Qt::Horizontal);
    horizontalSlider->setFixedWidth(120);
    horizontalSlider->setRange(0, kMaxPercent);
    horizontalSlider->setSingleStep(2);
    // Nothing is connected to the slider yet, so this value does not reach the view; loadXML sets
    // the one that belongs to the map.
    horizontalSlider->setValue(kInitialSlider);
    horizontalLayout_2->addWidget(horizontalSlider);
    verticalLayout->addWidget(wgtTop);

    graphicsView = new EmapEditView(frame);
    graphicsView->setObjectName("graphicsView");
    graphicsView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout->addWidget(graphicsView);

    wgtEmapBottom = new QWidget(frame);
    wgtEmapBottom->setObjectName("wgtEmapBottom");
    wgtEmapBottom->setFixedHeight(40);
    horizontalLayout_5 = new QHBoxLayout(wgtEmapBottom);
    horizontalLayout_5->setObjectName("horizontalLayout_5");
    horizontalLayout_5->setSpacing(6);
    horizontalLayout_5->setContentsMargins(11, 11, 11, 11);
    btnSave = new VeskGUI::VeskPushButton(wgtEmapBottom);
    btnSave->setObjectName("btnSave");
    btnSave->setFixedSize(70, 24);
    horizontalLayout_5->addWidget(btnSave);
    btnCancel = new VeskGUI::VeskSubPushButton(wgtEmapBottom);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setFixedSize(70, 24);
    horizontalLayout_5->addWidget(btnCancel);
    horizontalLayout_5->addItem(new QSpacerItem(554, 19, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(wgtEmapBottom);
    horizontalLayout->addLayout(verticalLayout);

    wgtTree = new QWidget(frame);
    wgtTree->setObjectName("wgtTree");
    wgtTree->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    horizontalLayout_3 = new QHBoxLayout(wgtTree);
    horizontalLayout_3->setObjectName("horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    treeCtrl = new ULVOComponent::GroupTreeCtrl(wgtTree);
    treeCtrl->setObjectName("treeCtrl");
    treeCtrl->setFixedWidth(190);
    horizontalLayout_4 = new QHBoxLayout(treeCtrl);
    horizontalLayout_4->setObjectName("horizontalLayout_4");
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_3->addWidget(treeCtrl);
    horizontalLayout->addWidget(wgtTree);
    // Comes last because it sets texts on widgets created above.
    retranslateUi(frame);
}

void Ui_QtEmapEditDLG::retranslateUi(QFrame* frame)
{
    // This class has no tr of its own, so the translation context is named outright.
    const auto tr = [](const char* text) { return QCoreApplication::translate("QtEmapEditDLG", text); };
    frame->setWindowTitle(tr("QtEmapEditDLG"));
    btnBack->setText(tr("Back"));
    btnBack->setToolTip(tr("Back"));
    pushButton_addMarker->setToolTip(tr("New area"));
    pushButton_editmap->setToolTip(tr("Edit map"));
    label->setText(tr("Opacity"));
    btnSave->setText(tr("Save"));
    btnCancel->setText(tr("Cancel"));
}

// Builds the interface and the tree, loads the map, and only then starts to observe the store. The
// scene must be set on the view before LoadMap, because loadXML works on both.
QtEmapEditDLG::QtEmapEditDLG(qint64 mapId, QWidget* parent)
    : QFrame(parent)
    , m_mapId(mapId)
{
    m_ui.setupUi(this);
    m_ui.graphicsView->setMapId(mapId);
    m_ui.pushButton_addMarker->load(UICommonMdl::CommonFun::GetSkinPath("Ambrel", "RealPlayCtrl/add_area.png"), 4);
    m_ui.pushButton_editmap->load(UICommonMdl::CommonFun::GetSkinPath("Ambrel", "RealPlayCtrl/edit_map.png"), 4);
    const QString treeStyle = VeskGUI::GetSkinVersion().contains("White")
                                  ? "QWidget#treeCtrl{background-color: #FFFFFF;}"
                                  : "QWidget#treeCtrl{background-color: #2B2F33;}";
    m_ui.treeCtrl->SetTreeStyleSheet(treeStyle, treeStyle);

    m_ui.treeCtrl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_ui.treeCtrl->HideNodeEmap(true);
    m_ui.treeCtrl->AddChannelWhiteList(UnitType::AlarmInput);
    m_treeModel = new ULVOModel::ACSGroupTreeModel(Store(), ULVOModel::GroupTreeModel::kFlatGroupTree, this);
    m_treeModel->SetACSTreeModelExpand(g_ModuleManager.pACSTreeModelExpand);
    m_ui.treeCtrl->SetDeviceManager(Store());
    m_ui.treeCtrl->SetModel(m_treeModel);
    // The tree is only a source of devices to drag; nothing can be dropped into it.
    m_ui.treeCtrl->SetDragDropMode(QAbstractItemView::DragOnly);
    // Needs the model in place, as it hides nodes of the tree.
    DealWithAlarmhostTree();

    connect(m_ui.btnBack, &QPushButton::clicked, this, &QtEmapEditDLG::onReturnToView);
    connect(m_ui.btnSave, &QPushButton::clicked, this, &QtEmapEditDLG::onSaveEmap);
    connect(m_ui.btnCancel, &QPushButton::clicked, this, &QtEmapEditDLG::onCancelEmap);
    connect(m_ui.pushButton_addMarker, &QPushButton::clicked, this, &QtEmapEditDLG::onNewMarker);
    connect(m_ui.pushButton_editmap, &QPushButton::clicked, this, &QtEmapEditDLG::onResetEmap);

    if (parent) {
        m_watched = parent;
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }

    m_scene = new EMapScene(this);
    m_scene->setBackground(QPixmap(CreateEMapFilePath(m_background)));
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_ui.graphicsView->setScene(m_scene);
    // A click on an ancestor saves the present map before leaving it.
    connect(m_ui.graphicsView->parentList(), &listParentEmap::gotoParent, this,
            [this](qlonglong id) { onGotoMap(id, true); });

    // The layouts have not run inside the constructor, so the view has no final size yet; the fit
    // waits for the event loop.
    if (LoadMap(mapId, false))
        QTimer::singleShot(0, this, &QtEmapEditDLG::autoFit);

    if (Store())
        Store()->AddObserver(this);
    // Must stay queued. An answer that comes while CreateMap is still running would otherwise be
    // handled before save has put its request into m_pending, and would be dropped as unknown.
    connect(this, &QtEmapEditDLG::SignalMissionFinished, this, &QtEmapEditDLG::onSignalMissionFinished,
            Qt::QueuedConnection);
    MapPoints::ConnectEntry(m_ui.graphicsView, this, &QtEmapEditDLG::onEnterMarker);
    connect(m_ui.horizontalSlider, &QSlider::valueChanged, this, &QtEmapEditDLG::onOpacityChanged);
    connect(this, &QtEmapEditDLG::SignalDealAlarmhostTree, this, &QtEmapEditDLG::OnDealAlarmhostTree);
    m_ui.horizontalSlider->SetHideNum(true);
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), "QtEmapEditDLG.css", "Ambrel/Emap");
}

// The frame stops observing first, so that no store event reaches it while it is taken apart.
QtEmapEditDLG::~QtEmapEditDLG()
{
    if (Store())
        Store()->RemoveObserver(this);
    if (m_watched)
        m_watched->removeEventFilter(this);
    // The view's points and markers go before the scene that holds their items.
    m_ui.graphicsView->clearItems();
}

// Returns a request number, not the new map's id: the id comes later with the store's answer. A
// negative number means that no request was made.
qint64 QtEmapEditDLG::initBasicXML(const QString& name, const QString& picture, int parentId, int kind, int level)
{
    return EmapFiles::CreateMap(name, picture, parentId, kind, level);
}

void QtEmapEditDLG::DeleteMap(qint64 mapId)
{
    EmapFiles::DeleteMap(mapId);
}

QString QtEmapEditDLG::CreateEMapFilePath(const QString& fileName)
{
    return EmapFiles::PathOf(fileName);
}

// With goingTo false the open map is read again, and name and picture are taken from the record
// even if the document cannot be opened. With goingTo true nothing of the present map changes
// until the new document is open, so a failed jump leaves the editor on the old one.
bool QtEmapEditDLG::LoadMap(qint64 mapId, bool goingTo)
{
    const auto map = EmapFiles::FindMap(mapId);
    if (!map)
        return false;
    if (!goingTo) {
        m_name = QString::fromStdString(map->name);
        m_background = QString::fromStdString(map->imageFile);
    }
    QFile file(CreateEMapFilePath(QString::fromStdString(map->mapFile)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (goingTo) {
        m_name = QString::fromStdString(map->name);
        m_background = QString::fromStdString(map->imageFile);
    }
    QList<ParentEmapInfo> ancestors;
    for (const auto& entry : EmapFiles::Ancestors(mapId))
        ancestors.append({entry.first, entry.second});
    listParentEmap* strip = m_ui.graphicsView->parentList();
    strip->setParentMaps(ancestors);
    // A map without ancestors has nowhere to lead back to, so the strip is hidden.
    strip->setVisible(!ancestors.isEmpty());
    if (goingTo) {
        strip->adjustGeometry(m_ui.graphicsView->contentsRect());
        m_mapId = mapId;
        m_ui.graphicsView->setMapId(mapId);
    }
    // Limits the nesting depth: a map that already has kMaxAncestorsForAreas ancestors takes no
    // further areas, and onNewMarker refuses them.
    m_canAddArea = ancestors.size() < kMaxAncestorsForAreas;
    loadXML(&file);
    return true;
}

// Replaces the whole content of the view with the document's. Unsaved points and markers are lost,
// which is what onCancelEmap relies on.
bool QtEmapEditDLG::loadXML(QIODevice* device)
{
    EmapEditView& view = *m_ui.graphicsView;
    view.clearItems();
    m_scene->setBackground(QPixmap());
    // Filled again below with the areas that really appear, because save deletes only sub-maps
    // that the user could see and remove.
    m_loadedAreas.clear();
    const EmapFiles::MapDocument document = EmapFiles::ReadMapDocument(*device);
    // A document that names no picture keeps the one LoadMap took from the record.
    if (!document.background.isEmpty())
        m_background = document.background;
    const QPixmap picture(CreateEMapFilePath(m_background));
    m_scene->setBackground(picture);
    view.setMiniMapPixmap(picture);
    view.centerOn(m_scene->sceneRect().center());
    view.setItemOpacity(document.opacity / 100.0);
    // Blocked so that setting the slider does not call onOpacityChanged as if the user had moved
    // it.
    m_ui.horizontalSlider->blockSignals(true);
    // A document opacity of 70 puts the slider at 30.
    m_ui.horizontalSlider->setValue(kMaxPercent - document.opacity);
    m_ui.horizontalSlider->blockSignals(false);
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    for (const EmapFiles::PointRecord& point : document.points) {
        if (point.name)
            view.addItem(point.deviceId, *point.name, point.type, point.channel, point.channelType, point.pos,
                         point.start, point.span, point.len);
        else
            view.addItem(point.deviceId, point.type, point.channel, point.channelType, point.pos, point.start,
                         point.span, point.len);
    }
    for (const EmapFiles::MarkerRecord& marker : document.markers) {
        const auto target = EmapFiles::FindMap(marker.mapId);
        // The marker of a map that no longer exists is not shown, and since saveXML writes only
        // what the view holds, the next save drops it from the document.
        if (!target)
            continue;
        view.addMarker(marker.mapId, QString::fromStdString(target->name),
                       CreateEMapFilePath(QString::fromStdString(target->imageFile)), marker.pos);
        m_loadedAreas.insert(marker.mapId);
    }
    return true;
}

// Writes the view as it stands: what has been removed from it is absent from the document. The
// caller passes a buffer, so a failure here does not touch the file.
bool QtEmapEditDLG::saveXML(QIODevice* device)
{
    EmapFiles::MapDocument document;
    document.background = m_background;
    // Rounded because the fraction may lie just under the percentage: 0.29 times 100 comes to
    // 28.999..., which a plain cast would cut to 28.
    document.opacity = qRound(m_ui.graphicsView->itemOpacity() * kMaxPercent);
    for (const graphicsItems* point : m_ui.graphicsView->points()) {
        EmapFiles::PointRecord record;
        record.type = point->getPointType();
        record.deviceId = point->getDeviceId();
        record.channel = point->getChannel();
        record.channelType = point->getChannelType();
        // Only a changed name is stored; a point without one is added by loadXML through the
        // overload that takes no name.
        if (point->isNameChanged())
            record.name = point->name();
        record.pos = point->pos();
        point->getLocation(record.len, record.start, record.span);
        document.points.append(record);
    }
    for (const mapMarker* marker : m_ui.graphicsView->markers())
        document.markers.append({marker->getMapId(), marker->pos()});
    const QByteArray bytes = EmapFiles::WriteMapDocument(document);
    // A short write counts as a failure too.
    return device->write(bytes) == bytes.size();
}

// Works in a fixed order: request maps for new areas, rename changed ones, delete the sub-maps of
// removed ones, wait for the answers, write the document, then update the channel table. Returns
// true only if the document is written and every new area has its map, since callers leave the map
// on that answer.
bool QtEmapEditDLG::save()
{
    // A second save from within the nested loop of the first would clear m_pending, against which
    // the answers are still being matched.
    if (isWaiting())
        return false;
    const auto map = EmapFiles::FindMap(m_mapId);
    if (!map)
        return false;
    // Each linked marker strikes its map off this copy, so what remains are sub-maps without a
    // marker. With children 5, 6 and 7 and markers for 5 and 7, only 6 is left.
    std::vector<qint64> children = map->children;
    m_pending.clear();
    m_creationFailed = false;
    // If the record lists a child twice, one entry survives the erase below; this set keeps it
    // from being deleted while its marker is still there.
    std::set<qint64> kept;
    for (mapMarker* marker : m_ui.graphicsView->markers()) {
        if (marker->getMapId() == mapMarker::kNotLinked) {
            // The parent id goes whole: the public entry takes it as an int, which cuts large ids.
            const qint64 request =
                EmapFiles::CreateMap(marker->getName(), marker->getPicture(), m_mapId, kNewMapKind, kNewMapLevel);
            // Without a request no answer will come, so the failure is noted and the other areas
            // go on.
            if (request < 0)
                m_creationFailed = true;
            else
                m_pending.insert(request, marker);
            continue;
        }
        const auto child = std::find(children.begin(), children.end(), marker->getMapId());
        if (child == children.end())
            continue;
        kept.insert(*child);
        children.erase(child);
        const auto sub = EmapFiles::FindMap(marker->getMapId());
        // The marker may have been renamed in the view; the record is changed only if the names
        // differ, and keeps its files.
        if (sub && QString::fromStdString(sub->name) != marker->getName())
            Store()->ModifyEmap(sub->id, Utf8(marker->getName()), sub->mapFile, sub->imageFile);
    }
    // Only areas the user removed from this map lose their sub-maps; a child that the document never showed stays.
    for (qint64 child : children)
        if (m_loadedAreas.count(child) && !kept.count(child))
            DeleteMap(child);

    QPointer<QtEmapEditDLG> self = this;
    if (!m_pending.isEmpty() && !WaitForCreations())
        m_creationFailed = true;
    if (!self)
        return false;

    // The document is complete in memory before the file is touched, so a failed saveXML leaves
    // the old document in place.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QString path = CreateEMapFilePath(QString::fromStdString(map->mapFile));
    if (path.isEmpty() || !saveXML(&buffer) || !Common::SaveAtomically(path, buffer.data())) {
        KALP_LOG(Warning, "The map %lld cannot be written to its document", m_mapId);
        return false;
    }
    // Replaces the table's entries for this map with the channels now on it. A failure is only
    // logged, as the document itself is already saved.
    if (QDeviceToEmapInfoManager* table = g_ModuleManager.pDeviceToEmapInfoManager) {
        std::vector<QDeviceToEmapInfoManager::Channel> channels;
        for (const graphicsItems* point : m_ui.graphicsView->points())
            channels.push_back({point->getDeviceId(), point->getChannel(), point->getChannelType()});
        if (!table->replaceMap(m_mapId, channels))
            KALP_LOG(Warning, "The channels of map %lld are not in the map table", m_mapId);
    }
    // Areas created by this save now have an id; recorded here, they can lose their sub-maps in a
    // later save if the user removes them.
    for (mapMarker* marker : m_ui.graphicsView->markers())
        if (marker->getMapId() != mapMarker::kNotLinked)
            m_loadedAreas.insert(marker->getMapId());
    Store()->ModifyEmap(m_mapId, map->name, map->mapFile, map->imageFile);
    // The document is written by now, but false keeps the user on this map, where the areas
    // without a map are still visible.
    if (m_creationFailed) {
        Notify(tr("Some areas could not be created"));
        return false;
    }
    VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance()->AddTextNotification(tr("save is succeed"));
    return true;
}

// Runs a nested event loop until all requests are answered, one of them fails or the time is up.
// It must be a loop and not a plain wait, because the answers are delivered to this object as
// queued events.
bool QtEmapEditDLG::WaitForCreations()
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    // A coarse timer may end the wait up to 5 % early; the store is given its whole time.
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &QtEmapEditDLG::AllMissionFinished, &loop, &QEventLoop::quit);
    connect(this, &QtEmapEditDLG::MissionFailed, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    MyWait wait(this, true);
    // Nothing may be edited or closed while the answers are awaited.
    setEnabled(false);
    wait.start();
    limit.start(kCreationTimeoutMs);
    QPointer<QtEmapEditDLG> self = this;
    loop.exec();
    if (!self)
        return false;
    wait.stop();
    setEnabled(true);
    // After a timeout requests are still pending, so the result is false. A request that failed in
    // save before the wait also makes it false.
    const bool complete = m_pending.isEmpty() && !m_creationFailed;
    // An answer that arrives after the wait finds no entry and is ignored.
    m_pending.clear();
    return complete;
}

// Matches one answer to its marker. With two requests pending, the first answer links its marker
// and the second also empties the list, which ends the wait.
void QtEmapEditDLG::onSignalMissionFinished(qint64 request, qint64 mapId)
{
    const auto found = m_pending.find(request);
    // The store reports every map creation, including ones that this frame did not ask for or no
    // longer waits for.
    if (found == m_pending.end())
        return;
    // Copied before the erase, which makes the iterator invalid.
    QPointer<mapMarker> marker = found.value();
    m_pending.erase(found);
    if (mapId < 0) {
        m_creationFailed = true;
        // One failure ends the wait at once, even if other answers are outstanding.
        emit MissionFailed();
        return;
    }
    // The marker may have been deleted since the request was sent.
    if (marker)
        marker->setMapId(mapId);
    if (m_pending.isEmpty())
        emit AllMissionFinished();
}

// For this event type the deviceId field holds the id of the new map; a failed creation is passed
// on as -1.
int QtEmapEditDLG::ResponseEvent(const ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLOGIC_EVENT_EMAP_ADD)
        emit SignalMissionFinished(event->requestId,
                                   event->result == ULVOLogicEvent::kSuccess ? event->deviceId : qint64(-1));
    return 0;
}

// A finished update of an alarm host may change which devices are to be hidden. The tree is left
// to the slot, so that it is not touched on the store's thread.
int QtEmapEditDLG::NotifyEvent(const ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_UPDATE_FINISH && Store() &&
        Store()->GetDeviceType(event->deviceId) == kAlarmHostType)
        emit SignalDealAlarmhostTree();
    return 0;
}

void QtEmapEditDLG::onSaveEmap()
{
    save();
}

// Goes back to the last saved state by reading the document again; areas not yet saved vanish
// without ever having had a map.
void QtEmapEditDLG::onCancelEmap()
{
    if (LoadMap(m_mapId, false))
        QTimer::singleShot(0, this, &QtEmapEditDLG::autoFit);
}

// With -1 as the target it can still save, but then stays on the present map.
void QtEmapEditDLG::onGotoMap(qint64 mapId, bool saveFirst)
{
    // After a failed save the map stays open, so that nothing of it is lost.
    if (saveFirst && !save())
        return;
    if (mapId == -1)
        return;
    if (LoadMap(mapId, true))
        autoFit();
}

// A linked area is saved and entered in one step. One without a map needs the save first, because
// only that gives it an id, and so it is entered without saving again.
void QtEmapEditDLG::onEnterMarker(mapMarker* marker)
{
    if (!marker)
        return;
    if (marker->getMapId() != mapMarker::kNotLinked) {
        onGotoMap(marker->getMapId(), true);
        return;
    }
    // The save may run an event loop, during which the marker can be deleted.
    QPointer<mapMarker> guarded = marker;
    if (save() && guarded)
        onGotoMap(guarded->getMapId(), false);
}

void QtEmapEditDLG::onOpacityChanged(int value)
{
    // A slider value of 30 gives 0.7; the divisor is a double because 70 / 100 in integers would
    // be 0.
    m_ui.graphicsView->setItemOpacity((kMaxPercent - value) / double(kMaxPercent));
}

// Takes the smaller of the two ratios so that the whole picture is visible: a scene of 1600 by 900
// in a view of 800 by 600 gives 0.5 and 0.67, hence 0.5, within the limits of the view.
void QtEmapEditDLG::autoFit()
{
    EmapEditView& view = *m_ui.graphicsView;
    const QSizeF scene = m_scene->sceneRect().size();
    // An empty scene would divide by zero, and a view without a size would give a scale of no use.
    if (scene.isEmpty() || view.size().isEmpty())
        return;
    const double scale =
        qBound(EmapEditView::kMinScale, qMin(view.width() / scene.width(), view.height() / scene.height()),
               EmapEditView::kMaxScale);
    view.setTransform(QTransform::fromScale(scale, scale));
}

// Puts the area only into the view, at the middle of the picture. Its map is created by the next
// save, so a cancel before that leaves nothing behind in the store.
void QtEmapEditDLG::onNewMarker()
{
    if (!m_canAddArea) {
        Notify(tr("Can not add a hot zone in the third stage hot zone."));
        return;
    }
    AddNewMapDLG dialog(this);
    dialog.SetAddAreaMode();
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_ui.graphicsView->addMarker(mapMarker::kNotLinked, dialog.getMapName(), dialog.getImage(),
                                 m_scene->sceneRect().center());
}

// Changes the map's name, its picture or both. A new name alone only updates the record; a new
// picture starts an empty document, so the points, the areas and the sub-maps are given up after
// the user confirms.
void QtEmapEditDLG::onResetEmap()
{
    const QString currentPicture = CreateEMapFilePath(m_background);
    AddNewMapDLG dialog(m_name, currentPicture, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto map = EmapFiles::FindMap(m_mapId);
    if (!map)
        return;
    // The dialog was given this path, so getting it back means that the picture was not changed.
    if (dialog.getImage() == currentPicture) {
        // Zero means success; the name in the editor follows only then.
        if (Store()->ModifyEmap(m_mapId, Utf8(dialog.getMapName()), map->mapFile, map->imageFile) == 0)
            m_name = dialog.getMapName();
        return;
    }
    if (VeskGUI::VeskMessageBox::ShowInformation(
            this, tr("Prompt"), tr("This will result in the loss of all the device information, sure to continue?"),
            VeskGUI::VeskCustomDialog::Ok | VeskGUI::VeskCustomDialog::Other) != VeskGUI::VeskCustomDialog::Ok)
        return;
    // The new picture takes the old one's name (and so its format) when that file can go; else the first free
    // ".png" name. It is stored aside first, and the old one steps aside for it only until the document is written,
    // so a failure leaves the map, its record and its old picture as they were.
    const QString folder = EmapFiles::Folder();
    if (!QDir().mkpath(folder))
        return;
    const QString oldName = QString::fromStdString(map->imageFile);
    const QString oldPicture = CreateEMapFilePath(oldName);
    // The old name can be reused only if its file exists and the folder lets it be renamed.
    const bool replaceOld = !oldPicture.isEmpty() && QFileInfo::exists(oldPicture) && QFileInfo(folder).isWritable();
    const QString pictureName = replaceOld ? oldName : EmapFiles::FirstFreeName(folder, "Image_", ".png");
    // The temporary name carries the old picture's extension because the file is to end up under
    // that picture's name. If nothing is replaced, the staged name is already the final one.
    const QString staged =
        replaceOld ? EmapFiles::FirstFreeName(folder, "Image_", EmapFiles::PictureExtension(oldName)) : pictureName;
    if (!EmapFiles::StorePicture(dialog.getImage(), staged)) {
        Notify(tr("Can not load this pixmap"));
        return;
    }
    // Holds just the picture: no points and no areas.
    EmapFiles::MapDocument fresh;
    fresh.background = pictureName;
    const QString document = CreateEMapFilePath(QString::fromStdString(map->mapFile));
    // The message box ran an event loop since the first look-up, so the record is read again
    // before it is changed.
    map = EmapFiles::FindMap(m_mapId);
    const bool recordChanged =
        map && !document.isEmpty() &&
        Store()->ModifyEmap(m_mapId, Utf8(dialog.getMapName()), map->mapFile, Utf8(pictureName)) == 0;
    // Chosen after the new picture is on disk, so the two temporary names differ.
    const QString kept =
        replaceOld ? folder + EmapFiles::FirstFreeName(folder, "Image_", EmapFiles::PictureExtension(oldName)) : "";
    const bool oldKept = recordChanged && replaceOld && QFile::rename(oldPicture, kept);
    // The steps depend on each other and stop at the first failure. With an old "Image_3.jpg",
    // that file moves to the kept name, the staged file becomes "Image_3.jpg", and last of all the
    // document is written.
    const bool saved = recordChanged && (!replaceOld || (oldKept && QFile::rename(folder + staged, oldPicture))) &&
                       Common::SaveAtomically(document, EmapFiles::WriteMapDocument(fresh));
    // Takes back only the steps that were made, as oldKept and recordChanged tell. recordChanged
    // also implies that map was found, so its fields can be used to restore the record.
    if (!saved) {
        if (oldKept && !(Common::RemoveFile(oldPicture) && QFile::rename(kept, oldPicture)))
            KALP_LOG(Error, "The old map picture is kept as %s", qUtf8Printable(kept));
        Common::RemoveFile(folder + staged);
        if (recordChanged)
            Store()->ModifyEmap(m_mapId, map->name, map->mapFile, map->imageFile);
        Notify(tr("Failed to save the map"));
        return;
    }
    // The old picture is deleted only now, when the new document is on disk and no way back is
    // needed.
    if (replaceOld)
        Common::RemoveFile(kept);
    else if (!oldPicture.isEmpty() && oldPicture != folder + pictureName)
        Common::RemoveFile(oldPicture);
    m_name = dialog.getMapName();
    m_background = pictureName;
    // The fresh document has no areas, so the sub-maps are no longer reachable from here. They go
    // after the last step that can fail.
    for (qint64 child : map->children)
        DeleteMap(child);
    QFile file(document);
    if (file.open(QIODevice::ReadOnly))
        loadXML(&file);
    autoFit();
}

// Leaves without saving: changes since the last save are not written. Deletion is deferred because
// the call comes from a button inside this frame.
void QtEmapEditDLG::onReturnToView()
{
    emit SignalControlSliceBarShowHide(true);
    close();
    deleteLater();
}

// Builds the set of hidden devices anew from the models in the store and hands it to the tree as a
// whole, even when it is empty. If the devices cannot be listed, the tree stays as it is.
void QtEmapEditDLG::DealWithAlarmhostTree()
{
    std::vector<qint64> ids;
    if (!Store() || Store()->GetAllDeviceIds(ids) != 0)
        return;
    std::set<qint64> hidden;
    for (qint64 id : ids) {
        Held<IDevice> device(Store()->GetDevice(id));
        if (device && kAlarmHostModels.count(QString::fromStdString(device->GetModel()).toLatin1().toStdString()))
            hidden.insert(id);
    }
    m_ui.treeCtrl->HideNodeDevice(hidden);
}

void QtEmapEditDLG::OnDealAlarmhostTree()
{
    DealWithAlarmhostTree();
}

void QtEmapEditDLG::Notify(const QString& text) const
{
    g_ModuleManager.AddNotification(tr("Prompt"), text, NotificationType::Text);
}

// Keeps the frame as large as its parent. Returning true ends the parent's resize event here, and
// SignalUpdateRealMonitor tells the host of the new size.
bool QtEmapEditDLG::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Resize) {
        setGeometry(m_watched->rect());
        emit SignalUpdateRealMonitor();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace Ambrel
