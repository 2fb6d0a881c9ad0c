#include "host/media/Recordings.h"
#include "KWX/NetTime.h"
#include "host/media/Context.h"
#include "host/media/Input.h"
#include "host/media/Packet.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/RandomDays.h"

#include <QDir>

#include <map>
#include <set>

namespace {

using host::media::kSecond;
using host::media::Recording;

/// A camera whose recordings are files that the client made of it in its day folder, as the local and alarm
/// recordings name them.
class MediaRecordings : public HostFixture
{
protected:
    /// Leaves the camera's day folder with these recordings alone; the clips are made once for each length and copied.
    void LayDay(const std::vector<Take>& takes)
    {
        QDir folder(QFileInfo(ClientRecordingPath(m_host, m_camera, kStart)).path());
        ASSERT_TRUE(folder.removeRecursively() && folder.mkpath("."));
        for (const Take& take : takes) {
            // A file just begun has nothing in it yet.
            if (take.frames == 0) {
                WriteFile(ClientRecordingPath(m_host, m_camera, kStart.addSecs(take.second)), {});
                continue;
            }
            auto clip = m_clips.find(take.frames);
            if (clip == m_clips.end())
                clip = m_clips.emplace(take.frames, MakeClip({Qt::green, 0, {64, 48}, take.frames})).first;
            ASSERT_TRUE(QFile::copy(clip->second, ClientRecordingPath(m_host, m_camera, kStart.addSecs(take.second))));
        }
    }

    std::vector<Recording> Find(qint64 from, qint64 to)
    {
        const qint64 origin = kStart.toSecsSinceEpoch();
        return host::media::FindRecordings(m_host.Media().Context(), m_camera.toStdString(), quint64(origin + from),
                                           quint64(origin + to));
    }

    /// Every span that the playback asks for, one of a second and one that runs ten seconds on from each second,
    /// finds what the day's list holds that reaches into it: the list's reading of the files, whatever began before.
    void ExpectSpansFindTheListed(const std::vector<Take>& takes)
    {
        const std::vector<Recording> listed = Find(-kLookBack, kLookAhead);
        const qint64 origin = kStart.toSecsSinceEpoch() * kSecond;
        // The list itself, counted from the files laid: from its start for its pictures, at 25 a second, and in
        // whole seconds from the one that holds its start to the first after its last picture. A file without video
        // is no recording.
        std::multiset<std::vector<qint64>> expectedList;
        for (const Take& take : takes) {
            if (take.frames > 0)
                expectedList.insert({take.second * kSecond,
                                     take.second * kSecond + take.frames * kSecond / kPicturesPerSecond, take.second,
                                     take.second + (take.frames + kPicturesPerSecond - 1) / kPicturesPerSecond});
        }
        std::multiset<std::vector<qint64>> listedTimes;
        for (const Recording& recording : listed) {
            const KWX::RecordFileInfo info = recording.Describe();
            listedTimes.insert({recording.start - origin, recording.end - origin,
                                kStart.secsTo(KWX::ToDateTime(info.startTime)),
                                kStart.secsTo(KWX::ToDateTime(info.endTime))});
        }
        ASSERT_EQ(listedTimes, expectedList);
        for (qint64 from = -1; from < kLookAhead - kPlayedOn; ++from) {
            for (const qint64 to : {from + 1, from + kPlayedOn}) {
                QStringList expected;
                for (const Recording& recording : listed) {
                    if (recording.end > origin + from * kSecond && recording.start < origin + to * kSecond)
                        expected << recording.path;
                }
                QStringList found;
                for (const Recording& recording : Find(from, to))
                    found << recording.path;
                ASSERT_EQ(found, expected) << "from " << from << " to " << to;
            }
        }
    }

    static constexpr qint64 kPicturesPerSecond = 25;
    static constexpr qint64 kLookBack = 3600;
    static constexpr qint64 kLookAhead = 40;
    static constexpr qint64 kPlayedOn = 11;
    const QDateTime kStart{QDate(2024, 5, 1), QTime(8, 0)};
    const QString m_camera = AddCamera("Gate");
    std::map<int, QString> m_clips;
};

TEST_F(MediaRecordings, ASpanFindsEveryRecordingThatReachesIntoItWhateverBeganBefore)
{
    constexpr int kFps = 25;
    const struct
    {
        const char* what;
        std::vector<Take> takes;
    } days[] = {
        {"an alarm recording inside a manual one", {{0, 12 * kFps}, {3, 2 * kFps}}},
        {"a short one begun after two longer", {{0, 6 * kFps}, {2, 14 * kFps}, {4, 2 * kFps}}},
        {"three begun in one second", {{0, 2 * kFps}, {2, 1 * kFps}, {2, 6 * kFps}, {2, 3 * kFps}}},
        {"a replay inside the second of three", {{12, 6 * kFps}, {15, 8 * kFps}, {17, 3 * kFps}}},
        {"nested three deep", {{0, 20 * kFps}, {2, 10 * kFps}, {4, 4 * kFps}, {5, 1 * kFps}}},
        {"the last ends inside an earlier longer one", {{0, 20 * kFps}, {5, 2 * kFps}}},
        {"shorter than a second, and one just begun", {{0, 4 * kFps}, {1, 5}, {6, 12}, {7, 0}, {9, 2 * kFps}}},
        {"apart, one ending where the next begins", {{0, 2 * kFps}, {2, 2 * kFps}, {30, 1 * kFps}}},
    };
    for (const auto& day : days) {
        SCOPED_TRACE(day.what);
        LayDay(day.takes);
        ExpectSpansFindTheListed(day.takes);
    }
}

TEST_F(MediaRecordings, AFileBeingWrittenIsMeasuredAgainAsItGrowsAndOneRemovedIsGone)
{
    constexpr int kFps = 25;
    LayDay({});
    const QString path = ClientRecordingPath(m_host, m_camera, kStart);
    const auto ends = [&] {
        std::vector<qint64> found;
        for (const Recording& recording : Find(0, 60))
            found.push_back(recording.end - kStart.toSecsSinceEpoch() * kSecond);
        return found;
    };
    // Fourteen digits that are no time name no recording.
    MakeClip({Qt::green, 0, {64, 48}, kFps},
             QString(path).replace(kStart.toString("yyyyMMddhhmmss"), "20241301080000"));
    WriteFile(path, {});
    EXPECT_EQ(ends(), std::vector<qint64>{}) << "just begun, it holds no video yet";
    for (const int seconds : {1, 3, 3, 7}) {
        SCOPED_TRACE(seconds);
        MakeClip({Qt::green, 0, {64, 48}, seconds * kFps}, path);
        EXPECT_EQ(ends(), std::vector<qint64>{seconds * kSecond});
        EXPECT_EQ(ends(), std::vector<qint64>{seconds * kSecond}) << "as it was, searched again";
    }
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(ends(), std::vector<qint64>{});
}

TEST_F(MediaRecordings, AFileStillWrittenIsMeasuredOnAsItGrowsAsFarAsAReadingFromItsStartFinds)
{
    LayDay({});
    const QString path = ClientRecordingPath(m_host, m_camera, kStart);
    GrowingClip growing(path, {Qt::green, 0, {64, 48}});
    QRandomGenerator random(TestSeed());
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(growing.Add(random.bounded(5, 3 * 25)));
        // The oracle: the file read through from its start, as it stands; nothing while its first pictures are still
        // on their way to it.
        host::media::Input input;
        const qint64 end = input.OpenFile(path) == 0 ? input.MeasureDuration() : 0;
        const std::vector<Recording> found = Find(0, 600);
        if (end == 0) {
            EXPECT_TRUE(found.empty()) << "nothing of it is written yet";
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].end - kStart.toSecsSinceEpoch() * kSecond, end);
        EXPECT_FALSE(found[0].finished);
    }
    ASSERT_TRUE(growing.Finish());
    const std::vector<Recording> found = Find(0, 600);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].finished);
    EXPECT_EQ(found[0].end - kStart.toSecsSinceEpoch() * kSecond, growing.Frames() * kSecond / 25);
}

TEST_F(MediaRecordings, AFileReplacedUnderItsNameByAnotherStillWrittenIsMeasuredAsTheNewOne)
{
    LayDay({});
    const QString path = ClientRecordingPath(m_host, m_camera, kStart);
    const auto measured = [&] {
        // The oracle: the file read through from its start, as it stands.
        host::media::Input input;
        return input.OpenFile(path) == 0 ? input.MeasureDuration() : 0;
    };
    qint64 oldSize = 0;
    qint64 oldEnd = 0;
    {
        GrowingClip old(path, {Qt::green, 0, {64, 48}});
        ASSERT_TRUE(old.Add(2 * 25));
        const std::vector<Recording> found = Find(0, 600);
        ASSERT_EQ(found.size(), 1u);
        oldEnd = measured();
        EXPECT_EQ(found[0].end - kStart.toSecsSinceEpoch() * kSecond, oldEnd);
        oldSize = QFileInfo(path).size();
    }
    // Begun again in the same second, as a recording deleted and made anew is: more bytes in fewer seconds.
    ASSERT_TRUE(QFile::remove(path));
    GrowingClip fresh(path, {Qt::red, 0, {1280, 720}});
    while (QFileInfo(path).size() < oldSize && fresh.Frames() < 25)
        ASSERT_TRUE(fresh.Add(2));
    const qint64 end = measured();
    ASSERT_GE(QFileInfo(path).size(), oldSize) << "the case needs a new file larger than the old one";
    ASSERT_GT(end, 0);
    ASSERT_LT(end, oldEnd);
    const std::vector<Recording> found = Find(0, 600);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].end - kStart.toSecsSinceEpoch() * kSecond, end);
}

TEST_F(MediaRecordings, DayFoldersClearedAwayAreForgottenOnceMoreThanTheMostKeptHaveBeenSearched)
{
    // A folder a day for longer than the most kept, each cleared away once searched, as an old day's folder is.
    const int days = int(host::media::MostProbedFoldersKept()) + 20;
    for (int day = 0; day < days; ++day) {
        const QDateTime start = kStart.addDays(-day);
        const QString path = ClientRecordingPath(m_host, m_camera, start);
        WriteFile(path, {});
        const qint64 origin = start.toSecsSinceEpoch();
        EXPECT_TRUE(host::media::FindRecordings(m_host.Media().Context(), m_camera.toStdString(), quint64(origin),
                                                quint64(origin + 60))
                        .empty());
        ASSERT_TRUE(QDir(QFileInfo(path).path()).removeRecursively());
    }
    EXPECT_LE(host::media::ProbedFoldersKept(), host::media::MostProbedFoldersKept());
}

TEST_F(MediaRecordings, RandomDaysFindWhatTheListHoldsForEverySpan)
{
    const quint32 seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "AMBREL_SEED=" << seed);
    QRandomGenerator random(seed);
    for (int day = 0; day < 25 && !HasFatalFailure(); ++day) {
        const std::vector<Take> takes = RandomDay(random);
        SCOPED_TRACE(testing::Message() << "day " << day);
        LayDay(takes);
        ExpectSpansFindTheListed(takes);
    }
}

} // namespace
