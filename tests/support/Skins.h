#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

/// Calls `body` once per skin, with that skin applied to the application. Build the widgets inside it.
void ForEachSkin(const std::function<void()>& body);

/// Renders the widget. If the environment variable AMBREL_SHOTS names a folder, the picture is also saved
/// there as "<name>-<skin>.png", to be looked at.
QImage Snapshot(QWidget& widget, const QString& name);

/// The contrast, as the ratio of relative luminances, between the commonest colour in the area (its ground) and the
/// colour there that stands out from it most (its text): 1 for an area of one colour, 21 for black on white.
double TextContrast(const QImage& picture, const QRect& area);
