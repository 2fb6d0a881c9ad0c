/*
 * Checks how QCommon delivers messages to widgets. A MessageRecorder receives them, so the order
 * of its list tells a direct delivery from one that went through the event queue. The second test
 * also answers the question shown for some devices.
 */
#include "Common/qcommon.h"
#include "MessageRecorder.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

using UiMessages = HostFixture;

TEST_F(UiMessages, SentOnesArriveAtOnceAndPostedOnesLater)
{
    // Does not fit in 32 bits, so a narrowing of wParam or lParam on the way would show.
    constexpr qint64 kWide = qint64{1} << 40;
    MessageRecorder receiver;
    QCommon::QtSendMessage(nullptr, 7);
    QCommon::QtPostMessage(&receiver, 8, 1, 2, 3);
    QCommon::QtSendMessage(&receiver, 9, kWide, -kWide, 4);
    // Message 8 was issued first but waits in the event queue, so 9 is alone here.
    EXPECT_EQ(receiver.received, (Messages{{9, kWide, -kWide, 4}}));

    ASSERT_TRUE(WaitUntil([&] { return receiver.received.size() == 2; }));
    EXPECT_EQ(receiver.received.back(), (Messages::value_type{8, 1, 2, 3}));
}

TEST_F(UiMessages, DeviceWithoutPagesOfOursIsOfferedItsWebPage)
{
    const qint64 camera = m_host.Devices().Add(host::Device::Camera("Gate"));
    const qint64 alarmHost = m_host.Devices().Add({"Panel", DeviceType::AlarmHost});

    for (const quint32 message : {UiMessage::ConfigureDevice, UiMessage::ConfigureDeviceEx}) {
        // Answers the prompt with No, and must exist before the first message, because the
        // question comes up inside the send.
        MessageBoxAnswerer user(VeskGUI::VeskMessageBox::No);
        MessageRecorder receiver;
        QCommon::QtSendMessage(&receiver, message, camera);
        QCommon::QtSendMessage(&receiver, message, alarmHost);
        QCommon::QtPostMessage(&receiver, message, camera);

        ASSERT_TRUE(WaitUntil([&] { return receiver.received.size() >= 2; }));
        // The camera message that was sent is missing: it would have come before the one for the
        // alarm host. The posted one does arrive, and it raises no second question.
        EXPECT_EQ(receiver.received, (Messages{{message, alarmHost, 0, 0}, {message, camera, 0, 0}}));
        EXPECT_EQ(user.texts.size(), 1);
    }
}
