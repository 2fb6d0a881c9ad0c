#pragma once

#include "VeskGUI/VeskMessageBox.h"

#include <QObject>
#include <QStringList>

/// While it lives, presses a button of every message box that opens. A box without that button is closed.
class MessageBoxAnswerer : public QObject
{
public:
    explicit MessageBoxAnswerer(VeskGUI::VeskMessageBox::StandardButton button = VeskGUI::VeskMessageBox::Ok);

    VeskGUI::VeskMessageBox::StandardButton answer;
    QStringList texts; ///< of the boxes seen so far

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Collects the notices shown while it lives. Those from other threads arrive with the event loop.
class NoticeRecorder : public QObject
{
public:
    NoticeRecorder();

    QStringList titles;
    QStringList texts;
};
