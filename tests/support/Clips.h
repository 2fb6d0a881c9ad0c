#pragma once

#include <QColor>
#include <QDateTime>
#include <QSize>
#include <QString>

#include <memory>

namespace host {
class Host;
}

/// H.264 at 25 frames a second: a plain colour, with a white block that travels along the lowest eighth.
struct Clip
{
    QColor colour = Qt::red;
    int seconds = 2;
    QSize size = {320, 240};
    int frames = -1; ///< How many pictures, in place of the seconds' worth: fewer than a second's make a shorter clip.
};

/// Writes the clip and returns its path, which is a new one in the scratch folder unless given.
QString MakeClip(const Clip& clip = {}, QString path = {});

/// A recording as a recorder writes it: a file kept open that grows by pictures, its length stated only once it is
/// finished.
class GrowingClip
{
public:
    GrowingClip(const QString& path, const Clip& clip);
    ~GrowingClip();
    /// Writes so many pictures more; false if it cannot.
    bool Add(int frames);
    bool Finish();
    QString Path() const;
    int Frames() const;

private:
    struct Writer;
    std::unique_ptr<Writer> m_writer;
};

/// Puts the clip into the camera's folder of recordings, which it gets if it has none. Returns the file's path.
QString AddRecording(host::Host& host, const QString& cameraId, const QDateTime& start, const Clip& clip = {});

/// A new path in the client's day folder of the camera's device, which it creates, named as the client's recorder
/// names the file of a main stream begun at `start`; the host gets a client record folder in the scratch folder if it
/// has none. Empty for no such camera.
QString ClientRecordingPath(host::Host& host, const QString& cameraId, const QDateTime& start);

/// Puts the clip there, and returns the file's path.
QString AddClientRecording(host::Host& host, const QString& cameraId, const QDateTime& start, const Clip& clip = {});

/// Whether a pixel has the colour, as far as video coding keeps it.
bool LooksLike(const QColor& pixel, const QColor& colour);
