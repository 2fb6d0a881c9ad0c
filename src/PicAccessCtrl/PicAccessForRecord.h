#pragma once

#include "Common/Export.h"
#include "KWX/Types.h"

#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QObject>

#include <memory>
#include <vector>

class QTimer;

namespace KWX {
struct RenderMsg;
}

/// One picture asked of a render port for a record.
struct RecordPicRequest
{
    int port = -1;
    QString path; ///< the picture file, "/" separated
    QString cameraId;
    int streamType = -1; ///< 1 main, 2 first sub, 3 second sub stream
    KWX::pic_format_e format = KWX::PicFormatJpeg;
    /// Shared, so that a capture given up on keeps its buffer for a render component that still writes into it.
    std::shared_ptr<std::vector<char>> buffer;
    int capturedLength = 0;
    bool captureAsked = false;
    QDateTime requestTime;
};

/// Takes one picture of a render port when a local recording of it starts, and saves it beside the record.
///
/// A request is accepted at once; its outcome follows as exactly one SignalCaptureResult, at the latest
/// kMaxWaitMs after the request. CapturePicForRecord is callable from any thread; the rest lives on the object's
/// thread, which is the GUI thread. The render and picture access components come from the host's module set.
class AMBREL_EXPORT PicAccessForRecord : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_WAIT_TIME = 10000;
    static constexpr int kMaxWaitMs = MAX_WAIT_TIME;
    static constexpr qint64 kMaxBufferSize = 197769601;

    enum Result
    {
        Accepted = 0,
        NoPath = -1,
        Pending = -2,
        NoComponent = -3,
    };

    explicit PicAccessForRecord(QObject* parent = nullptr);
    ~PicAccessForRecord() override;

    /// An empty path is built from the record folder setting, the camera's names and now; one folder per device
    /// or per channel. A Result.
    int CapturePicForRecord(int port, QString cameraId, int streamType, KWX::pic_format_e format, QString path,
                            bool perDeviceFolder);

    /// The bytes a picture of that size can take in the format; 0 for an unknown format, and more than
    /// kMaxBufferSize for sizes that overflow.
    static qint64 GetPicBuffSize(KWX::pic_format_e format, int width, int height);

    /// The path that CapturePicForRecord builds for an empty one; empty when none can be built.
    static QString BuildRecordPicPath(const QString& cameraId, int streamType, KWX::pic_format_e format,
                                      bool perDeviceFolder, const QDateTime& now = QDateTime::currentDateTime());

signals:
    /// On the object's thread. The path is the picture's, also on failure.
    void SignalCaptureResult(int iRenderPort, bool bSuccess, QString strFilePath);
    void SignalPictureSizeChanged(int port, int width, int height);
    void SignalPictureCaptured(int port, int length, int result);

private slots:
    void OnPicSizeChanged(int port, int width, int height);
    void OnPicCaptured(int port, int length, int result);
    void OnDealingTimer();

private:
    static int RenderMsgCallback(int, KWX::RenderMsg* message, void* user);

    /// With the lock held: the buffer for the picture, once the port knows its size. False while it does not.
    bool PrepareBuffer(RecordPicRequest& request);
    void AskCapture(RecordPicRequest& request);
    /// With the lock held: writes the picture and removes the request. True if the file is complete.
    bool SavePic(int port, QString* path);

    QMap<int, RecordPicRequest> m_requests;
    /// Buffers of captures given up on while asked, until their port answers.
    QMultiMap<int, std::shared_ptr<std::vector<char>>> m_abandoned;
    QMutex m_lock;
    QTimer* m_timer;
};
