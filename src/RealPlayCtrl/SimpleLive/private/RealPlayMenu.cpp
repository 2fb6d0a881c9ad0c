/*
 * Builds the right-click menu of one cell from a MenuState and returns it without showing it.
 * Ordinary entries carry their MenuCode in the action's data, for whoever shows the menu to read;
 * the map entries carry none and call the map view directly. An e-map cell gets these in place of
 * capture, record, stream and scale.
 */
#include "RealPlayCtrl/SimpleLive/private/RealPlayMenu.h"

#include "RealPlayCtrl/Engine/EmapCellView.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/SimpleLive/QRealPlay.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskSkin.h"
#include "VeskGUI/VeskWidgets.h"

namespace SimpleLive {
namespace {

constexpr int kIconSize = 16;
// Offsets step through a strip of 16-pixel pictures: 48 is the fourth from the left, 64 the fifth.
constexpr int kLightSkinOffset = 48;
constexpr int kStopRecordOffset = 64;

// The position in kScales gives both the scale value and the menu code: 16:9 at index 7 is scale 7
// and carries OriginalScale + 7. An entry put in the middle would shift all that follow.
struct ScaleEntry
{
    const char* text;
    bool translated;
};

// In the order of the scale values, from 0.
constexpr ScaleEntry kScales[] = {{"Original Scale", true}, {"Full", true},  {"1:1", false}, {"4:3", false},
                                  {"3:4", false},           {"5:4", false},  {"4:5", false}, {"16:9", false},
                                  {"9:16", false},          {"64:9", false}, {"9:64", false}};

QIcon Icon(const char* file, int x)
{
    const QString path = UICommonMdl::CommonFun::GetSkinPath(QStringLiteral("Ambrel"), QString()) + file;
    return QIcon(UICommonMdl::Skin::PictureAt(path).copy(x, 0, kIconSize, kIconSize));
}

QAction* AddEntry(QMenu* menu, const QString& text, int code, bool enabled)
{
    QAction* action = menu->addAction(text);
    action->setData(code);
    action->setEnabled(enabled);
    return action;
}

// The menu is the connection's context, so the connection ends with it. The lambda keeps a
// QPointer, so a click does nothing if the map view was deleted while the menu was open.
void AddMapEntry(QMenu* menu, const QString& text, const QPointer<Ambrel::EmapCellView>& map,
                 void (Ambrel::EmapCellView::*slot)())
{
    QAction* action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, menu, [map, slot] {
        if (map)
            (map.data()->*slot)();
    });
}

} // namespace

int IconOffset(const QString& skinName)
{
    return skinName.contains(QLatin1String("White"), Qt::CaseInsensitive) ? kLightSkinOffset : 0;
}

QMenu* BuildMenu(QWidget* parent, const MenuState& state)
{
    auto* menu = new VeskGUI::VeskMenu(parent);
    const bool playing = state.playState == PlayState::Playing;
    const bool isMap = state.playState == PlayState::Emap;
    const int offset = IconOffset(VeskGUI::GetSkinVersion());

    AddEntry(menu, QRealPlay::tr("Close Video"), MenuCode::CloseVideo, state.playState != PlayState::Idle)
        ->setIcon(Icon("RealPlayCtrl/window/close.png", offset));
    // Enabled by anyVideo and not by this cell's state, so an idle cell can offer it too.
    AddEntry(menu, QRealPlay::tr("Close All Video"), MenuCode::CloseAllVideo, state.anyVideo)
        ->setIcon(Icon("RealPlayCtrl/window/close.png", offset));

    if (isMap) {
        // With the map view gone, an e-map cell keeps just the two close entries and full screen.
        if (state.map) {
            if (state.map->taskViewOpened())
                AddMapEntry(menu, QObject::tr("Close All Channels"), state.map, &Ambrel::EmapCellView::onCloseTaskView);
            else
                AddMapEntry(menu, QObject::tr("Open All Channels"), state.map, &Ambrel::EmapCellView::onOpenTaskView);
            if (!state.map->tvWallOpened())
                AddMapEntry(menu, QObject::tr("TV Wall"), state.map, &Ambrel::EmapCellView::onOpenTvWall);
            // checkAction answers through these flags. Both start false, so a door entry appears
            // only when its flag has been set.
            bool openAll = false;
            bool closeAll = false;
            state.map->checkAction(openAll, closeAll);
            if (openAll)
                AddMapEntry(menu, QRealPlay::tr("Open All Door"), state.map, &Ambrel::EmapCellView::onOpenAllDoor);
            if (closeAll)
                AddMapEntry(menu, QRealPlay::tr("Close All Door"), state.map, &Ambrel::EmapCellView::onCloseAllDoor);
        }
    } else {
        AddEntry(menu, QRealPlay::tr("Capture"), MenuCode::Capture, playing)
            ->setIcon(Icon("RealPlayCtrl/window/capture.png", offset));
        // Starting and stopping share one menu code, so the receiver has to tell them apart by the
        // cell's state. The stop picture is the same for both kinds of skin.
        const bool recording = state.localRecord == 1;
        AddEntry(menu, recording ? QRealPlay::tr("Stop Record") : QRealPlay::tr("Start Record"), MenuCode::Record,
                 playing)
            ->setIcon(Icon("RealPlayCtrl/window/record.png", recording ? kStopRecordOffset : offset));

        QMenu* streams = new VeskGUI::VeskMenu(QRealPlay::tr("Stream Type"), menu);
        streams->menuAction()->setData(MenuCode::None);
        // Disabling the submenu's own action keeps the user out of it, although the entries inside
        // are created enabled.
        streams->menuAction()->setEnabled(playing);
        QAction* main = AddEntry(streams, QRealPlay::tr("Main Stream"), MenuCode::MainStream, true);
        main->setCheckable(true);
        // With a stream type that is neither main nor assist, both entries stay unchecked.
        main->setChecked(state.streamType == kMainStream);
        QAction* assist = AddEntry(streams, QRealPlay::tr("Assist Stream"), MenuCode::AssistStream, true);
        assist->setCheckable(true);
        assist->setChecked(state.streamType == kAssistStream);
        menu->addMenu(streams);

        QMenu* scales = new VeskGUI::VeskMenu(QRealPlay::tr("Scale Type"), menu);
        scales->menuAction()->setData(MenuCode::None);
        for (int scale = 0; scale < int(std::size(kScales)); ++scale) {
            const ScaleEntry& entry = kScales[scale];
            // Unlike the stream types, scales can be chosen while nothing plays.
            QAction* action = AddEntry(scales, entry.translated ? QRealPlay::tr(entry.text) : QString(entry.text),
                                       MenuCode::OriginalScale + scale, true);
            action->setCheckable(true);
            action->setChecked(state.scale == scale);
        }
        menu->addMenu(scales);
    }

    AddEntry(menu, state.fullScreen ? QRealPlay::tr("Exit Full Screen") : QRealPlay::tr("Full Screen"),
             MenuCode::FullScreen, true);
    return menu;
}

} // namespace SimpleLive
