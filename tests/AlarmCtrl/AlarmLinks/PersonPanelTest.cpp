/*
 * Feeds event records to the person panel and checks the labels and the photo it shows. The panel
 * is reused for several records within a test, because the main risk is that something of the
 * previous person or device stays visible. Person events show a face and personal data, while
 * device events reuse the same labels for the device's address, type, model, state and door count.
 */
#include "ActionFixture.h"
#include "AlarmCtrl/AlarmLinks/ACSEventRecord.h"
#include "AlarmCtrl/AlarmLinks/EventPersonInfo.h"
#include "Common/Paths.h"
#include "UICommonMdl/CommonFun.h"
#include "support/Files.h"
#include "support/Skins.h"

#include <QLabel>

namespace {

class PersonPanelTest : public LinkActionFixture
{
protected:
    QLabel* Label(const char* name) const { return m_panel.findChild<QLabel*>(name); }
    QImage Photo() const
    {
        return Label("picFaceIcon")->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Scales as the panel is expected to and takes the same way through a pixmap to ARGB32 as
    // Photo, so that the two images can be compared pixel by pixel.
    static QImage Expected(const QString& path)
    {
        const QImage scaled = QImage(path).scaled(150, 200, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return QPixmap::fromImage(scaled).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    static QString PersonPicture(const QString& name, QColor colour)
    {
        const QString path = QGetUserDataDirPath() + "Picture/PersonPic/" + name;
        QImage image(60, 80, QImage::Format_RGB32);
        image.fill(colour);
        // Saving an image does not create folders. Taking the folder from the full path also
        // serves names that lead out of PersonPic.
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path));
        return path;
    }

    static QString Placeholder()
    {
        return UICommonMdl::CommonFun::GetSkinPath("Ambrel", QString()) + "photo_peopleset.png";
    }

    // Event type 108 is not a device event, so the panel takes its person layout.
    static ACSEventRecord Person(const QString& pictures)
    {
        ACSEventRecord record;
        record.nEventType = 108;
        record.strDoorText = "Door controller/Door 1";
        record.strEventTime = "2024-05-01 08:30:15";
        record.strName = "Ann";
        record.strUserID = "A";
        record.strCardNo = "aaaa1111";
        record.strPictures = pictures;
        return record;
    }

    EventPersonInfo m_panel;
};

} // namespace

TEST_F(PersonPanelTest, PhotoIsTheFirstPictureOrThePlaceholder)
{
    const QString first = PersonPicture("ann.png", Qt::red);
    PersonPicture("ann2.png", Qt::blue);
    // Pictures are separated by a bar. The second one is blue, so showing it by mistake would fail
    // the comparison.
    m_panel.SetEventInfo(Person("ann.png|ann2.png"));
    EXPECT_EQ(Photo(), Expected(first));
    EXPECT_EQ(Label("lblNameText")->text(), "Ann");
    EXPECT_EQ(Label("lblNameText")->toolTip(), "Ann");
    // The card number is given in lower case and shown in upper case.
    EXPECT_EQ(Label("lblCardNumText")->text(), "AAAA1111");

    // None of these may leave the previous person's face beside a new name.
    const QString unreadable = QGetUserDataDirPath() + "Picture/PersonPic/broken.png";
    WriteFile(unreadable, "not a picture");
    // This picture exists and can be read, so the placeholder shown for it means that the path was
    // refused, not that the file was missing.
    PersonPicture("../outside.png", Qt::green);
    // An empty first entry does not fall back to the second: "|ann.png" gives the placeholder
    // although ann.png exists.
    for (const QString& pictures : {QString(), QString("|ann.png"), QString("broken.png"), QString("missing.png"),
                                    QString("../outside.png"), QString("/etc/passwd")}) {
        // Puts Ann's face back before each case, so a photo left standing would be noticed.
        m_panel.SetEventInfo(Person("ann.png"));
        m_panel.SetEventInfo(Person(pictures));
        EXPECT_EQ(Photo(), Expected(Placeholder())) << qPrintable(pictures);
    }
}

TEST_F(PersonPanelTest, DeviceEventShowsTheDeviceRowsAndAPersonBringsThemBack)
{
    // The device type text depends on this code: the model XSA-200 contains XSA and is shown as
    // standalone, other access controllers as plain controllers.
    QSystem::GetInstance()->m_SystemSetting.m_strStandaloneModelCode = "XSA";
    host::Device standalone{"Side gate"};
    standalone.id = 30;
    standalone.type = DeviceType::AccessController;
    standalone.model = "XSA-200";
    standalone.address = "192.0.2.30";
    standalone.AddChannels(UnitType::Door, 4, "Door");
    m_host.Devices().Add(standalone);
    m_host.Devices().Flush();

    // Children of a hidden widget always report that they are not visible, so without this the
    // checks for hidden labels would prove nothing.
    m_panel.show();
    ACSEventRecord device = Person({});
    // Starts from a person's record, so the name Ann is present and must give way to the device's
    // text.
    device.nEventType = 27;
    device.nDeviceID = 30;
    m_panel.SetEventInfo(device);
    EXPECT_FALSE(Label("picFaceIcon")->isVisible());
    EXPECT_FALSE(Label("lblTel")->isVisible());
    EXPECT_FALSE(Label("lblIDNumText")->isVisible());
    EXPECT_EQ(Label("lblJobNum")->text(), "Device IP:");
    EXPECT_EQ(Label("lblJobNumText")->text(), "192.0.2.30");
    EXPECT_EQ(Label("lblNameText")->text(), "Access Standalone");
    EXPECT_EQ(Label("lblGenderText")->text(), "XSA-200");
    EXPECT_EQ(Label("lblDepartmentText")->text(), "Online");
    EXPECT_EQ(Label("lblCardNumText")->text(), "4");

    device.nDeviceID = kController; // a controller whose model lacks the code
    m_panel.SetEventInfo(device);
    EXPECT_EQ(Label("lblNameText")->text(), "Access Controller");
    EXPECT_EQ(Label("lblCardNumText")->text(), "2");

    device.nDeviceID = 999; // unknown: nothing of the device before stays
    m_panel.SetEventInfo(device);
    EXPECT_EQ(Label("lblJobNumText")->text(), QString());
    EXPECT_EQ(Label("lblNameText")->text(), QString());
    EXPECT_EQ(Label("lblCardNumText")->text(), QString());

    // Going back to a person must restore both the hidden labels and the captions that the device
    // event replaced.
    m_panel.SetEventInfo(Person({}));
    EXPECT_TRUE(Label("picFaceIcon")->isVisible());
    EXPECT_TRUE(Label("lblTel")->isVisible());
    EXPECT_EQ(Label("lblJobNum")->text(), "User ID:");
    EXPECT_EQ(Label("lblNameText")->text(), "Ann");
}

// Counts over the types 0 to 999, each true adding one, so an entry added to or lost from the list
// changes the total even if it is not among the samples below.
TEST(PersonPanel, DeviceEventsAreTheThirtyOfTheList)
{
    int devices = 0;
    for (int type = 0; type < 1000; ++type)
        devices += EventPersonInfo::IsDeviceEvent(type);
    EXPECT_EQ(devices, 30);
    EXPECT_TRUE(EventPersonInfo::IsDeviceEvent(27));
    EXPECT_TRUE(EventPersonInfo::IsDeviceEvent(181));
    EXPECT_FALSE(EventPersonInfo::IsDeviceEvent(108));
}

TEST(PersonPanel, BothSkins)
{
    // A new panel is built inside the callback, so each one is created while its skin is in use.
    ForEachSkin([] {
        EventPersonInfo panel;
        ACSEventRecord record;
        record.nEventType = 108;
        record.strDoorText = "Door controller/Door 1";
        record.strEventTime = "2024-05-01 08:30:15";
        record.strName = "Ann";
        panel.SetEventInfo(record);
        EXPECT_FALSE(Snapshot(panel, "person-panel").isNull());
    });
}
