#pragma once

#include "Playback/RecordSegment.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <utility>

class PlayCtrlToolBar;
class QComboBox;
class QDateEdit;
class QAbstractButton;
class QLabel;
class QTimer;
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

/// A camera's recordings of one day on a time line, and a player that plays from where the time line is clicked on
/// through the later recordings to the day's last, each picture once, the files taken as they are when the playback
/// gets to them: a recording still written plays as far as it is written. GUI thread only, after
/// `QSystem::InitAmbrel`.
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
    /// Plays the camera shown from the time, in the recording that holds it, the earliest begun where two do, on to
    /// the day's end and nothing past it; false outside a recording or outside the day. A recording holds its start
    /// second but not its end second, so that a time where one ends and the next begins plays the next. The player's
    /// bar shows and seeks within the recording that shows.
    bool PlayFrom(const QDateTime& time);

    RecordSegmentList Recordings() const { return m_recordings; }
    /// The line beside the camera choice that tells the user what to do or what plays.
    QString Hint() const;
    /// Pauses or resumes what plays, as the tool bar's button does; false when nothing plays.
    bool Pause(bool pause);
    /// Ends what plays, as the tool bar's stop button does.
    void Stop();
    /// Shows the next picture and holds it, as the tool bar's step button does; false when nothing plays.
    bool Step();
    /// Plays at one of the speed button's rates, and labels the button with it; false for another rate.
    bool SetSpeed(double speed);
    /// Where the time line marks the play position.
    QDateTime PlayPosition() const { return m_position; }
    /// The recording that plays, by its place in Recordings(); -1 for none.
    int Playing() const;
    PlayCtrlToolBar* ToolBar() const { return m_toolBar; }

signals:
    /// The recordings of the camera and day shown have arrived.
    void sgnRecordingsShown();

private:
    static int OnRecordMessage(int code, JorvSdk::JORVSDKCBMessage* message, void* user);
    void TakeRecordings(const QString& channel, const std::pair<quint32, quint32>& span,
                        const RecordSegmentList& recordings);
    void AskForRecordings();
    void OnPaused(bool paused);
    /// What plays has ended, for the reason given.
    void Ended(const QString& why);
    /// The first recording with a second to play after `after`, in seconds since 1970; the list's end if none has.
    RecordSegmentList::const_iterator FirstToPlay(quint32 after) const;
    /// The recording that holds the time, the earliest begun where several do, or else the last begun before it;
    /// `otherwise` before the first.
    int RecordingAt(qint64 at, int otherwise) const;
    /// Has the play button show pause while something plays, and play otherwise.
    void ShowPlayState();
    /// The day's first second, and the next day's, in seconds since 1970.
    quint32 DayStart() const;
    quint32 DayEnd() const;
    /// Has the player's bar span the recording that shows, as far as it is known to reach now.
    void SpanTheBar();

    JorvSdk::IJORVSDKRecord* m_records = nullptr;
    QComboBox* m_cameras;
    QDateEdit* m_date;
    QLabel* m_hint; ///< What the page shows or waits for, while the player may still be empty.
    TimeProgressBar* m_timeLine = nullptr;
    Ambrel::QRecordPlayer* m_player;
    PlayCtrlToolBar* m_toolBar;
    QAbstractButton* m_playPause; ///< Checked, it shows pause: it is checked while the picture plays.
    QTimer* m_refresh;            ///< Asks again for today's recordings, which grow while the cameras record.
    QTimer* m_follow;             ///< Moves the time line's mark along with what plays.
    QDateTime m_position;
    int m_playing = -1;        ///< The recording clicked, by its place in m_recordings, while it plays; -1 for none.
    quint64 m_playbacks = 0;   ///< How many the page has begun, so that what one said is told from a later one's.
    bool m_paused = false;     ///< What plays is paused.
    bool m_onePicture = false; ///< Paused by a step, which the hint says.
    bool m_listShown = false;  ///< Whether the time line shows the answer for the camera and day.
    bool m_stopping = false;   ///< The page itself ends what plays.
    QString m_camera;
    QString m_queried;                         ///< The channel of the query whose answer is awaited.
    std::pair<quint32, quint32> m_queriedSpan; ///< And its span, in seconds since 1970.
    QDate m_day;
    std::pair<QString, QDate> m_played; ///< The camera and day that the page last played, which the bar spans.
    RecordSegmentList m_recordings;
};

} // namespace viewer
