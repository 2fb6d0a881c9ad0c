#include "PlaybackPage.h"

#include "Common/ChannelId.h"
#include "JorvSdk/IJORVSDKEntity.h"
#include "JorvSdk/IJORVSDKRecord.h"
#include "Playback/PlayCtrlToolBar.h"
#include "Playback/PlaySpeed.h"
#include "Playback/QRecordPlayer.h"
#include "Playback/TimeProgressBar.h"
#include "kalp/Log.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace viewer {

namespace {

constexpr int kContinuousKind = 1;
constexpr std::chrono::seconds kRefreshPeriod(10);
constexpr std::chrono::milliseconds kFollowPeriod(500);

/// How the record module names a camera's channel.
QString ComponentChannel(const QString& cameraId)
{
    return Ambrel::ChannelId::PlaybackText(cameraId);
}

quint32 Seconds(const KWX::tagKIV_NET_TIME& time)
{
    const QDateTime local(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second));
    return quint32(local.toSecsSinceEpoch());
}

} // namespace

PlaybackPage::PlaybackPage(JorvSdk::IJORVSDKEntity* sdk, QWidget* parent)
    : QWidget(parent)
    , m_records(sdk ? JorvSdk::FindModule<JorvSdk::IJORVSDKRecord>(sdk) : nullptr)
    , m_cameras(new QComboBox(this))
    , m_date(new QDateEdit(QDate::currentDate(), this))
    , m_hint(new QLabel(this))
    , m_player(new Ambrel::QRecordPlayer(this))
    , m_toolBar(new PlayCtrlToolBar(this))
    , m_playPause(m_toolBar->findChild<QAbstractButton*>(QStringLiteral("btnPalyPause")))
    , m_refresh(new QTimer(this))
    , m_follow(new QTimer(this))
{
    setObjectName("PlaybackPage");
    m_player->SetLogical(nullptr);
    m_player->Init();
    // A day's playback shows nothing of the next day.
    m_player->SetExactEnd(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    auto* header = new QHBoxLayout;
    // Cameras may be given once the page shows: their names are not cut to the empty box's width.
    m_cameras->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    header->addWidget(m_cameras);
    m_date->setObjectName("PlaybackDate");
    m_date->setCalendarPopup(true);
    m_date->setToolTip(tr("The day whose recordings are shown"));
    header->addWidget(m_date);
    m_hint->setObjectName("PlaybackHint");
    header->addWidget(m_hint, 1);
    layout->addLayout(header);
    layout->addWidget(m_player, 1);
    // The viewer plays one recording at a time: of the bar, only what serves that is shown.
    for (QWidget* button : m_toolBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        static const QStringList kServed = {"btnPalyPause", "btnStop", "btnNextFrame", "btnFastPlay"};
        if (button->inherits("QAbstractButton") || button->inherits("QComboBox") || button->inherits("QFrame"))
            button->setVisible(kServed.contains(button->objectName()));
    }
    for (QWidget* group : m_toolBar->findChildren<QWidget*>(QStringLiteral("wgtSplitBar")))
        group->hide();
    layout->addWidget(m_toolBar);

    connect(m_cameras, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { ShowDay(m_cameras->itemData(index).toString(), m_date->date()); });
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (!m_camera.isEmpty())
            ShowDay(m_camera, day);
    });
    if (m_playPause) {
        m_playPause->setToolTip(tr("Play or pause"));
        // The button acts on what the page does, whatever its own check says after the click.
        connect(m_playPause, &QAbstractButton::clicked, this, [this] {
            if (m_playing >= 0)
                Pause(!m_paused);
            else if (const auto first = FirstToPlay(DayStart()); first != m_recordings.cend())
                PlayFrom(QDateTime::fromSecsSinceEpoch(std::max(first->start, DayStart())));
            ShowPlayState();
        });
    }
    ShowPlayState();
    if (auto* stop = m_toolBar->findChild<QAbstractButton*>(QStringLiteral("btnStop")))
        stop->setToolTip(tr("Stop"));
    if (auto* step = m_toolBar->findChild<QAbstractButton*>(QStringLiteral("btnNextFrame")))
        connect(step, &QAbstractButton::clicked, this, [this] { Step(); });
    if (auto* speed = m_toolBar->findChild<QAbstractButton*>(QStringLiteral("btnFastPlay")))
        connect(speed, &QAbstractButton::clicked, this,
                [this] { SetSpeed(PlaySpeed::Next(m_player->GetPlaySpeed()).speed); });
    connect(m_toolBar, &PlayCtrlToolBar::SignalStop, this, &PlaybackPage::Stop);
    connect(m_player, &Ambrel::QRecordPlayer::SignalPlayPause, this, &PlaybackPage::OnPaused);
    // A playback runs to the day's end through the recordings as they are when it gets to each, so that it ends only
    // where the day's files end then.
    connect(m_player, &Ambrel::QRecordPlayer::SignalPlayFinish, this,
            [this] { Ended(tr("The last recording of the day has ended.")); });
    connect(m_player, &Ambrel::QRecordPlayer::SignalNoRecord, this,
            [this] { Ended(tr("The recording cannot be played.")); });
    // Told before the player's no record, which then finds nothing playing.
    connect(m_player, &Ambrel::QRecordPlayer::SignalSeekRefused, this, [this](const QDateTime& at) {
        if (m_played != std::make_pair(m_camera, m_day))
            return; // The bar's time is of another camera or day than the page shows.
        m_playing = -1;
        m_hint->setText(tr("Nothing is recorded from %1 on.").arg(at.time().toString(QStringLiteral("HH:mm:ss"))));
        ShowPlayState();
    });

    connect(m_refresh, &QTimer::timeout, this, [this] {
        if (m_day == QDate::currentDate())
            AskForRecordings();
    });
    m_refresh->start(kRefreshPeriod);
    connect(m_follow, &QTimer::timeout, this, [this] {
        if (const QDateTime shown = m_player->GetPlayTime(); m_playing >= 0 && shown.isValid() && m_timeLine)
            m_timeLine->SetPlayPos(m_position = shown);
        SpanTheBar();
    });
    m_follow->start(kFollowPeriod);
    if (m_records)
        m_records->AddMessageCallback(&PlaybackPage::OnRecordMessage, this);
}

PlaybackPage::~PlaybackPage()
{
    if (m_records)
        m_records->RemoveMessageCallback(&PlaybackPage::OnRecordMessage, this);
    m_player->SetClose();
    m_player->StopPlayback();
}

void PlaybackPage::SetCameras(const QStringList& cameraIds, const QStringList& names)
{
    m_cameras->clear();
    for (int index = 0; index < cameraIds.size(); ++index)
        m_cameras->addItem(names.value(index, cameraIds.at(index)), cameraIds.at(index));
    if (!cameraIds.isEmpty())
        ShowDay(cameraIds.first(), QDate::currentDate());
}

void PlaybackPage::ShowDay(const QString& cameraId, const QDate& day)
{
    if (m_playing >= 0) {
        m_stopping = true;
        m_player->StopPlayback();
        m_stopping = false;
        m_playing = -1;
    }
    m_camera = cameraId;
    m_day = day;
    m_recordings.clear();
    m_listShown = false;
    m_hint->clear();
    ShowPlayState();
    // The time line covers one day from its construction, so a new day takes a new one.
    delete m_timeLine;
    m_timeLine = new TimeProgressBar(QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)), this);
    m_timeLine->setObjectName("TimeLine");
    static_cast<QVBoxLayout*>(layout())->addWidget(m_timeLine);
    connect(m_timeLine, &TimeProgressBar::SignalClicked, this,
            [this](uint seconds) { PlayFrom(QDateTime::fromSecsSinceEpoch(seconds)); });
    {
        const QSignalBlocker quiet(m_date);
        m_date->setDate(day);
    }
    AskForRecordings();
}

void PlaybackPage::AskForRecordings()
{
    const QString cameraId = m_camera;
    const QDate day = m_day;
    m_queried = ComponentChannel(cameraId);
    const QByteArray channel = m_queried.toUtf8();
    // Up to the next day's start, which the search leaves out: a recording begun in the day's last second is the
    // day's, and the next day's only if it runs on.
    const quint64 start = quint64(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch());
    const quint64 end = quint64(QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch());
    m_queriedSpan = {quint32(start), quint32(end)};
    if (!m_records || m_records->QueryRecord(channel.constData(), JorvSdk::IJORVSDKRecord::kAnyRecordType, start, end,
                                             kContinuousKind, 0) != 0)
        KALP_LOG(Warning, "Cannot ask for the recordings of %s", qUtf8Printable(cameraId));
}

QString PlaybackPage::Hint() const
{
    return m_hint->text();
}

bool PlaybackPage::Pause(bool pause)
{
    return m_playing >= 0 && m_player->PauseWndRecord(pause) == 0;
}

void PlaybackPage::Stop()
{
    m_stopping = true;
    m_player->StopPlayback();
    m_stopping = false;
    m_playing = -1;
    m_hint->setText(tr("Stopped. Click a recording on the time line to play it."));
    ShowPlayState();
}

bool PlaybackPage::Step()
{
    if (m_playing < 0)
        return false;
    const bool before = std::exchange(m_onePicture, true);
    if (m_player->StepFrame() != 0) {
        m_onePicture = before;
        return false;
    }
    m_hint->setText(tr("Paused on a single picture. Step on, or press play to go on."));
    return true;
}

bool PlaybackPage::SetSpeed(double speed)
{
    const PlaySpeed::Rate* rate = PlaySpeed::FindSpeed(speed);
    if (!rate || m_player->SetPlaySpeed(speed) != 0)
        return false;
    if (auto* button = m_toolBar->findChild<QAbstractButton*>(QStringLiteral("btnFastPlay")))
        button->setText(QString::fromLatin1(rate->label));
    return true;
}

void PlaybackPage::Ended(const QString& why)
{
    if (m_playing < 0)
        return;
    m_playing = -1;
    m_hint->setText(why);
    ShowPlayState();
}

int PlaybackPage::Playing() const
{
    if (m_playing < 0)
        return -1;
    // What plays goes on through the later recordings: the one that holds the picture shown, the earliest begun where
    // several do, or else the last begun before it.
    const QDateTime shown = m_player->GetPlayTime();
    return shown.isValid() ? RecordingAt(shown.toSecsSinceEpoch(), m_playing) : m_playing;
}

int PlaybackPage::RecordingAt(qint64 at, int otherwise) const
{
    int before = otherwise;
    for (int index = 0; index < m_recordings.size(); ++index) {
        const RecordSegment& recording = m_recordings[index];
        if (at >= recording.start && at < recording.end)
            return index;
        if (recording.start <= at)
            before = index;
    }
    return before;
}

RecordSegmentList::const_iterator PlaybackPage::FirstToPlay(quint32 after) const
{
    // The list is ordered by start; one shorter than its start second has no second to play, and of one begun the
    // day before only the day's part is played.
    after = std::max(after, DayStart());
    return std::find_if(m_recordings.cbegin(), m_recordings.cend(), [after](const RecordSegment& recording) {
        return recording.end > std::max(recording.start, after);
    });
}

quint32 PlaybackPage::DayStart() const
{
    return quint32(QDateTime(m_day, QTime(0, 0)).toSecsSinceEpoch());
}

quint32 PlaybackPage::DayEnd() const
{
    return quint32(QDateTime(m_day.addDays(1), QTime(0, 0)).toSecsSinceEpoch());
}

void PlaybackPage::SpanTheBar()
{
    const int index = Playing();
    if (index < 0 || index >= m_recordings.size())
        return;
    // The recording that shows, as the list tells it, but no shorter than what has shown of it: one still written
    // has grown since the list came.
    const RecordSegment& recording = m_recordings[index];
    const QDateTime shown = m_player->GetPlayTime();
    const qint64 reached = shown.isValid() ? shown.toSecsSinceEpoch() + 1 : 0;
    const qint64 from = std::max(recording.start, DayStart());
    const qint64 to = std::min(std::max<qint64>(recording.end, reached), qint64(DayEnd()));
    m_player->SetProgressSpan(QDateTime::fromSecsSinceEpoch(from), QDateTime::fromSecsSinceEpoch(to));
}

void PlaybackPage::OnPaused(bool paused)
{
    // The page's own stops before a new playback are no pause of the user's.
    if (m_stopping)
        return;
    if (m_playing < 0 && !paused && m_played != std::make_pair(m_camera, m_day)) {
        // The bar still spans what played of another camera or day, which this page no longer shows.
        m_stopping = true;
        m_player->StopPlayback();
        m_stopping = false;
        return;
    }
    m_paused = paused;
    if (!paused)
        m_onePicture = false;
    if (m_playing < 0 && !paused) {
        // The player's bar has played again what had stopped or ended: the page goes on with it as with its own. The
        // bar spans the recording that showed last, and its new picture may not show yet.
        ++m_playbacks;
        m_playing = std::max(0, RecordingAt(m_position.toSecsSinceEpoch(), 0));
    }
    ShowPlayState();
    if (m_playing < 0)
        return;
    if (!paused) {
        m_hint->setText(tr("Playing."));
        return;
    }
    // The player stops at the day's end, or when it cannot play, before it says so: what it says then is told, not a
    // pause. A click on the picture pauses it too; the user is told how to go on.
    QMetaObject::invokeMethod(
        this,
        [this, playback = m_playbacks] {
            if (playback == m_playbacks && m_playing >= 0 && m_paused && !m_onePicture)
                m_hint->setText(
                    tr("Paused. Click the picture or the play button to go on, or a recording on the time line."));
        },
        Qt::QueuedConnection);
}

void PlaybackPage::ShowPlayState()
{
    if (!m_playPause)
        return;
    m_playPause->setChecked(m_playing >= 0 && !m_paused);
    m_toolBar->SetPlayPauseEnabled(m_playing >= 0 || FirstToPlay(0) != m_recordings.cend());
}

bool PlaybackPage::PlayFrom(const QDateTime& time)
{
    const qint64 at = time.toSecsSinceEpoch();
    if (at < DayStart() || at >= DayEnd())
        return false;
    for (int index = 0; index < m_recordings.size(); ++index) {
        const RecordSegment& recording = m_recordings[index];
        if (at >= recording.start && at < recording.end) {
            m_timeLine->SetPlayPos(m_position = time);
            // To the day's end, through whatever recordings the day holds when the playback gets there.
            const QDateTime end = QDateTime::fromSecsSinceEpoch(DayEnd());
            // A new playback ends the one before; that end is not the one that ends the day.
            m_stopping = true;
            m_playing = -1;
            const bool playing = m_player->PlaybackDevRecord(m_camera, time, end) == 0;
            m_stopping = false;
            ++m_playbacks;
            m_playing = playing ? index : -1;
            if (playing)
                m_played = {m_camera, m_day};
            m_paused = false;
            m_onePicture = false;
            m_hint->setText(playing ? tr("Playing from %1.").arg(time.time().toString(QStringLiteral("HH:mm:ss")))
                                    : tr("The recording cannot be played."));
            if (playing)
                SpanTheBar();
            ShowPlayState();
            return playing;
        }
    }
    return false;
}

int PlaybackPage::OnRecordMessage(int, JorvSdk::JORVSDKCBMessage* message, void* user)
{
    if (!message || message->type != JorvSdk::QueryRecordMsg::kType)
        return 0;
    const auto& answer = *static_cast<JorvSdk::QueryRecordMsg*>(message);
    RecordSegmentList recordings;
    if (answer.result == 0) {
        for (const KWX::RecordFileInfo& file : answer.files)
            recordings.append({Seconds(file.startTime), Seconds(file.endTime), file.recordType});
    }
    // The answer comes on the module's thread, during which removing the callback waits; Qt drops the queued call
    // if the page is gone by then.
    auto* page = static_cast<PlaybackPage*>(user);
    QMetaObject::invokeMethod(
        page,
        [page, channel = QString::fromStdString(answer.channelId),
         span = std::make_pair(answer.startTime, answer.endTime),
         recordings] { page->TakeRecordings(channel, span, recordings); },
        Qt::QueuedConnection);
    return 0;
}

void PlaybackPage::TakeRecordings(const QString& channel, const std::pair<quint32, quint32>& span,
                                  const RecordSegmentList& recordings)
{
    // The alarm panel asks the same module about the same cameras, for the spans of their alarms.
    if (channel != m_queried || span != m_queriedSpan)
        return;
    const auto same = [](const RecordSegment& a, const RecordSegment& b) {
        return a.start == b.start && a.end == b.end && a.type == b.type;
    };
    if (m_listShown && std::equal(recordings.begin(), recordings.end(), m_recordings.begin(), m_recordings.end(), same))
        return;
    m_listShown = true;
    m_recordings = recordings;
    m_timeLine->SetRecordList(recordings, false);
    ShowPlayState();
    if (m_playing >= 0) {
        SpanTheBar();
        emit sgnRecordingsShown();
        return; // What plays keeps its line.
    }
    // Until something plays, the player is an empty area; the hint says why and what to do.
    const QString day = QLocale().toString(m_day, QLocale::ShortFormat);
    if (recordings.isEmpty())
        m_hint->setText(tr("No recordings of %1 on %2.").arg(m_cameras->currentText(), day));
    else if (recordings.size() == 1)
        m_hint->setText(tr("One recording on %1: click it on the time line to play it.").arg(day));
    else
        m_hint->setText(
            tr("%1 recordings on %2: click one on the time line to play it.").arg(recordings.size()).arg(day));
    emit sgnRecordingsShown();
}

} // namespace viewer
