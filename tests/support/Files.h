#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

#include <iosfwd>

/// A path in this process's scratch folder, which is outside the data root. Nothing is created but that folder.
QString TempPath(const QString& name = {});

/// The file's bytes; empty if it cannot be read.
QByteArray ReadFile(const QString& path);

/// Writes the file, creating its folders. A failure fails the test.
void WriteFile(const QString& path, const QByteArray& content);

/// A JPEG file's bytes: a picture of one colour.
QByteArray JpegOf(const QSize& size, const QColor& colour, int quality = -1);

/// For GoogleTest's failure messages.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
