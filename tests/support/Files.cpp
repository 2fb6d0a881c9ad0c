/*
 * Gives tests scratch paths, whole-file reads and writes, JPEG bytes made in memory, and readable
 * Qt strings in failure messages.
 */
#include "support/Files.h"

#include "support/Sandbox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

QString TempPath(const QString& name)
{
    const QDir scratch(Sandbox::Folder() + "/scratch");
    scratch.mkpath(".");
    // An empty name gives the scratch folder itself, and an absolute one comes back unchanged.
    return scratch.filePath(name);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFileInfo(path).dir().mkpath(".");
    QFile file(path);
    // A failed ASSERT leaves only this function, so the calling test runs on after it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(file.write(content), content.size()) << qPrintable(path);
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

QByteArray JpegOf(const QSize& size, const QColor& colour, int quality)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG", quality));
    return bytes;
}
