#pragma once

#include <QList>
#include <QPoint>

#include <string>

class QPainter;
class QSize;

struct tagRECT
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
};

/// One connected line over a port's picture, in device pixels of its window.
struct OverlayLineItem
{
    quint32 colour = 0; ///< 0xBBGGRR
    quint32 width = 1;
    quint32 layer = 0; ///< higher layers lie on top
    QList<QPoint> points;
};

/// The marker of one linked PTZ camera over a fisheye picture.
struct FishLinkMarker
{
    qint32 x = 0; ///< its centre, in the window's logical pixels
    qint32 y = 0;
    qint32 index = 0; ///< which camera, 0 to 2
    bool selected = false;
    qint32 order = 0; ///< the lowest is in front
    bool valid = false;
};

/// One sub-window of a split-track cell.
struct SplitDrawData
{
    qint32 left = 0; ///< in picture pixels
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    qint32 reserved[4] = {};
    bool bShow = true; ///< false while tracking moves the region
};

namespace KWX {

/// A text over a port's picture.
struct Text_Info
{
    int x = 0; ///< its top left corner, in the window's logical pixels
    int y = 0;
    int margin = 0;   ///< around the text, where it has a backdrop
    int fontSize = 0; ///< in pixels; 0 for the window's own
    std::wstring text;
    int colour = 0xFFFFFF; ///< 0xBBGGRR
    bool bold = false;
    bool backdrop = false;
};

/// A crowd density grid of width x height bytes, valid during the callback only.
struct tagCrowdDistriMap
{
    int width = 0;
    int height = 0;
    char* data = nullptr;
};

/// Paints over the picture of a port, on the GUI thread. `size` is the window's, in logical pixels.
using OverlayPainter = void (*)(int port, QPainter& painter, const QSize& size, void* user);

} // namespace KWX
