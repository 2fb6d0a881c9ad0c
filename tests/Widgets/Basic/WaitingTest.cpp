/*
 * Checks the waiting widgets: how a wait ends, who owns its dialog, and how picture and message
 * advance. StartWaiting of WaitingWidget blocks until the wait is over, so whatever should end it
 * is queued beforehand.
 */
#include "Widgets/MyWait.h"
#include "Widgets/QModuleWaiting.h"
#include "Widgets/QWaitingDialog.h"
#include "Widgets/WaitingWidget.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QtWidgets>

#include <gtest/gtest.h>

TEST(Waiting, EndsByProgramTimeOutOrEscape)
{
    WaitingWidget wait;
    QSignalSpy abnormal(&wait, &WaitingWidget::sgnUnNormalExit);
    const auto run = [&](const std::function<void()>& meanwhile) {
        abnormal.clear();
        QTimer::singleShot(0, &wait, meanwhile);
        wait.StartWaiting();
        return std::pair(abnormal.size(), wait.GetIfCanceled());
    };
    const auto escape = [&] { QTest::keyClick(&wait, Qt::Key_Escape); };

    // Escape is ignored until it is enabled, so StopWaiting ends this run and no abnormal exit is
    // counted.
    EXPECT_EQ(run([&] {
                  escape();
                  wait.StopWaiting(true);
              }),
              std::pair(0, false));
    wait.SetPressESCToCancel(true);
    EXPECT_EQ(run(escape), std::pair(1, true));
    // A time-out is an abnormal exit but not a cancellation.
    wait.SetTimeOut(0);
    EXPECT_EQ(run([] {}), std::pair(1, false));
}

TEST(Waiting, DestroyedWhileWaitingLeavesTheWindowUsable)
{
    QWidget window;
    window.show();
    for (QWidget* parent : {&window, static_cast<QWidget*>(nullptr)}) {
        auto waiting = std::make_unique<QModuleWaiting>(parent);
        waiting->StartWaiting();
        const QPointer<QWidget> dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        const QMovie* movie = dialog->findChild<QMovie*>();
        EXPECT_TRUE(WaitUntil([&] { return movie->currentFrameNumber() > 0; }));
        waiting.reset();
        EXPECT_FALSE(QApplication::activeModalWidget());
        // With a parent the dialog outlives the waiting object; without one it goes with it.
        EXPECT_EQ(dialog.isNull(), !parent);
    }
}

TEST(Waiting, DialogLoopsItsFramesAndShowsTheCurrentMessage)
{
    ForEachSkin([] {
        QWaitingDialog dialog;
        dialog.show();
        const QMovie* movie = dialog.findChild<QMovie*>();
        // With 8 frames, say, ten calls show 0 to 7 and then 0 and 1.
        for (int step = 0; step < movie->frameCount() + 2; ++step)
            dialog.UpdateMovie();
        EXPECT_EQ(movie->currentFrameNumber(), 1);

        const auto* box = dialog.findChild<QTextEdit*>();
        // The second long message arrives while the box is already visible, so its text must be
        // replaced too.
        for (const QString& message : {QString("a ").repeated(300), QString("b ").repeated(300)}) {
            dialog.SetMsg(message);
            dialog.UpdateMovie();
            EXPECT_TRUE(WaitUntil([&] { return box->isVisible() && box->toPlainText() == message; }));
        }
        dialog.SetMsg("Saving the map");
        dialog.UpdateMovie();
        EXPECT_TRUE(WaitUntil([&] { return box->isHidden(); }));
        EXPECT_TRUE(dialog.mask().contains(box->geometry().center()));
        Snapshot(dialog, "waiting");
    });
}

TEST(Waiting, OverlayCentresItsPicture)
{
    MyWait overlay(nullptr, false);
    overlay.resize(200, 100);
    overlay.start();
    // The centre of 200 by 100 is (99, 49) in whole pixels; less half of 96 that gives 51 and 1.
    EXPECT_EQ(overlay.findChild<QLabel*>()->geometry(), QRect(51, 1, 96, 96));
    EXPECT_EQ(overlay.findChild<QMovie*>()->state(), QMovie::Running);
    overlay.stop();
    EXPECT_TRUE(overlay.isHidden());
    EXPECT_EQ(overlay.findChild<QMovie*>()->state(), QMovie::NotRunning);
}
