#pragma once

#include "Playback/RecordSegment.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class TimeProgressBar;

namespace Ambrel {
class QRecordPlayer;
}

namespace JorvSdk {
class IJORVSDKEntity;
class IJORVSDKRecord;
struct JORVSDKCBMessage;
} // namespace JorvSdk

namespace viewer {

/// A camera's recordings of one day on a time line, and a player that plays from where the time line is clicked to
/// the end of that recording. GUI thread only, after `QSystem::InitAmbrel`.
class PlaybackPage : public QWidget
{
    Q_OBJECT

public:
    PlaybackPage(JorvSdk::IJORVSDKEntity* sdk, QWidget* parent = nullptr);
    ~PlaybackPage() override;

    /// The cameras to choose from, by id and name; the first is shown.
    void SetCameras(const QStringList& cameraIds, const QStringList& names);
    /// Asks for the camera's recordings of the local day that holds `day`.
    void ShowDay(const QString& cameraId, const QDate& day);
    /// Plays the camera shown from the time to the end of the recording that holds it; false outside a recording.
    bool PlayFrom(const QDateTime& time);

    RecordSegmentList Recordings() const { return m_recordings; }
    /// The line beside the camera choice that tells the user what to do or what plays.
    QString Hint() const;

signals:
    /// The recordings of the camera and day shown have arrived.
    void sgnRecordingsShown();

private:
    static int OnRecordMessage(int code, JorvSdk::JORVSDKCBMessage* message, void* user);
    void TakeRecordings(const QString& channel, const RecordSegmentList& recordings);

    JorvSdk::IJORVSDKRecord* m_records = nullptr;
    QComboBox* m_cameras;
    QLabel* m_hint; ///< What the page shows or waits for, while the player may still be empty.
    TimeProgressBar* m_timeLine = nullptr;
    Ambrel::QRecordPlayer* m_player;
    QString m_camera;
    QString m_queried; ///< The channel of the query whose answer is awaited.
    QDate m_day;
    RecordSegmentList m_recordings;
};

} // namespace viewer
