/*
 * Lays a record panel and a narrow handle over the right edge of the video grid and keeps both in
 * step with the recordings at hand. The owner stores a record set, then passes it to the panel
 * with OnQueryRecordNotify; channel choices are relayed into the panel, and checks, double clicks
 * and save requests out of it. A 100 ms timer asks the panel whether it lists a recording and, if
 * not, closes it and disables the handle. Clicks and the timer share OnShowThumbnail, so
 * visibility, check mark and position follow from m_thumbnailShown.
 */
#include "RealPlayCtrl/ThumbnailGrid/QVideoPlayDlgEx.h"

#include "RealPlayCtrl/ThumbnailGrid/ThumbnailWidget.h"

#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>

namespace {
constexpr int kCheckMs = 100;
constexpr int kHandleWidth = 10;
constexpr int kHandleHeight = 40;
} // namespace

QVideoPlayDlgEx::QVideoPlayDlgEx(QWidget* parent, bool surfaceFlag, bool secondFlag)
    : QVideoPlayDlg(parent, surfaceFlag, secondFlag)
    , m_thumbnail(new ThumbnailWidget(this))
    , m_showButton(new QPushButton(this))
{
    m_thumbnail->hide();
    m_showButton->setObjectName("showThumbnailWidgetBtn");
    m_showButton->setFixedSize(kHandleWidth, kHandleHeight);
    m_showButton->setFocusPolicy(Qt::NoFocus);
    // Checked stands for a closed panel.
    m_showButton->setCheckable(true);
    m_showButton->setChecked(true);
    m_showButton->show();
    connect(m_showButton, &QPushButton::clicked, this, &QVideoPlayDlgEx::OnShowThumbnail);

    connect(this, &QVideoPlayDlgEx::SignalShowCameraRecords, m_thumbnail, &ThumbnailWidget::SignalShowCameraRecords);
    connect(this, &QVideoPlayDlgEx::SignalCancleChannelItemCheck, m_thumbnail,
            &ThumbnailWidget::SignalCancleChannelItemCheck);
    connect(m_thumbnail, &ThumbnailWidget::SignalCheckedDeviceRecordItem, this,
            &QVideoPlayDlgEx::SignalCheckedDeviceRecordItem);
    connect(m_thumbnail, &ThumbnailWidget::SignalDoubleClickDeviceRecordItem, this,
            &QVideoPlayDlgEx::SignalDoubleClickDeviceRecordItem);
    connect(m_thumbnail, &ThumbnailWidget::SignalSaveRecord, this, &QVideoPlayDlgEx::SignalSaveRecord);
    connect(m_thumbnail, &ThumbnailWidget::SignalClearCheckedRecordItem, this,
            &QVideoPlayDlgEx::SignalClearCheckedRecordItem);
    m_timerId = startTimer(kCheckMs, Qt::CoarseTimer);
    PlaceThumbnail();
}

QVideoPlayDlgEx::~QVideoPlayDlgEx() = default;

// The panel keeps using the set from the last OnQueryRecordNotify, and the timer has it walked
// every 100 ms, so the former set must stay alive until the next notify.
void QVideoPlayDlgEx::SetRecordsInfo(KWX::QueryRecFileSet* records)
{
    m_records = records;
}

void QVideoPlayDlgEx::OnQueryRecordNotify()
{
    m_thumbnail->SetRecordsInfo(m_records);
}

void QVideoPlayDlgEx::SetQueryRecordType(int type)
{
    m_thumbnail->SetQueryRecordType(type);
}

// HasRecords judges by this window too, so the handle may switch at the next tick, before the
// cards are rebuilt.
void QVideoPlayDlgEx::SetUserQueryTime(const QDateTime& start, const QDateTime& end)
{
    m_thumbnail->SetUserQueryTime(start, end);
}

void QVideoPlayDlgEx::OnShowThumbnail()
{
    m_thumbnailShown = !m_thumbnailShown;
    m_thumbnail->setVisible(m_thumbnailShown);
    // Set from the flag because the timer also calls this slot without a click; setChecked does
    // not raise clicked, so the slot is not entered again.
    m_showButton->setChecked(!m_thumbnailShown);
    // Polishing anew makes the style sheet match its rules against the changed check state.
    m_showButton->style()->unpolish(m_showButton);
    m_showButton->style()->polish(m_showButton);
    m_showButton->update();
    PlaceThumbnail();
}

// In a grid of 1000 by 600, y is 280. The open panel starts at 796 and the handle at 788,
// overlapping the panel by 2 pixels; closed, the handle starts at 991. Both are raised, the handle
// last, so that it stays on top.
void QVideoPlayDlgEx::PlaceThumbnail()
{
    const int y = (height() - kHandleHeight) / 2;
    if (m_thumbnailShown) {
        m_thumbnail->setGeometry(width() - kPanelWidth, 0, kPanelWidth, height());
        m_showButton->setGeometry(width() - kPanelWidth - 8, y, kHandleWidth, kHandleHeight);
    } else {
        m_showButton->setGeometry(width() - 9, y, kHandleWidth, kHandleHeight);
    }
    m_thumbnail->raise();
    m_showButton->raise();
}

void QVideoPlayDlgEx::timerEvent(QTimerEvent* event)
{
    // Timers of the base class arrive here as well and have to be passed on.
    if (event->timerId() != m_timerId) {
        QVideoPlayDlg::timerEvent(event);
        return;
    }
    // The handle stays usable while any page lists a recording, so that the user can reach the other pages.
    if (!m_thumbnail->HasRecords()) {
        if (m_thumbnailShown)
            OnShowThumbnail();
        m_showButton->setEnabled(false);
    } else {
        m_showButton->setEnabled(true);
    }
}

void QVideoPlayDlgEx::resizeEvent(QResizeEvent* event)
{
    QVideoPlayDlg::resizeEvent(event);
    PlaceThumbnail();
}

bool QVideoPlayDlgEx::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    // Here Alt+F4 is the window manager's, which closes through closeEvent; no key message reaches the dialog.
    return QVideoPlayDlg::nativeEvent(eventType, message, result);
}
