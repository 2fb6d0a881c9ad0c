#pragma once

#include <QStringList>
#include <QWidget>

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
/// alarm of the camera flashes it, and the bar above opens the video strip, the TV wall and the editor. GUI thread
/// only, after `QSystem::InitAmbrel`.
class MapPage : public QWidget
{
    Q_OBJECT

public:
    /// The id of the viewer's map in the map store.
    static constexpr qint64 kMapId = 1;

    /// Draws the plan anew for these cameras and shows it.
    MapPage(host::DeviceManager& devices, const QStringList& cameraIds, QWidget* parent = nullptr);
    ~MapPage() override;

    Ambrel::QEmapView* View() const { return m_view; }
    /// Where the camera's point lies on the plan, in its pixels.
    static QPointF PlaceOf(int camera, int cameraCount);

private:
    void Generate(host::DeviceManager& devices, const QStringList& cameraIds);
    void Edit();

    QWidget* m_area;
    Ambrel::QEmapView* m_view;
    QToolButton* m_strip;
    QToolButton* m_wall;
    QToolButton* m_edit;
};

} // namespace viewer
