/*
 * Checks how the viewer turns its command line into sources, names and a skin, how cameras sharing
 * a name are told apart, and how button identifiers become readable text. The option tests go
 * through two helpers that split the parser's either-or result, one expecting options and the
 * other an error.
 */
#include "Options.h"
#include "Cameras.h"
#include "PlainWords.h"
#include "host/devices/DeviceManager.h"
#include "support/Clips.h"
#include "support/Files.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

viewer::Options Parsed(const QStringList& arguments)
{
    const auto parsed = viewer::ParseOptions(arguments);
    // Records a failure without stopping the test, which carries on with default options.
    if (const auto* error = std::get_if<QString>(&parsed))
        ADD_FAILURE() << error->toStdString();
    return std::get_if<viewer::Options>(&parsed) ? std::get<viewer::Options>(parsed) : viewer::Options();
}

QString ErrorOf(const QStringList& arguments)
{
    const auto parsed = viewer::ParseOptions(arguments);
    // An empty string means the arguments were accepted, so the tests below check for non-empty
    // text only.
    return std::get_if<QString>(&parsed) ? std::get<QString>(parsed) : QString();
}

} // namespace

TEST(ViewerOptions, SourcesAreNamedByNameOrByTheNameEqualsForm)
{
    const QString clip = TempPath("clip.mp4");
    // The file must exist, as a missing path is refused below, but its content need not be video.
    WriteFile(clip, "not really a video, but a readable file");
    const viewer::Options options = Parsed({"--name", "Front door", "rtsp://127.0.0.1/a", "Yard=rtsp://127.0.0.1/b",
                                            clip, "Back=" + clip, "--skin", "white"});
    EXPECT_EQ(options.sources, QStringList({"rtsp://127.0.0.1/a", "rtsp://127.0.0.1/b", clip, clip}));
    // Names run parallel to sources: "--name" applies to the source after it, and the unnamed clip
    // keeps an empty entry.
    EXPECT_EQ(options.names, QStringList({"Front door", "Yard", "", "Back"}));
    EXPECT_EQ(options.skin, "White");

    // A "--name" with no source after it is an error.
    EXPECT_FALSE(ErrorOf({"rtsp://127.0.0.1/a", "--name", "Loose"}).isEmpty());
    EXPECT_FALSE(ErrorOf({"--skin", "Blue"}).isEmpty());
    EXPECT_FALSE(ErrorOf({"Yard=/no/such/file.mp4"}).isEmpty());
}

TEST(ViewerCameras, NamesThatClashAreNumberedAndGivenOnesKept)
{
    // Every bearer of a repeated name gets a number, the first included; the single "Gate" stays
    // bare.
    EXPECT_EQ(viewer::UniqueNames({"clip", "127.0.0.1", "clip", "127.0.0.1", "Gate"}),
              QStringList({"clip 1", "127.0.0.1 1", "clip 2", "127.0.0.1 2", "Gate"}));
    // A number that another camera already bears is skipped.
    EXPECT_EQ(viewer::UniqueNames({"clip", "clip 2", "clip"}), QStringList({"clip 1", "clip 2", "clip 3"}));

    host::DeviceManager devices;
    const QStringList cameras = viewer::AddCameras(
        devices, {"rtsp://127.0.0.1/a", "rtsp://127.0.0.1/b", "rtsp://127.0.0.1/c"}, {}, {"", "", "Lobby"});
    EXPECT_EQ(viewer::CameraNames(devices, cameras), QStringList({"127.0.0.1 1", "127.0.0.1 2", "Lobby"}));
}

TEST(ViewerWords, ButtonNamesShowAsPlainWords)
{
    viewer::PlainWords words;
    QCoreApplication::installTranslator(&words);
    EXPECT_EQ(QObject::tr("CloseVideo"), "Close video");
    // Splitting at capitals would give "Ptz sound talk", so this one has wording of its own.
    EXPECT_EQ(QObject::tr("PtzSoundTalk"), "Talk");
    EXPECT_EQ(QObject::tr("InstantReplay"), "Instant replay");
    EXPECT_EQ(QObject::tr("Capture"), "Capture");
    // Only the QObject context is reworded here; the same key under another context comes back
    // unchanged.
    EXPECT_EQ(QCoreApplication::translate("Other", "CloseVideo"), "CloseVideo");
    // Translators are application-wide, so leaving it installed would affect later tests.
    QCoreApplication::removeTranslator(&words);
}
