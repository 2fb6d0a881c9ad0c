/*
 * Runs the Google Test suite under one sandbox and one QApplication; merely listing the tests
 * creates neither.
 */
#include "support/MissingPictureListener.h"
#include "support/Sandbox.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const bool needsRealWindows = GTEST_FLAG_GET(filter).find("OnX11") != std::string::npos;
    // Declared before the application, so it is destroyed after it.
    const Sandbox sandbox(needsRealWindows ? Sandbox::Display::X11 : Sandbox::Display::Offscreen);
    const QApplication application(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new MissingPictureListener);
    const int result = RUN_ALL_TESTS();
    // Carries out deleteLater() calls still pending after the tests, while the application exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
