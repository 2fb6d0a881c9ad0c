/*
 * Tests a modal wait dialog that stays up while a call runs and returns when the call ends. Work
 * plays the long call: it blocks until released, which gives a timer on the GUI thread time to try
 * to dismiss the dialog. Atomics carry the signals between the two threads.
 */
#include "VeskGUI/VeskWaitDialog.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Work
{
    std::atomic<bool> release = false;
    std::atomic<bool> ran = false;
    // The counter is taken by reference, so the test's own variable shows how often the call was
    // made.
    bool Run(int& calls)
    {
        ++calls;
        while (!release)
            QThread::msleep(5);
        ran = true;
        return true;
    }
};

} // namespace

TEST(WaitDialog, CannotBeDismissedWhileTheCallRunsAndClosesWhenItEnds)
{
    ForEachSkin([] {
        Work work;
        int calls = 0;
        bool escapedAndClosed = false;
        // This must be queued before RunWithWaitDialog, which blocks; the dialog's own event loop
        // then runs it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<VeskGUI::VeskWaitDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Snapshot(*dialog, "wait-dialog");
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
            dialog->close();
            // The state is read before the release, because afterwards the dialog may close for
            // the right reason.
            escapedAndClosed = dialog->isVisible() && dialog->IsWaiting();
            work.release = true;
        });
        bool result = false;
        const int answer = VeskGUI::VeskSingleton<VeskGUI::VeskWaitDialogWatcher>::Instance()->RunWithWaitDialog(
            &work, &Work::Run, calls, nullptr, nullptr, &result);
        EXPECT_TRUE(escapedAndClosed);
        EXPECT_TRUE(work.ran);
        EXPECT_TRUE(result);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer, QDialog::Accepted);
    });
}

TEST(WaitDialog, ACallThatEndsAtOnceStillReturns)
{
    Work work;
    // Released beforehand, the call can finish before the dialog is even up, and the wait must
    // still end.
    work.release = true;
    int calls = 0;
    EXPECT_EQ(VeskGUI::VeskSingleton<VeskGUI::VeskWaitDialogWatcher>::Instance()->RunWithWaitDialog(
                  &work, &Work::Run, calls, nullptr, nullptr),
              QDialog::Accepted);
    EXPECT_EQ(calls, 1);
}
