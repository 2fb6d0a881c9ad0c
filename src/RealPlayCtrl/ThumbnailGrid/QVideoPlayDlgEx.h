#pragma once

#include "Common/Export.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"

#include <QDateTime>

class QPushButton;
class ThumbnailWidget;

namespace KWX {
struct QueryRecFileSet;
}

/// The video grid with a record panel that opens over its right edge. The handle that opens the panel works only
/// while the panel lists recordings; the panel's record signals are relayed to the owner. The record set is
/// borrowed. GUI thread only.
class AMBREL_EXPORT QVideoPlayDlgEx : public QVideoPlayDlg
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 204;

    QVideoPlayDlgEx(QWidget* parent = nullptr, bool surfaceFlag = false, bool secondFlag = false);
    ~QVideoPlayDlgEx() override;

    /// Stored; shown at the next OnQueryRecordNotify.
    void SetRecordsInfo(KWX::QueryRecFileSet* records);
    void OnQueryRecordNotify();
    void SetQueryRecordType(int type);
    void SetUserQueryTime(const QDateTime& start, const QDateTime& end);

signals:
    void SignalShowCameraRecords(QString strCameraID);
    void SignalCheckedDeviceRecordItem(QString strCameraID, void* record, bool checked);
    void SignalDoubleClickDeviceRecordItem(QString strCameraID, unsigned int time);
    void SignalSaveRecord();
    void SignalCancleChannelItemCheck(QString strCameraID);
    void SignalClearCheckedRecordItem();

private slots:
    void OnShowThumbnail();

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    void PlaceThumbnail();

    ThumbnailWidget* m_thumbnail;
    QPushButton* m_showButton;
    bool m_thumbnailShown = false;
    KWX::QueryRecFileSet* m_records = nullptr;
    int m_timerId = 0;
};
