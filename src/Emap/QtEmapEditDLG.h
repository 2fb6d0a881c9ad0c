#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"

#include <QFrame>
#include <QMap>
#include <QPointer>

#include <set>

class PixmapButtonEx;
class QHBoxLayout;
class QIODevice;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ULVOComponent {
class GroupTreeCtrl;
}
namespace ULVOModel {
class ACSGroupTreeModel;
}
namespace VeskGUI {
class VeskPushButton;
class VeskSlider;
class VeskSubPushButton;
} // namespace VeskGUI

namespace Ambrel {

class EMapScene;
class EmapEditView;
class mapMarker;

/// The form of the map editor.
struct Ui_QtEmapEditDLG
{
    QHBoxLayout* horizontalLayout;
    QVBoxLayout* verticalLayout;
    QWidget* wgtTop;
    QHBoxLayout* horizontalLayout_2;
    QPushButton* btnBack;
    PixmapButtonEx* pushButton_addMarker;
    PixmapButtonEx* pushButton_editmap;
    QLabel* label;
    VeskGUI::VeskSlider* horizontalSlider;
    EmapEditView* graphicsView;
    QWidget* wgtEmapBottom;
    QHBoxLayout* horizontalLayout_5;
    VeskGUI::VeskPushButton* btnSave;
    VeskGUI::VeskSubPushButton* btnCancel;
    QWidget* wgtTree;
    QHBoxLayout* horizontalLayout_3;
    ULVOComponent::GroupTreeCtrl* treeCtrl;
    QHBoxLayout* horizontalLayout_4;

    void setupUi(QFrame* frame);
    void retranslateUi(QFrame* frame);
};

/// The editor of one map and its sub-maps, over the whole of its parent: devices are dragged from the tree onto the
/// map, areas lead to sub-maps, and Save writes the map file, the device-to-map table and the map store. GUI thread
/// only; the device manager's answers reach it queued.
class AMBREL_EXPORT QtEmapEditDLG : public QFrame, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    /// How long a save waits for the store to answer for new areas.
    static constexpr int kCreationTimeoutMs = 10000;
    static constexpr int kMaxAncestorsForAreas = 3;

    QtEmapEditDLG(qint64 mapId, QWidget* parent = nullptr);
    ~QtEmapEditDLG() override;

    /// Makes the files of a new map and asks the store for it: the request number, or -1.
    static qint64 initBasicXML(const QString& name, const QString& picture, int parentId, int kind, int level);
    /// Deletes a map with its files and, depth first, its sub-maps.
    static void DeleteMap(qint64 mapId);

    void DealWithAlarmhostTree();

    /// 1035 answers a new map, 1042 may bring an alarm host. Any thread; both 0.
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

    qint64 mapId() const { return m_mapId; }
    const QString& mapName() const { return m_name; }
    const QString& background() const { return m_background; }
    Ui_QtEmapEditDLG& form() { return m_ui; }
    EMapScene* scene() const { return m_scene; }
    /// True while a save waits for new maps; editing is blocked meanwhile.
    bool isWaiting() const { return !m_pending.isEmpty(); }

    /// Runs the save; true when the map file was written and every new area got its map.
    bool save();

signals:
    void SignalMissionFinished(qint64 request, qint64 mapId);
    void AllMissionFinished();
    void SignalDealAlarmhostTree();
    void SignalUpdateRealMonitor();
    void SignalControlSliceBarShowHide(bool show);
    /// The wait for new maps ended without all of them.
    void MissionFailed();

private slots:
    void onEnterMarker(mapMarker* marker);
    void onReturnToView();
    void onSaveEmap();
    void onCancelEmap();
    void onResetEmap();
    void onNewMarker();
    void onSignalMissionFinished(qint64 request, qint64 mapId);
    void onGotoMap(qint64 mapId, bool saveFirst = true);
    void onOpacityChanged(int value);
    void autoFit();
    void OnDealAlarmhostTree();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString CreateEMapFilePath(const QString& fileName);
    bool saveXML(QIODevice* device);
    bool loadXML(QIODevice* device);
    /// `goingTo`: the record's name and picture are taken only once the document opened.
    bool LoadMap(qint64 mapId, bool goingTo);
    bool WaitForCreations();
    void Notify(const QString& text) const;

    Ui_QtEmapEditDLG m_ui;
    bool m_canAddArea = true;
    EMapScene* m_scene = nullptr;
    QString m_name;
    QString m_background;
    qint64 m_mapId;
    QMap<qint64, QPointer<mapMarker>> m_pending;
    ULVOModel::ACSGroupTreeModel* m_treeModel = nullptr;
    /// The sub-maps whose markers the document held, so that only a marker the user removed loses its map.
    std::set<qint64> m_loadedAreas;
    bool m_creationFailed = false;
    QPointer<QWidget> m_watched;
};

} // namespace Ambrel
