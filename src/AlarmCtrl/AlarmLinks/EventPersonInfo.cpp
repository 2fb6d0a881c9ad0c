/*
 * Shows one access event in a photo and nine title/value rows that persons and devices share.
 * SetupUi builds the widgets once with person titles. For each record, SetEventInfo classes the
 * event type, has SetDeviceMode retitle and show or hide the rows, and then fills them from the
 * record or from the device manager. It picks the photo last. The Row values index the title
 * table, the name tables and the label arrays alike, so all of them have to stay in the same
 * order.
 */
#include "AlarmCtrl/AlarmLinks/EventPersonInfo.h"

#include "AlarmCtrl/AlarmLinks/ACSEventRecord.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "System/qsystem.h"
#include "UICommonMdl/CommonFun.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "VeskPluginAPI/IMoudleManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize kPhotoSize{150, 200};
constexpr QSize kTitleSize{100, 30};
constexpr QSize kValueSize{200, 30};
constexpr char kPersonPictureFolder[] = "Picture/PersonPic/";

/// One row of the panel: its title for a person and for a device.
struct RowTitles
{
    const char* person;
    const char* device; ///< Null: the row is hidden for a device.
};

// Named after the person titles; a device event reuses the same rows for other values, so JobNum
// carries the device address and CardNum the door count. RowCount must stay last, because it sizes
// the tables and arrays.
enum Row
{
    Door,
    Time,
    JobNum,
    Name,
    Gender,
    Department,
    CardNum,
    Tel,
    IDNum,
    RowCount
};

// Indexed by Row. The NOOP macro merely marks the texts for translation; the lookup happens in
// Translated, whose context has to be the same "EventPersonInfo".
constexpr RowTitles kRows[RowCount] = {
    {QT_TRANSLATE_NOOP("EventPersonInfo", "Door:"), QT_TRANSLATE_NOOP("EventPersonInfo", "Door:")},
    {QT_TRANSLATE_NOOP("EventPersonInfo", "Time:"), QT_TRANSLATE_NOOP("EventPersonInfo", "Time:")},
    {QT_TRANSLATE_NOOP("EventPersonInfo", "User ID:"), QT_TRANSLATE_NOOP("EventPersonInfo", "Device IP:")},
    {QT_TRANSLATE_NOOP("EventPersonInfo", "Name:"), QT_TRANSLATE_NOOP("EventPersonInfo", "Device Type:")},
    {QT_TRANSLATE_NOOP("EventPersonInfo", "Gender:"), QT_TRANSLATE_NOOP("EventPersonInfo", "Device Model:")},
    {QT_TRANSLATE_NOOP("EventPersonInfo", "Department:"), QT_TRANSLATE_NOOP("EventPersonInfo", "Device State:")},
    {QT_TRANSLATE_NOOP("EventPersonInfo", "Card Number:"), QT_TRANSLATE_NOOP("EventPersonInfo", "Device Channel:")},
    {QT_TRANSLATE_NOOP("EventPersonInfo", "Tel.:"), nullptr},
    {QT_TRANSLATE_NOOP("EventPersonInfo", "ID Number:"), nullptr},
};

constexpr const char* kTitleNames[RowCount] = {"lblDoor",       "lblTime",    "lblJobNum", "lblName", "lblGender",
                                               "lblDepartment", "lblCardNum", "lblTel",    "lblIDNum"};
constexpr const char* kValueNames[RowCount] = {"lblDoorText",    "lblTimeText",   "lblJobNumText",
                                               "lblNameText",    "lblGenderText", "lblDepartmentText",
                                               "lblCardNumText", "lblTelText",    "lblIDNumText"};

/// The 30 event types that concern the device.
bool InDeviceList(int type)
{
    static constexpr int kSingles[] = {2, 24, 25, 27, 110, 111, 126, 128, 130, 144};
    // Both ends of the ranges belong to them: 10 single types, 6 from 101 to 106 and 14 from 168
    // to 181 make the 30. Type 107, for example, counts as a person event.
    return std::find(std::begin(kSingles), std::end(kSingles), type) != std::end(kSingles) ||
           (type >= 101 && type <= 106) || (type >= 168 && type <= 181);
}

QString Translated(const char* text)
{
    return QCoreApplication::translate("EventPersonInfo", text);
}

// Minimum and maximum are equal, so the label keeps this size whatever the horizontal policy says.
QLabel* FixedLabel(QWidget* parent, const char* name, QSize size, QSizePolicy::Policy horizontal)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setSizePolicy(horizontal, QSizePolicy::Fixed);
    label->setMinimumSize(size);
    label->setMaximumSize(size);
    return label;
}

/// The placeholder when a person has no picture, or none that can be shown.
QString PlaceholderPhoto()
{
    return UICommonMdl::CommonFun::GetSkinPath("Ambrel", QString()) + "photo_peopleset.png";
}

/// The picture of a stored name, inside the person picture folder; empty for a name that would leave it.
QString PersonPicture(const QString& name)
{
    // cleanPath drops the trailing slash of the folder constant, which is why the slash is added
    // again below, both for joining and for the prefix test.
    const QString folder = QDir::cleanPath(QGetUserDataDirPath() + kPersonPictureFolder);
    const QString path = QDir::cleanPath(folder + "/" + name);
    // cleanPath has already resolved any "..": "../a.png" becomes "Picture/a.png" beside the
    // folder and fails the prefix test, while "x/../a.png" stays inside and passes. The slash in
    // the prefix keeps out a sibling such as "PersonPic2" and also an empty name, which yields the
    // bare folder. Whether the file exists shows only when SetPhoto loads it.
    if (name.contains('\\') || QDir::isAbsolutePath(name) || !path.startsWith(folder + "/"))
        return {};
    return path;
}

} // namespace

struct EventPersonInfo::Form
{
    QLabel* picFaceIcon = nullptr;
    QLabel* titles[RowCount] = {};
    QLabel* values[RowCount] = {};

    void SetupUi(EventPersonInfo* panel)
    {
        panel->setObjectName("EventPersonInfo");
        panel->resize(315, 516);
        panel->setWindowTitle(QCoreApplication::translate("EventPersonInfo", "Form"));
        auto* outer = new QVBoxLayout(panel);
        outer->setObjectName("verticalLayout_3");
        outer->setSpacing(0);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* column = new QVBoxLayout;
        column->setObjectName("verticalLayout_2");
        column->setSpacing(0);
        column->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));
        auto* photoRow = new QGridLayout;
        photoRow->setObjectName("gridLayout");
        photoRow->setSpacing(0);
        // Expanding spacers on both sides of the fixed-size photo keep it centred when the panel
        // is wider.
        photoRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
        picFaceIcon = FixedLabel(panel, "picFaceIcon", kPhotoSize, QSizePolicy::Fixed);
        photoRow->addWidget(picFaceIcon, 1, 1);
        photoRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
        column->addLayout(photoRow);
        auto* rows = new QVBoxLayout;
        rows->setObjectName("verticalLayout");
        rows->setSpacing(0);
        // Left and top become 10; right and bottom keep what the layout reports.
        const QMargins margins = rows->contentsMargins();
        rows->setContentsMargins(10, 10, margins.right(), margins.bottom());
        for (int row = 0; row < RowCount; ++row) {
            auto* line = new QHBoxLayout;
            line->setObjectName(row == 0 ? QString("horizontalLayout") : QString("horizontalLayout_%1").arg(row + 1));
            line->setSpacing(0);
            titles[row] = FixedLabel(panel, kTitleNames[row], kTitleSize, QSizePolicy::Fixed);
            values[row] = FixedLabel(panel, kValueNames[row], kValueSize,
                                     row == Door ? QSizePolicy::Expanding : QSizePolicy::Fixed);
            titles[row]->setText(Translated(kRows[row].person));
            line->addWidget(titles[row]);
            line->addWidget(values[row]);
            rows->addLayout(line);
        }
        column->addLayout(rows);
        outer->addLayout(column);
        outer->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    }

    // A long text can be cut off in the fixed-width label, so the tooltip repeats it in full.
    // Without a tooltip the old one is still cleared, or a device row would keep the tooltip of
    // the person shown before.
    void Set(Row row, const QString& text, bool withToolTip = true)
    {
        values[row]->setText(text);
        values[row]->setToolTip(withToolTip ? text : QString());
    }
};

EventPersonInfo::EventPersonInfo(QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<Form>())
{
    // Has to come before SetPhoto, which scales to the size of the label created here.
    m_form->SetupUi(this);
    SetPhoto(UICommonMdl::CommonFun::GetSkinPath("Ambrel", QString()) + "photo_popwindow.png");
}

// Defined here because the unique_ptr can delete Form only where the type is complete.
EventPersonInfo::~EventPersonInfo() = default;

bool EventPersonInfo::IsDeviceEvent(int eventType)
{
    return InDeviceList(eventType);
}

// Titles are translated anew on each call. The values stay untouched, so the telephone and ID
// number rows keep their old text while hidden, until the next person event overwrites it.
void EventPersonInfo::SetDeviceMode(bool device)
{
    m_form->picFaceIcon->setVisible(!device);
    for (int row = 0; row < RowCount; ++row) {
        const char* title = device ? kRows[row].device : kRows[row].person;
        m_form->titles[row]->setVisible(title != nullptr);
        m_form->values[row]->setVisible(title != nullptr);
        if (title)
            m_form->titles[row]->setText(Translated(title));
    }
}

void EventPersonInfo::SetEventInfo(const ACSEventRecord& record)
{
    Form& form = *m_form;
    const bool device = IsDeviceEvent(record.nEventType);
    SetDeviceMode(device);
    if (!device) {
        const ULVOModel::ACSUserDataManager* persons = g_ModuleManager.pACSUserDataManager;
        // Without a user data manager the card number is shown as the record has it.
        form.Set(CardNum, persons ? persons->GetShowCardNumber(record.strCardNo) : record.strCardNo);
        form.Set(JobNum, record.strUserID);
        form.Set(Name, record.strName);
        form.Set(Gender, record.strGender);
        form.Set(Department, record.strDepartment);
        form.Set(Tel, record.strTel);
        form.Set(IDNum, record.strIDNumber);
    } else {
        // A device the manager does not know leaves no rows of the previous event behind.
        QString address;
        QString kind;
        QString model;
        QString state;
        QString channels;
        const ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
        ULVOLogic::DeviceInfo info;
        // Zero means the device was found. Otherwise the five strings stay empty, and setting them
        // below clears the rows.
        if (devices && devices->GetDeviceInfo(record.nDeviceID, info) == 0) {
            address = QString::fromStdString(info.address);
            state = tr("Offline");
            kind = tr("Access Controller");
            int doors = 0;
            // Known device data without a device object still gives a filled panel: offline,
            // "Access Controller", no model and 0 doors.
            if (const ULVOLogic::Held<ULVOLogic::IDevice> object(devices->GetDevice(record.nDeviceID)); object) {
                doors = object->GetUnitCount(UnitType::Door);
                model = QString::fromStdString(object->GetModel());
                if (object->IsOnline())
                    state = tr("Online");
                const QString family = QSystem::GetInstance()->m_SystemSetting.m_strStandaloneModelCode;
                // The empty test is needed because every string contains the empty string; without
                // it an unset model code would turn each device with an object into a standalone
                // one.
                if (!family.isEmpty() && model.contains(family, Qt::CaseSensitive))
                    kind = tr("Access Standalone");
            }
            channels = QString::number(doors);
        }
        form.Set(JobNum, address, false);
        form.Set(Name, kind, false);
        form.Set(Gender, model, false);
        form.Set(Department, state, false);
        form.Set(CardNum, channels, false);
    }
    form.Set(Door, record.strDoorText);
    form.Set(Time, record.strEventTime);

    QString path = PlaceholderPhoto();
    // Names are separated by '|' and the first alone is used: "a.jpg|b.jpg" shows a.jpg. Splitting
    // an empty string gives one empty name, so it is the test of the first name that leads to the
    // placeholder.
    const QStringList names = record.strPictures.split('|');
    if (!names.isEmpty() && !names.first().isEmpty()) {
        const QString picture = PersonPicture(names.first());
        if (!picture.isEmpty())
            path = picture;
    }
    // A picture that cannot be loaded falls back to the placeholder; the comparison avoids loading
    // the placeholder a second time when it was the one that failed.
    if (!SetPhoto(path) && path != PlaceholderPhoto())
        SetPhoto(PlaceholderPhoto());
}

bool EventPersonInfo::SetPhoto(QString path)
{
    if (path.isEmpty())
        return false;
    QImage image(path);
    if (image.isNull())
        return false;
    // The label already has its 150 by 200 from the minimum size, even before the first layout
    // pass. The aspect ratio is not kept: a 300 by 300 picture is squeezed to that size.
    const QSize size = m_form->picFaceIcon->geometry().size();
    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_form->picFaceIcon->setPixmap(QPixmap::fromImage(image));
    return true;
}
