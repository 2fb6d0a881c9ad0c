#pragma once

#include "Common/Sqlite.h"
#include "KWX/PicAccess.h"
#include "host/common/JobThread.h"
#include "host/media/Context.h"

#include <condition_variable>

namespace host::media {

/// Captures pictures, and lists the saved ones in the table `picture` of DatabasePath().
class CaptureComponent : public KWX::IPicAccessComponent
{
public:
    static constexpr int kSeriesLength = 3;

    explicit CaptureComponent(Context& context);
    ~CaptureComponent() override;

    static QString DatabasePath();

    int SetCapturePath(const char* folder) override;
    int StartCapture(KWX::IPicAccessListener* listener, long port, KWX::Pic_Format_e format) override;
    int ContinueCapture(KWX::IPicAccessListener* listener, long port, KWX::Pic_Format_e format, const char* extra,
                        const char* deviceId, const char* cameraId, const char* deviceName, const char* channelName,
                        int streamType) override;
    int SavePicture(const char* data, int length, KWX::Pic_Format_e format, const char* folder, const char* baseName,
                    int flags) override;
    int SavePicToDB(const char* data, int length, const KWX::PicDbInfo* info) override;
    void CancelCaptures() override;

private:
    /// Runs `work` on the component's thread, unless it is cancelled first. It gets the round to give to Rest.
    void Post(std::function<void(int round)> work);
    /// False if the round is cancelled.
    bool Rest(int round, std::chrono::milliseconds time);
    KWX::PicAccess_Ret_e SaveNextOfSeries(long port, const QString& folder, const QString& stem, KWX::PicDbInfo row,
                                          std::vector<KWX::PicCaptureInfo>& saved);
    bool HasPicture(long port) const;

    Context& m_context;
    std::mutex m_mutex;
    std::condition_variable m_cancelled;
    int m_round = 0; ///< Cancelling begins a new one.
    QString m_folder;
    std::recursive_mutex m_working;
    JobThread m_thread;
};

} // namespace host::media
