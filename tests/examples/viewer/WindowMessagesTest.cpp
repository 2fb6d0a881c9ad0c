#include "WindowMessages.h"

#include "Common/QKIVUIEvent.h"
#include "Common/qcommon.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(WindowMessages, APictureToSearchForBecomesItsSignalAndOtherMessagesNothing)
{
    viewer::WindowMessages messages;
    QSignalSpy search(&messages, &viewer::WindowMessages::sgnSearchByPicture);
    QCommon::QtSendMessage(&messages, UiMessage::GotoModule, 3);
    QCommon::QtSendMessage(&messages, UiMessage::SearchByPicture, 2);
    ASSERT_EQ(search.size(), 1);
    EXPECT_EQ(search[0][0].toInt(), 2);
}
