#include "host/media/Canvas.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace host::media {

namespace {

QSize DeviceSize(const QWidget& widget)
{
    return widget.size() * widget.devicePixelRatioF();
}

std::mutex g_hookMutex;
Canvas::ShownHook g_shownHook;

} // namespace

/// The canvas's foot on the GUI thread: a child of the widget that watches its events.
class Canvas::Surface : public QObject
{
public:
    Surface(std::shared_ptr<Canvas> canvas, QWidget& widget)
        : QObject(&widget)
        , m_canvas(std::move(canvas))
        , m_widget(widget)
    {
        widget.installEventFilter(this);
        SetVisible(widget.isVisible());
    }

    ~Surface() override
    {
        const std::lock_guard lock(m_canvas->m_mutex);
        m_canvas->m_surface = nullptr;
        m_canvas->m_visibleSize = {};
    }

    void Update()
    {
        std::unique_lock lock(m_canvas->m_mutex);
        m_canvas->m_isPaintRequested = false;
        lock.unlock();
        m_widget.update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            return m_canvas->Paint(m_widget);
        case QEvent::Show:
        case QEvent::Hide:
            SetVisible(event->type() == QEvent::Show);
            break;
        case QEvent::Resize:
            SetVisible(m_widget.isVisible());
            break;
        default:
            break;
        }
        return false;
    }

private:
    void SetVisible(bool visible)
    {
        const std::lock_guard lock(m_canvas->m_mutex);
        m_canvas->m_visibleSize = visible ? DeviceSize(m_widget) : QSize();
    }

    const std::shared_ptr<Canvas> m_canvas;
    QWidget& m_widget;
};

std::shared_ptr<Canvas> Canvas::Create(int port, QWidget& widget)
{
    std::shared_ptr<Canvas> canvas(new Canvas(port));
    canvas->m_surface = new Surface(canvas, widget);
    return canvas;
}

void Canvas::Close()
{
    Show(NewSupplier(), nullptr, 0);
    const std::lock_guard lock(m_mutex);
    if (QObject* surface = std::exchange(m_surface, nullptr))
        QMetaObject::invokeMethod(surface, &QObject::deleteLater, Qt::QueuedConnection); // After the last update.
}

int Canvas::NewSupplier()
{
    const std::lock_guard lock(m_mutex);
    return ++m_supplier;
}

void Canvas::Show(int supplier, Frame frame, qint64 time)
{
    std::unique_lock lock(m_mutex);
    const View view = m_settings.view;
    const int version = m_settingsVersion;
    const QSize size = m_visibleSize;
    lock.unlock();

    QImage image;
    if (frame && !size.isEmpty()) {
        const std::lock_guard composing(m_composerMutex);
        image = m_composer.Compose(*frame, view, size);
    }

    lock.lock();
    if (supplier != m_supplier)
        return;
    m_frame = std::move(frame);
    m_time = time;
    m_image = version == m_settingsVersion ? image : QImage();
    m_isFramePainted = false;
    RequestPaint();
    const bool shows = m_frame != nullptr;
    lock.unlock();
    if (shows) {
        const std::lock_guard hookLock(g_hookMutex);
        if (g_shownHook)
            g_shownHook(m_port, time);
    }
}

void Canvas::SetShownHook(ShownHook hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_shownHook = std::move(hook);
}

Canvas::Settings Canvas::GetSettings() const
{
    const std::lock_guard lock(m_mutex);
    return m_settings;
}

void Canvas::Change(const std::function<void(Settings&)>& change)
{
    const std::lock_guard lock(m_mutex);
    change(m_settings);
    ++m_settingsVersion;
    m_image = {};
    RequestPaint();
}

void Canvas::Repaint()
{
    const std::lock_guard lock(m_mutex);
    RequestPaint();
}

void Canvas::RequestPaint()
{
    if (!m_surface || m_visibleSize.isEmpty() || std::exchange(m_isPaintRequested, true))
        return;
    auto* surface = static_cast<Surface*>(m_surface);
    QMetaObject::invokeMethod(
        surface, [surface] { surface->Update(); }, Qt::QueuedConnection);
}

bool Canvas::Paint(QWidget& widget)
{
    std::unique_lock lock(m_mutex);
    const Frame frame = m_frame;
    if (!frame)
        return false;
    const Settings settings = m_settings;
    QImage image = m_image;
    if (!std::exchange(m_isFramePainted, true) && m_painted.frames++ == 0)
        m_painted.firstFrame = std::chrono::steady_clock::now();
    lock.unlock();

    // The widget or the view has changed since the frame came, and the next one may be long in coming.
    if (const QSize size = DeviceSize(widget); image.size() != size)
        image = Composer().Compose(*frame, settings.view, size);

    QPainter painter(&widget);
    if (image.isNull())
        painter.fillRect(widget.rect(), Qt::black);
    else
        painter.drawImage(widget.rect(), image);

    for (const Overlay& overlay : {settings.frameDrawer, settings.drawer}) {
        if (!settings.overlaysEnabled || !overlay.paint)
            continue;
        painter.save();
        overlay.paint(m_port, painter, widget.size(), overlay.user);
        painter.restore();
    }
    return true;
}

QSize Canvas::PictureSize() const
{
    const std::lock_guard lock(m_mutex);
    return m_frame ? QSize(m_frame->width, m_frame->height) : QSize();
}

qint64 Canvas::PictureTime() const
{
    const std::lock_guard lock(m_mutex);
    return m_time;
}

QImage Canvas::Picture() const
{
    return Convert({});
}

QImage Canvas::PictureAsShown() const
{
    return Convert(GetSettings().view);
}

QImage Canvas::Convert(const View& view) const
{
    std::unique_lock lock(m_mutex);
    const Frame frame = m_frame;
    lock.unlock();
    return frame ? Composer().Compose(*frame, view, {frame->width, frame->height}) : QImage();
}

PaintRecord Canvas::Painted() const
{
    const std::lock_guard lock(m_mutex);
    return m_painted;
}

} // namespace host::media
