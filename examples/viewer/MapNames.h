#pragma once

#include <QObject>
#include <QRectF>

#include <vector>

class QGraphicsTextItem;
class QTimer;

namespace Ambrel {
class QEmapView;
}

namespace viewer {

/// Keeps every name on a map readable: a name is drawn only where it shows whole, clear of every other name and of
/// every pin; the others are left out until the map has room for them (it is shown larger, zoomed or panned). The
/// map draws each name above its pin at one size whatever the scale, so on a map drawn small, as in a live cell,
/// names would otherwise run into one another and under the pins. A child of the map view; GUI thread only.
class MapNames : public QObject
{
    Q_OBJECT

public:
    /// One point as it shows in the view, in its pixels: its pin, and its name's label (empty when it has none).
    struct Place
    {
        QRectF pin;
        QRectF label;
    };

    /// Which labels to draw, with the points in order of precedence: a label inside `shown` that meets no pin of
    /// another point and no label drawn before it.
    static std::vector<bool> Readable(const std::vector<Place>& places, const QRectF& shown);

    explicit MapNames(Ambrel::QEmapView& map);

    /// Has the map of every cell, in the live view, in playback and in the alarm popups, show only the names that
    /// have room. After `QSystem::InitAmbrel`, which gives the cells maps that show every name.
    static void InEveryCell();

protected:
    /// Looks again whenever the view changes size or the user zooms or pans it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Looks again once the events that are waiting have moved, named or lit the points.
    void Later();
    void Choose();
    void Watch(QGraphicsTextItem& label);

    Ambrel::QEmapView& m_map;
    QTimer* m_again;
};

} // namespace viewer
