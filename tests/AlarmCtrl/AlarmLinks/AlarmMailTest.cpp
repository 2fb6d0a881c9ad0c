/*
 * Follows alarms from the event handlers of the mail linkage to the mail that a loopback server
 * receives. The linkage collects alarms and pictures in two waiting lists, and a timer turns
 * whatever waits into one mail per interval, which is then sent away from the window's thread. The
 * fixture points the shared settings at the loopback server and arms a few alarm types; a test
 * changes those settings midway to see that they are read afresh. The text building is also tested
 * alone, with fixed names and no server.
 */
#include "AlarmCtrl/AlarmLinks/private/AlarmMail.h"
#include "ActionFixture.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkSMTP/AlarmLinkSMTP.h"
#include "MailServer.h"
#include "Smtp/Smtp.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QString kPassword = QString(40, 'p') + "-secret-" + QString(40, 'q'); // longer than the old 31 bytes

class AlarmMailTest : public LinkActionFixture
{
protected:
    AlarmMailTest()
    {
        // A reference to the settings that the linkage reads too, so a later change through
        // Settings() reaches it without a new InitComponent.
        tagSystemSetting& s = Settings();
        s.m_bSMTPSwitch = true;
        s.m_strSMTPServer = "127.0.0.1";
        s.m_iSMTPPort = m_server.Port();
        s.m_strSMTPUser = "guard";
        s.m_strSMTPPassword = kPassword;
        s.m_strSMTPSender = "client@example.com";
        s.m_lstSMTPReceiver = QStringList{"night@example.com", "chief@example.com"};
        s.m_iSMTPEncryptStyle = SMTP_MailConfig::None;
        // One second is the interval that the tests' waits are measured against: 1500 ms covers a
        // full round and some slack.
        s.m_iEmailSendInterval = 1;
        Arm(CameraSource(), 302, [](AlarmInfo& scheme) { scheme.tNotify.bSendEmail = true; });
        Arm(CameraSource(), 303, [](AlarmInfo& scheme) { scheme.tNotify.bSendEmail = true; });
        Arm(DoorSource(), 108, [](AlarmInfo& scheme) { scheme.tNotify.bSendEmail = true; });
        // Type 1 has a scheme that asks for no mail, which is a different case from a type with no
        // scheme at all.
        Arm(CameraSource(), 1, [](AlarmInfo& scheme) { scheme.tNotify.bSendEmail = false; });
    }

    void SetUp() override
    {
        // The skip and the ASSERT leave the function with a return, which a constructor does not
        // allow, so both stand in SetUp.
        if (!m_server.IsRunning())
            GTEST_SKIP() << "no loopback mail server (python3-aiosmtpd)";
        ASSERT_EQ(m_mail.InitComponent(Events(), Schemes()), 0);
    }

    static AlarmEvent Picture(const QString& path, const QDateTime& time)
    {
        // A picture arrives as an event like an alarm and through the same handler; its state and
        // path set it apart, and it is counted in a list of its own.
        AlarmEvent item = Alarm(CameraSource(), 302, time);
        item.nAlarmStat = AlarmState::IvsPicture;
        item.strPicPath = path;
        return item;
    }

    MailServer m_server;
    AlarmLinkSMTP m_mail;
};

QByteArray RandomBytes(int size)
{
    // The loop below writes every byte, so nothing uninitialised is read. The bound of 256 is
    // exclusive and yields 0 to 255, which covers bytes that cannot travel in a mail as plain
    // text.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}

} // namespace

TEST_F(AlarmMailTest, ThreeAlarmsAndAPictureGiveOneCompleteMail)
{
    LogCapture log;
    const QDateTime first(QDate(2024, 5, 1), QTime(8, 30, 15));
    const QString picturePath = TempPath("pictures/gate 1.jpg");
    const QByteArray picture = RandomBytes(150000);
    WriteFile(picturePath, picture);
    m_mail.OnEventOccur(Alarm(CameraSource(), 302, first));
    m_mail.OnEventOccur(Picture(picturePath, first));
    m_mail.OnEventOccur(Alarm(CameraSource(), 303, first.addSecs(5)));
    m_mail.OnACSEventOccur(Alarm(DoorSource(), 108, first.addSecs(9)));

    ASSERT_TRUE(WaitUntil([&] { return m_server.Mails().size() == 1; }));
    // The first mail alone does not prove that there is just one. Another interval passes so that
    // a second one would show up.
    QTest::qWait(1500);
    const QList<ReceivedMail> mails = m_server.Mails();
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& mail = mails[0];
    // The range runs from the first alarm to the last, 08:30:15 plus 9 seconds, across camera and
    // door events. The picture is not counted, so four events make 3 alarms.
    EXPECT_EQ(mail.subject, "2024-05-01 08:30:15-2024-05-01 08:30:24 have been appear 3 alarms");
    const QStringList lines = mail.body.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(mail.body);
    EXPECT_TRUE(lines[0].startsWith("2024-05-01 08:30:15-")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[0].contains("Gate camera")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[2].contains("Door controller")) << qPrintable(lines[2]);
    EXPECT_EQ(mail.receivers, (QStringList{"night@example.com", "chief@example.com"}));
    EXPECT_EQ(mail.from, QString("client@example.com"));
    EXPECT_EQ(mail.login, "guard\n" + kPassword.toUtf8());
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments[0], picture);
    // The attachment is named after the alarm's time and names. Of the file "gate 1.jpg" only the
    // suffix remains, and spaces are replaced.
    EXPECT_TRUE(mail.names[0].startsWith("2024-05-01-08:30:15-")) << qPrintable(mail.names[0]);
    EXPECT_TRUE(mail.names[0].endsWith(".jpg")) << qPrintable(mail.names[0]);
    EXPECT_FALSE(mail.names[0].contains(' ')) << qPrintable(mail.names[0]);
    EXPECT_EQ(m_mail.PendingAlarmCount(), 0);
    EXPECT_EQ(m_mail.PendingPictureCount(), 0);
    EXPECT_TRUE(WaitUntil([&] { return log.Count("The Email Send return,sent to") == 1; }));
    EXPECT_EQ(log.Count(kPassword.toUtf8()), 0);
    // Looking for the middle part too catches a password that was logged cut short.
    EXPECT_EQ(log.Count("-secret-"), 0);
    // Nothing waits, so the timer rests.
    EXPECT_TRUE(WaitUntil([&] { return !m_mail.IsTimerRunning(); }));
}

TEST_F(AlarmMailTest, OneAlarmIsItsOwnSubjectAndBodyLine)
{
    const QDateTime time(QDate(2024, 5, 1), QTime(9, 0, 0));
    m_mail.OnEventOccur(Alarm(CameraSource(), 302, time));
    ASSERT_TRUE(WaitUntil([&] { return m_server.Mails().size() == 1; }));
    const ReceivedMail mail = m_server.Mails()[0];
    EXPECT_TRUE(mail.subject.startsWith("2024-05-01 09:00:00-")) << qPrintable(mail.subject);
    // A single alarm has no range and no count: its one line serves as subject and body alike.
    // Trimming removes the line end after it.
    EXPECT_EQ(mail.body.trimmed(), mail.subject);
    EXPECT_TRUE(mail.attachments.isEmpty());
}

TEST_F(AlarmMailTest, AlarmsThatDoNotAskForMailAreNeverMailed)
{
    m_mail.OnEventOccur(Alarm(CameraSource(), 1));       // the scheme sends no mail
    m_mail.OnEventOccur(Alarm(CameraSource(), 4));       // no scheme
    m_mail.OnEventDisappear(Alarm(CameraSource(), 302)); // disappearing
    m_mail.OnACSEventDisappear(Alarm(DoorSource(), 108));
    Settings().m_bSMTPSwitch = false;
    m_mail.OnEventOccur(Alarm(CameraSource(), 302)); // mail switched off
    // The event loop runs while the switch is still off, so an alarm handled a little later would
    // also meet it off. Switching on again must not bring the alarm back.
    QTest::qWait(200);
    Settings().m_bSMTPSwitch = true;
    EXPECT_EQ(m_mail.PendingAlarmCount(), 0);
    EXPECT_FALSE(m_mail.IsTimerRunning());

    // A picture alone waits for an alarm, and then goes with it.
    const QString path = TempPath("pictures/alone.png");
    WriteFile(path, "png");
    m_mail.OnEventOccur(Picture(path, QDateTime::currentDateTime()));
    // More than one interval passes with a picture waiting and no mail goes out; the picture stays
    // in its list.
    QTest::qWait(1500);
    EXPECT_TRUE(m_server.Mails().isEmpty());
    EXPECT_EQ(m_mail.PendingPictureCount(), 1);
    m_mail.OnEventOccur(Alarm(CameraSource(), 303));
    ASSERT_TRUE(WaitUntil([&] { return m_server.Mails().size() == 1; }));
    EXPECT_EQ(m_server.Mails()[0].attachments, QList<QByteArray>{"png"});
}

TEST_F(AlarmMailTest, AlarmsWaitForAReceiverAndThePendingListIsBounded)
{
    // The list has one entry, but it is empty, so it does not count as a receiver.
    Settings().m_lstSMTPReceiver = QStringList{""};
    LogCapture log;
    // Five alarms more than the limit are sent, and the count must stop at the limit instead of
    // growing while nobody can be mailed.
    for (int i = 0; i < AlarmLinkSMTP::kMaxPendingAlarms + 5; ++i)
        m_mail.OnEventOccur(Alarm(CameraSource(), 302));
    ASSERT_TRUE(WaitUntil([&] { return m_mail.PendingAlarmCount() == AlarmLinkSMTP::kMaxPendingAlarms; }));
    EXPECT_GE(log.Count("alarms waiting for a mail: "), 1);
    QTest::qWait(1500);
    EXPECT_TRUE(m_server.Mails().isEmpty());
    EXPECT_EQ(m_mail.PendingAlarmCount(), AlarmLinkSMTP::kMaxPendingAlarms);
    // No further alarm is fired: the next round reads the new receiver and sends everything that
    // waited, one body line for each alarm.
    Settings().m_lstSMTPReceiver = QStringList{"late@example.com"};
    ASSERT_TRUE(WaitUntil([&] { return m_server.Mails().size() == 1; }));
    EXPECT_EQ(m_server.Mails()[0].body.split('\n', Qt::SkipEmptyParts).size(), AlarmLinkSMTP::kMaxPendingAlarms);
}

TEST_F(AlarmMailTest, NamesWithLineBreaksCannotAddHeaders)
{
    // The device name carries a line break followed by text in the form of a header. The two hex
    // bytes are an accented e in UTF-8, and the t after them ends the escape.
    host::Device camera = host::Device::Camera("Lobby \xc3\xa9tage\r\nBcc: intruder@example.com");
    camera.id = 21;
    m_host.Devices().Add(camera);
    m_host.Devices().Flush();
    const QString source = Ambrel::ChannelId::Video(21, 0).ToText();
    Arm(source, 302, [](AlarmInfo& scheme) { scheme.tNotify.bSendEmail = true; });
    m_mail.OnEventOccur(Alarm(source, 302));
    ASSERT_TRUE(WaitUntil([&] { return m_server.Mails().size() == 1; }));
    const ReceivedMail mail = m_server.Mails()[0];
    EXPECT_EQ(mail.receivers, (QStringList{"night@example.com", "chief@example.com"}));
    EXPECT_FALSE(mail.subject.contains('\n'));
    // The text of the name survives within the subject, but as part of the same line, and the
    // receivers stay the two from the settings.
    EXPECT_TRUE(mail.subject.contains("Bcc: intruder")) << qPrintable(mail.subject);
    // Text beyond ASCII arrives as it was, through an encoded header.
    EXPECT_TRUE(mail.subject.contains(QString::fromUtf8("Lobby \xc3\xa9tage"))) << qPrintable(mail.subject);
}

TEST_F(AlarmMailTest, ZeroIntervalIsOneSecondAndAFailedSendStillEmptiesTheLists)
{
    LogCapture log;
    Settings().m_iEmailSendInterval = 0;
    Settings().m_iSMTPPort = 1; // nothing listens there
    m_mail.OnEventOccur(Alarm(CameraSource(), 302));
    ASSERT_TRUE(WaitUntil([&] { return m_mail.PendingAlarmCount() == 1; }));
    // An interval of 0 would make a QTimer fire on every turn of the event loop, so it is raised
    // to 1000 ms.
    EXPECT_EQ(m_mail.findChild<QTimer*>()->interval(), 1000);
    // The list is emptied when the mail is handed over, not when it is delivered, so these alarms
    // are not tried again.
    ASSERT_TRUE(WaitUntil([&] { return m_mail.PendingAlarmCount() == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return log.Count("failed") >= 1; }));
    EXPECT_EQ(log.Count(kPassword.toUtf8()), 0);
}

TEST_F(AlarmMailTest, DeadServerNeverHoldsTheWindow)
{
    QTcpServer dead;
    // The server accepts connections but never writes a byte, so the sender connects and then
    // waits for the greeting.
    ASSERT_TRUE(dead.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    // Keeping the sockets open matters: a closed connection would end the wait early.
    QObject::connect(&dead, &QTcpServer::newConnection, [&] { held << dead.nextPendingConnection(); });
    Settings().m_iSMTPPort = dead.serverPort();
    m_mail.OnEventOccur(Alarm(CameraSource(), 302));

    // The event loop keeps turning while the mail waits for a greeting that never comes.
    QElapsedTimer gap;
    qint64 longest = 0;
    QTimer beat;
    // restart() returns the milliseconds since the previous beat, so longest becomes the longest
    // pause of this thread's event loop. Undisturbed, it stays near the 10 ms of the timer.
    QObject::connect(&beat, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
    gap.start();
    beat.start(10);
    ASSERT_TRUE(WaitUntil([&] { return !held.isEmpty() && m_mail.PendingAlarmCount() == 0; }));
    QTest::qWait(1000);
    beat.stop();
    // A mail sent on this thread would hold it for the whole second; a loaded machine alone stalls it far less.
    EXPECT_LT(longest, 500);
    // The alarm has left the waiting list, but its mail is still under way, and that is the state
    // in which closing is tested.
    EXPECT_EQ(SMTP_PendingCount(), 1);

    QElapsedTimer closing;
    closing.start();
    // Closing has to give up the waiting mail within three seconds and leave none behind.
    m_mail.UninitComponent();
    EXPECT_LT(closing.elapsed(), 3000);
    EXPECT_EQ(SMTP_PendingCount(), 0);
}

TEST(AlarmMailText, HeadersAndAttachmentsAreBuiltFromTheNames)
{
    // "%2" in a site name looks like a place marker of QString::arg. It must come out unchanged
    // and not be filled with the name that follows.
    const auto names = [](const AlarmEvent&) { return Ambrel::Links::MailNames{"Site %2", "Cam 1", "Line Crossing"}; };
    const auto noOffset = [](const AlarmEvent&) { return 0; };
    // The plus turns each lambda without captures into a plain function pointer.
    const Ambrel::Links::AlarmMail builder(+names, +noOffset);
    AlarmEvent alarm;
    alarm.dtAlarmTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    alarm.nAlarmTime = alarm.dtAlarmTime.toSecsSinceEpoch();
    EXPECT_EQ(builder.Line(alarm), "2024-01-02 03:04:05-Site %2-Cam 1-Line Crossing");

    // Each path is paired with the expected attachment name, or with nothing when no attachment
    // may be made, as for an empty path or one without a folder. For "/p/shot.jpeg" the date, time
    // and names are joined by hyphens, blanks become underscores, and ".jpeg" is kept.
    const std::pair<QString, std::optional<std::string>> pictures[] = {
        {"", std::nullopt},
        {"nofolder.jpg", std::nullopt},
        {"/p/shot.jpeg", "2024-01-02-03:04:05-Site_%2-Cam_1-Line_Crossing.jpeg"},
        {"/p/noext", "2024-01-02-03:04:05-Site_%2-Cam_1-Line_Crossing./p/noext"},
    };
    for (const auto& [path, display] : pictures) {
        AlarmEvent item = alarm;
        item.strPicPath = path;
        const SMTP_Mail mail = builder.Build({alarm}, {item});
        ASSERT_EQ(mail.attachments.size(), display ? 1u : 0u) << qPrintable(path);
        if (display) {
            EXPECT_EQ(mail.attachments[0].displayName, *display);
        }
    }
}

TEST_F(AlarmMailTest, EncryptedMailNeverFallsBackToPlainText)
{
    // The loopback server speaks neither TLS nor STARTTLS: both modes must fail rather than send in the clear.
    for (const int style : {int(SMTP_MailConfig::Tls), int(SMTP_MailConfig::StartTls)}) {
        // A new capture for each mode, so that the single failure counted belongs to this mode's
        // mail.
        LogCapture log;
        Settings().m_iSMTPEncryptStyle = style;
        m_mail.OnEventOccur(Alarm(CameraSource(), 302));
        // The failure is awaited first. An empty mailbox before that could simply mean that the
        // mail is still under way.
        ASSERT_TRUE(WaitUntil([&] { return log.Count("The Email Send return,sending to 127.0.0.1 failed") == 1; }))
            << style;
        EXPECT_TRUE(m_server.Mails().isEmpty()) << style;
    }
}
