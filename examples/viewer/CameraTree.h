#pragma once

#include "ULVOComponent/GroupTreeCtrl.h"

#include <QStringList>

namespace ULVOLogic {
class IDeviceManager;
}

namespace viewer {

/// The devices and their video channels, beside the grid, on the platform's group tree. A double click on a channel
/// (or on a device, for its first channel) asks for it; a channel dragged onto a cell of the grid opens there. GUI
/// thread only; the device manager is borrowed and outlives the tree.
class CameraTree : public ULVOComponent::GroupTreeCtrl
{
    Q_OBJECT

public:
    /// The role of an item that holds the camera id of a channel.
    static constexpr int kCameraIdRole = Qt::UserRole + 1;

    explicit CameraTree(QWidget* parent = nullptr);

    /// Fills the tree from the device manager, again from the start.
    void Fill(const ULVOLogic::IDeviceManager& devices);
    /// The camera ids of the channels, in the tree's order.
    QStringList CameraIds() const;

signals:
    /// The user asked for the camera's video, by a double click.
    void sgnOpen(const QString& cameraId);
};

} // namespace viewer
