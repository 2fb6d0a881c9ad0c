#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

/// Calls `body` once per skin, with that skin applied to the application. Build the widgets inside it.
void ForEachSkin(const std::function<void()>& body);

/// Renders the widget. If the environment variable AMBREL_SHOTS names a folder, the picture is also saved
/// there as "<name>-<skin>.png", to be looked at.
QImage Snapshot(QWidget& widget, const QString& name);
