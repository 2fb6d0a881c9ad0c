#pragma once

#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

class QToolButton;

namespace host {
class DeviceManager;
}

namespace Ambrel {
class QEmapView;
class QtEmapEditDLG;
} // namespace Ambrel

namespace viewer {

/// A floor plan drawn for the viewer's cameras, each a point on it: a click plays the camera beside its point, an
/// alarm of the camera flashes it, and the bar above opens the video strip, the TV wall and the editor. Doors are
/// points too, opened and closed from their menu. GUI thread
/// only, after `QSystem::InitAmbrel`.
class MapPage : public QWidget
{
    Q_OBJECT

public:
    /// The id of the viewer's map in the map store.
    static constexpr qint64 kMapId = 1;

    /// A door: its controller's device id and its channel.
    using Door = std::pair<qint64, int>;

    /// Draws the plan anew for the site's cameras and these doors and shows it. Each camera has its place by its order
    /// among all of them; of the cameras, only those that whoever is logged in may watch are points.
    MapPage(host::DeviceManager& devices, const QStringList& cameraIds, const std::vector<Door>& doors = {},
            QWidget* parent = nullptr);
    ~MapPage() override;

    /// Whether the bar offers the map editor, which lists every device whatever the user's rights; at first it does.
    void OfferEditor(bool offer);
    bool OffersEditor() const;

    Ambrel::QEmapView* View() const { return m_view; }
    /// Where the camera's point lies on the plan, in its pixels: a place of its own for each of `cameraCount`.
    static QPointF PlaceOf(int camera, int cameraCount);
    /// Where the door's point lies: in the corridor between two rooms, clear of the cameras while the rooms hold them.
    static QPointF PlaceOfDoor(int door);

private:
    void Generate(host::DeviceManager& devices, const QStringList& cameraIds, const std::vector<Door>& doors);
    void Edit();

    QWidget* m_area;
    Ambrel::QEmapView* m_view;
    QToolButton* m_strip;
    QToolButton* m_wall;
    QToolButton* m_edit;
};

} // namespace viewer
