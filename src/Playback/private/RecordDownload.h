#pragma once

#include "KWX/RecordFile.h"

#include <QFile>
#include <QMutex>
#include <QString>

#include <optional>
#include <vector>

namespace Ambrel {

/// The file and progress of one player's record download. Its operations are callable from any thread; the data
/// arrives on a media thread while the GUI thread starts and stops downloads. Nothing here calls out while the
/// lock is held.
class RecordDownload
{
public:
    enum State
    {
        None = 0,
        Downloading = 1,
        Finished = 2,
        Closing = 3,
    };

    /// What a chunk changed, for the player to announce.
    struct Progress
    {
        std::optional<int> percent; ///< set when the percent changed
        bool finished = false;
        bool failed = false;
        QString path;                ///< of the file, when finished or failed
        std::optional<int> failedId; ///< of the download that failed, when it was known
    };

    /// The estimated size in KB of a query range, from the record files that the query found; 0 without files, and
    /// the largest value when it passes 64 bits.
    static quint64 EstimateKB(const std::vector<KWX::RecordFileInfo>& files, quint32 queryStart, quint32 queryEnd);
    /// Seconds since 1970 of a local date and time.
    static quint32 NetTime2Time(const KWX::tagKIV_NET_TIME& time);

    /// The estimate of the record being played; 0 for none. It drives the percent only.
    void SetEstimate(quint64 kilobytes);
    quint64 Estimate() const;

    /// Creates the file, replacing one of that path, and starts counting. False, with nothing started, if the file
    /// cannot be written or a download runs.
    bool Begin(const QString& path);
    /// The component's id for the download begun; chunks of other ids are dropped. A negative id, or one whose
    /// failure was reported before it was known, ends it as failed: then true.
    bool SetId(int id);
    /// Writes a chunk of the download `id`, or of the running one; length 0 ends it. A write that fails ends it
    /// as failed.
    Progress Chunk(std::optional<int> id, const char* data, int length);
    /// What a reported failure meant for the download.
    struct Failure
    {
        enum Claim
        {
            NotOurs,  ///< another id, or no download runs
            Ended,    ///< the running download failed; `path` is its file
            Deferred, ///< the download's id is not known yet; `SetId` tells whether it was this one
        } claim = NotOurs;
        QString path;
    };
    /// Ends the running download as failed, if `id` is its own.
    Failure Fail(int id);
    /// Ends the running download, if any, removes its incomplete file and gives its id for the component to stop.
    /// Later chunks are dropped.
    std::optional<int> Stop(State next = None);

    State GetState() const;
    /// Leaves a finished or closed download behind, so that a new one may begin.
    void Reset();
    quint64 Downloaded() const;

private:
    /// With the lock held. Gives the id of the download.
    std::optional<int> EndFailed();

    mutable QMutex m_mutex;
    State m_state = None;
    QFile m_file;
    std::optional<int> m_id;          ///< unknown until DownloadByTime returns
    std::vector<int> m_earlyFailures; ///< ids reported failed while `m_id` was unknown
    quint64 m_estimateKB = 0;
    quint64 m_downloaded = 0;
    int m_lastPercent = -1;
};

} // namespace Ambrel
