/*
 * Builds a page with a button for each door and a form that sends a person to the controller, and
 * keeps a table of those sent. A click on a door goes straight to the door service and is answered
 * at once in the status line. Issuing a person is asynchronous: Issue hands the record to the
 * issuer and adds a row marked as sending, and OnResult later finds that row by the person's
 * number and fills in the answer. Results are queued to the page's thread, so the widgets are
 * touched only there.
 */
#include "AccessPage.h"

#include "ACSRightIssued/ACSRightIssued.h"
#include "KWX/AccessControl.h"
#include "kalp/Log.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace viewer {

namespace {

/// The one door group that the viewer's persons belong to, with the controller's every door.
constexpr unsigned long kDoorGroup = 1;
constexpr unsigned long kAllDayZone = 255;
constexpr int kValidYears = 10;
constexpr int kIssued = 0; ///< The controller took the person's record.
constexpr int kFieldWidth = 320;

// The order must match the header labels set in the constructor and the texts array in Issue,
// since both are filled by position.
enum Column
{
    ColName,
    ColCard,
    ColController,
    ColResult,
    ColumnCount
};

} // namespace

AccessPage::AccessPage(JorvSdk::IJORVSDKAccessControl* rights, KWX::IAccessControlComponent* doors,
                       const Controller& controller, QWidget* parent)
    : QWidget(parent)
    , m_rights(rights)
    , m_doors(doors)
    , m_controller(controller)
    , m_issuer(std::make_unique<Ambrel::ACSRightIssued>(rights))
    , m_name(new QLineEdit(this))
    , m_card(new QLineEdit(this))
    , m_issue(new QPushButton(tr("Issue"), this))
    , m_persons(new QTableWidget(0, ColumnCount, this))
    , m_status(new QLabel(this))
{
    setObjectName("AccessPage");
    auto* layout = new QVBoxLayout(this);

    auto* doorRow = new QHBoxLayout;
    doorRow->addWidget(new QLabel(m_controller.name, this));
    for (int door = 0; door < m_controller.doorCount; ++door) {
        auto* open = new QPushButton(tr("Open door %1").arg(door + 1), this);
        open->setObjectName(QStringLiteral("OpenDoor%1").arg(door + 1));
        open->setEnabled(m_doors != nullptr);
        // The door number is captured by value, because the loop variable is gone by the time of a
        // click.
        connect(open, &QPushButton::clicked, this, [this, door] { OpenDoor(door); });
        doorRow->addWidget(open);
    }
    doorRow->addStretch();
    layout->addLayout(doorRow);

    auto* form = new QFormLayout;
    // A short form at the left, as dialogs have it, rather than fields across the whole window.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (QLineEdit* field : {m_name, m_card})
        field->setMinimumWidth(kFieldWidth);
    m_name->setObjectName("PersonName");
    m_card->setObjectName("PersonCard");
    m_card->setPlaceholderText(tr("optional"));
    form->addRow(tr("Name"), m_name);
    form->addRow(tr("Card number"), m_card);
    m_issue->setObjectName("IssuePerson");
    m_issue->setEnabled(m_rights != nullptr);
    m_issue->setToolTip(tr("Send the person, with a right to every door, to %1").arg(m_controller.name));
    form->addRow(QString(), m_issue);
    layout->addLayout(form);

    m_persons->setObjectName("IssuedPersons");
    m_persons->setHorizontalHeaderLabels({tr("Name"), tr("Card number"), tr("Controller"), tr("Result")});
    m_persons->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_persons->verticalHeader()->hide();
    m_persons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_persons, 1);
    m_status->setObjectName("AccessStatus");
    layout->addWidget(m_status);
    // An empty list says what fills it.
    m_status->setText(m_rights && m_doors ? tr("Nobody is issued yet: type a name and press Issue.")
                                          : tr("This host has no access-control service."));

    connect(m_issue, &QPushButton::clicked, this, [this] {
        // The form is cleared for the next person once this one is on its way.
        if (Issue(m_name->text(), m_card->text())) {
            m_name->clear();
            m_card->clear();
            m_name->setFocus();
        }
    });
    // Return goes through the button's click(), which does nothing while the button is disabled,
    // so the keyboard can't issue without a rights service either.
    for (QLineEdit* field : {m_name, m_card})
        connect(field, &QLineEdit::returnPressed, m_issue, &QPushButton::click);
    // The issuer reports on its own threads.
    connect(m_issuer.get(), &Ambrel::ACSRightIssued::SignalPersonDownResult, this, &AccessPage::OnResult,
            Qt::QueuedConnection);
}

AccessPage::~AccessPage()
{
    // Its last reports would reach a page that is gone.
    m_issuer->disconnect(this);
    // Waiting here, in the destructor's body, keeps the issuer alive until its work ends. The
    // borrowed rights service therefore has to outlive the page.
    m_issuer->WaitForDone();
}

// Only a return of 0 from the service counts as success; without a service the call is skipped and
// the door is reported as not opened. The door is numbered from 0 for the service and from 1 in
// the texts.
bool AccessPage::OpenDoor(int door)
{
    const QString name = tr("Door %1").arg(door + 1);
    const bool opened = m_doors && m_doors->OpenDoor(m_controller.deviceId, door, 0, "") == 0;
    m_status->setText(opened ? tr("%1 is opening.").arg(name) : tr("%1 could not be opened.").arg(name));
    if (!opened)
        KALP_LOG(Warning, "The viewer could not open door %d of %s", door + 1, qUtf8Printable(m_controller.name));
    return opened;
}

bool AccessPage::Issue(const QString& name, const QString& card)
{
    const QString person = name.trimmed();
    if (person.isEmpty()) {
        m_status->setText(tr("A person needs a name."));
        return false;
    }
    Ambrel::AcsDownDevice device;
    device.DeviceID = m_controller.deviceId;
    device.strDeviceName = m_controller.name;
    // One character per door, '1' for those the controller has: with 4 doors the mask begins
    // "1111" and the rest stays '0'. doorCount must not exceed kDoorCount, or the replacement
    // would make the mask longer than that.
    QString mask(Ambrel::AcsDownDevice::kDoorCount, QLatin1Char('0'));
    mask.replace(0, m_controller.doorCount, QString(m_controller.doorCount, QLatin1Char('1')));
    device.doorMasks[kDoorGroup] = mask;
    device.liveGroupMasks = device.doorMasks;
    device.groupTimeZones[kDoorGroup] = kAllDayZone;
    device.CurrentDoorGroupID = kDoorGroup;
    device.TaskID = m_nextTask;

    Ambrel::AcsDownDeviceUser user;
    // The same number serves as key, code and ID. The code matters most here: OnResult compares it
    // with the number stored in the row.
    user.KeyID = m_nextPerson;
    user.PersonCode = m_nextPerson;
    user.DoorGroupID = kDoorGroup;
    user.OperatorType = Ambrel::OperatorRight_Add;
    user.strPersonID = QString::number(m_nextPerson);
    user.strName = person;
    user.strCardNo = card.trimmed();
    if (!user.strCardNo.isEmpty())
        user.cards << user.strCardNo;
    user.TimeZoneID = kAllDayZone;
    user.validStart = QDateTime::currentDateTime();
    user.validEnd = user.validStart.addYears(kValidYears);
    // A failed start returns before the counters move on, so no row is added and the next attempt
    // uses the same person and task numbers.
    if (!m_issuer->DownRightPersons({device}, {user}, m_nextTask, kDoorGroup)) {
        m_status->setText(tr("%1 could not be sent.").arg(person));
        return false;
    }
    // The row may be added after sending, because results come through the event loop and so wait
    // until this code has returned to it.
    const int row = m_persons->rowCount();
    m_persons->insertRow(row);
    const QString texts[] = {person, user.strCardNo, m_controller.name, tr("Sending...")};
    for (int column = 0; column < ColumnCount; ++column)
        m_persons->setItem(row, column, new QTableWidgetItem(texts[column]));
    // The number travels with the name's cell, so two persons of the same name, or without a card,
    // still get their own answers.
    m_persons->item(row, ColName)->setData(Qt::UserRole, m_nextPerson);
    m_status->setText(tr("Sending %1 to %2.").arg(person, m_controller.name));
    ++m_nextPerson;
    ++m_nextTask;
    return true;
}

QString AccessPage::Status() const
{
    return m_status->text();
}

// Answers from another controller, and those to deletions, are ignored. An answer whose person
// number is in no row changes nothing, and a second answer for the same person overwrites the
// first.
void AccessPage::OnResult(const DownloadPersonResult& result)
{
    if (result.deviceId != m_controller.deviceId || result.operation == DownloadPersonResult::Delete)
        return;
    for (int row = 0; row < m_persons->rowCount(); ++row) {
        QTableWidgetItem* name = m_persons->item(row, ColName);
        if (name->data(Qt::UserRole).toUInt() != result.personCode)
            continue;
        const bool issued = result.resultCode == kIssued;
        m_persons->item(row, ColResult)->setText(issued ? tr("Issued") : tr("Failed (code %1)").arg(result.resultCode));
        m_status->setText(issued ? tr("%1 may now open the doors of %2.").arg(name->text(), m_controller.name)
                                 : tr("%1 was refused by %2.").arg(name->text(), m_controller.name));
        // Emitted last, so a slot that reads the table or Status() finds the answer already there.
        emit sgnPersonAnswered(row, issued);
        return;
    }
}

} // namespace viewer
