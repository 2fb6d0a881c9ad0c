/*
 * Watches the application for message boxes and the notifier for notices, and keeps their texts
 * for tests to check.
 */
#include "support/Prompts.h"

#include "VeskGUI/VeskMessageNotify.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

MessageBoxAnswerer::MessageBoxAnswerer(VeskGUI::VeskMessageBox::StandardButton button)
    : answer(button)
{
    qApp->installEventFilter(this);
}

bool MessageBoxAnswerer::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = event->type() == QEvent::Show ? qobject_cast<VeskGUI::VeskMessageBox*>(watched) : nullptr;
    // A spontaneous show comes from the window system, such as on restoring a window, and would
    // record the box twice.
    if (box && !event->spontaneous()) {
        texts.append(box->GetText());
        // The click waits for the event loop, so the box finishes showing first.
        if (QPushButton* button = box->GetButton(answer))
            QTimer::singleShot(0, button, &QPushButton::click);
        else
            QTimer::singleShot(0, box, &QWidget::close);
    }
    return false;
}

NoticeRecorder::NoticeRecorder()
{
    using VeskGUI::VeskMessageNotify;
    connect(VeskGUI::VeskSingleton<VeskMessageNotify>::Instance(), &VeskMessageNotify::SignalNotified, this,
            [this](VeskMessageNotify::Kind, const QString& title, const QString& text) {
                titles.append(title);
                texts.append(text);
            });
}
