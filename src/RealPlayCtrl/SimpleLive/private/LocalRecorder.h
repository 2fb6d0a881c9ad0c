#pragma once

#include "kalp/DMutex.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <string>

class QPicAccessCtrl;
class QRealPlayFunction;
struct Play_Wnd_Info;

namespace KWX {
class IRecordAccessComponent;
class IRealStreamComponent;
} // namespace KWX

namespace SimpleLive {

/// One window's local recording.
struct LocalRecordInfo
{
    int sessionId = -1;    ///< The record stream's session; -1 when idle.
    int recordHandle = -1; ///< The record task; -1 until the first frame has started its file.
    std::string folder;    ///< UTF-8, ending in "/".
    std::string cameraId;
    int streamType = 0;
};

/// Records cells to local files through a second stream of their cameras, whose sink is the record component, so
/// that the cells' own video is not touched. Entries follow the windows when cells swap places.
///
/// GUI thread, but for `OnFirstFrame`, which a stream thread calls; the entries are under one lock.
class LocalRecorder
{
public:
    struct Hooks
    {
        std::function<void(int window)> started;
        std::function<void(int window)> stopped;
        /// Title, text and notification kind.
        std::function<void(const QString&, const QString&, int)> notify;
    };

    static constexpr int kWindowCount = 64;

    /// `user` is what the streams are asked with and what their callbacks bring back.
    LocalRecorder(void* user, Hooks hooks);
    /// Closes every recording.
    ~LocalRecorder();

    void SetComponents(KWX::IRealStreamComponent* streams, KWX::IRecordAccessComponent* records,
                       QRealPlayFunction* engine, QPicAccessCtrl* pictures);
    KWX::IRecordAccessComponent* Records() const { return m_records; }

    bool IsRecording(int window) const;
    /// Requests the record stream of the cell; its file is started by its first frame.
    void Start(int window, const Play_Wnd_Info& cell);
    /// Stops the recording and names its file.
    void Stop(int window);
    /// Stops without naming the file.
    void StopQuietly(int window);
    void StopAll();
    void Swap(int a, int b);
    void OnFirstFrame(int result, long session);

    /// "<record path>/<device>_<yyyyMMdd>@<device id>/"; empty for an unknown device.
    static QString Folder(const QString& recordPath, qint64 deviceId, const QDate& day);

private:
    void Close(LocalRecordInfo& entry);
    void Failed(int window);

    void* m_user;
    Hooks m_hooks;
    KWX::IRealStreamComponent* m_streams = nullptr;
    KWX::IRecordAccessComponent* m_records = nullptr;
    QRealPlayFunction* m_engine = nullptr;
    QPicAccessCtrl* m_pictures = nullptr;
    mutable kalp::DMutex m_mutex;
    std::array<LocalRecordInfo, kWindowCount> m_entries;
};

} // namespace SimpleLive
