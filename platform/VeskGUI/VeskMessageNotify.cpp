#include "VeskGUI/VeskMessageNotify.h"

#include "VeskGUI/VeskSkin.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace VeskGUI {
namespace {

constexpr int kNoticeWidth = 340;
constexpr int kGap = 8;
constexpr int kMostNotices = 5;
constexpr std::chrono::seconds kLifetime{4};
constexpr int kBusyBarWidth = 240;
constexpr const char* kIcons[] = {"notice_text.png", "notice_picture.png", "notice_record.png", "notice_file.png"};

/// One notice: a window that never takes the focus and goes by itself or when clicked.
class Notice : public QFrame
{
public:
    static void Show(VeskMessageNotify::Kind kind, const QString& message)
    {
        [[maybe_unused]] static const bool cleansUp = (qAddPostRoutine(&CloseAll), true);
        if (s_open.size() == kMostNotices)
            delete s_open.first();
        auto* notice = new Notice(kind, message);
        Stack();
        notice->show();
    }

    ~Notice() override { s_open.removeOne(this); }

protected:
    void mousePressEvent(QMouseEvent*) override { deleteLater(); }

private:
    Notice(VeskMessageNotify::Kind kind, const QString& message)
        : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setObjectName("VeskNotice");
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto* icon = new QLabel;
        icon->setPixmap(VeskGUI::Picture(kIcons[kind], "VeskGUI"));
        auto* label = new QLabel(message);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        ensurePolished();
        // A path cannot wrap, so it may need more than the usual width.
        const int width = qMax(kNoticeWidth, minimumSizeHint().width());
        resize(width, heightForWidth(width));

        s_open.append(this);
        QTimer::singleShot(kLifetime, this, &QObject::deleteLater);
    }

    /// The newest lies lowest.
    static void Stack()
    {
        const QWidget* active = QApplication::activeWindow();
        QPoint corner = (active ? active : s_open.last())->screen()->availableGeometry().bottomRight();
        corner -= QPoint(kGap, 0);
        for (auto notice = s_open.crbegin(); notice != s_open.crend(); ++notice) {
            corner.ry() -= (*notice)->height() + kGap;
            (*notice)->move(corner.x() - (*notice)->width(), corner.y());
        }
    }

    static void CloseAll()
    {
        while (!s_open.isEmpty())
            delete s_open.first();
    }

    static inline QList<Notice*> s_open;
};

} // namespace

template <>
VeskMessageNotify* VeskSingleton<VeskMessageNotify>::Instance()
{
    static VeskMessageNotify notifier;
    return &notifier;
}

void VeskMessageNotify::AddTextNotification(const QString& text)
{
    Add(Text, {}, text);
}

void VeskMessageNotify::AddPictureNotification(const QString& title, const QString& path)
{
    Add(Picture, title, path);
}

void VeskMessageNotify::AddRecordNotification(const QString& title, const QString& path)
{
    Add(Record, title, path);
}

void VeskMessageNotify::AddFileNotification(const QString& title, const QString& path)
{
    Add(File, title, path);
}

void VeskMessageNotify::Add(Kind kind, const QString& title, const QString& text)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    QMetaObject::invokeMethod(application, [this, kind, title, text] {
        Notice::Show(kind, title.isEmpty() ? text : title + '\n' + text);
        emit SignalNotified(kind, title, text);
    });
}

void VeskMessageNotify::ShowModalProgressBar(bool show)
{
    if (show && !m_progress) {
        auto* frame = new QFrame(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
        frame->setObjectName("VeskModalProgress");
        frame->setWindowModality(Qt::ApplicationModal);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        auto* bar = new QProgressBar(frame);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedWidth(kBusyBarWidth);
        (new QHBoxLayout(frame))->addWidget(bar);
        frame->adjustSize();
        if (const QWidget* active = QApplication::activeWindow())
            frame->move(active->geometry().center() - frame->rect().center());
        frame->show();
        // Painted now: the caller is about to block.
        frame->repaint();
        m_progress = frame;
    } else if (!show && m_progress) {
        m_progress->close();
        m_progress = nullptr;
    }
}

} // namespace VeskGUI
