#pragma once

#include "host/media/Decoder.h"
#include "host/media/PaintRecord.h"
#include "host/media/Picture.h"

#include <functional>
#include <mutex>

class QObject;
class QWidget;

namespace host::media {

/// The newest picture of a port, on its way from the decoding thread to a widget. While there is one, it is painted in
/// place of the widget's own painting; every other event stays the widget's. Callable from any thread.
class Canvas
{
public:
    struct Overlay
    {
        KWX::OverlayPainter paint = nullptr;
        void* user = nullptr;
    };

    struct Settings
    {
        View view;
        Overlay drawer;
        Overlay frameDrawer;
        bool overlaysEnabled = false;
    };

    /// On the GUI thread. The widget may die at any time.
    static std::shared_ptr<Canvas> Create(int port, QWidget& widget);
    /// Gives the widget back.
    void Close();

    /// Names the next supplier of pictures; those before it are ignored from now on.
    int NewSupplier();
    /// Scales the frame on the calling thread, unless the widget is hidden. Null clears the picture.
    void Show(int supplier, Frame frame, qint64 time);

    /// Told, on the supplier's thread, of every picture that a port takes to show, with its time; for whoever must
    /// follow each picture, which a look at the newest cannot.
    using ShownHook = std::function<void(int port, qint64 time)>;
    static void SetShownHook(ShownHook hook);

    Settings GetSettings() const;
    void Change(const std::function<void(Settings&)>& change);
    void Repaint();

    /// These four are empty or 0 without a picture.
    QSize PictureSize() const;
    qint64 PictureTime() const;
    QImage Picture() const;
    QImage PictureAsShown() const;

    PaintRecord Painted() const;

private:
    class Surface;

    explicit Canvas(int port)
        : m_port(port)
    {}

    QImage Convert(const View& view) const;
    bool Paint(QWidget& widget);
    void RequestPaint();

    const int m_port;
    Composer m_composer; ///< The supplier's.
    std::mutex m_composerMutex;

    mutable std::mutex m_mutex;
    QObject* m_surface = nullptr;
    QSize m_visibleSize; ///< In device pixels; empty while the widget is hidden.
    Settings m_settings;
    int m_settingsVersion = 0;
    int m_supplier = 0;
    Frame m_frame;
    qint64 m_time = 0;
    QImage m_image; ///< Of this frame with these settings, or null.
    bool m_isFramePainted = false;
    bool m_isPaintRequested = false;
    PaintRecord m_painted;
};

} // namespace host::media
