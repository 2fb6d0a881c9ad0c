/*
 * Builds the form in code and accepts the dialog once the picture path, the trimmed name and the
 * picture itself have passed their checks, in that order. Both constructors run Init, which
 * creates the fields before anything uses them; SetAddAreaMode has to come after construction,
 * since Init resets the mode. A typed name passes the validator and then OnNameEdited, while the
 * path field takes no typing. OnAccept copies both fields into the members that the getters
 * return.
 */
#include "Emap/AddNewMapDLG.h"

#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Widgets.h"
#include "Widgets/QLineEditWithDirButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <QVBoxLayout>

namespace Ambrel {
namespace {

constexpr int kFieldHeight = 24;
// One of the listed characters anywhere makes the whole text fail. An empty text matches, so
// OnAccept has to catch that case.
constexpr char kForbiddenFree[] = R"(^[^*|\\:'"<>?/]*$)";

} // namespace

void Ui_AddNewMapDLG::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName("AddNewMapDLG");
    widget->resize(300, 132);
    widget->setMinimumSize(300, 0);
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(36);
    verticalLayout->setContentsMargins(18, 18, 18, 18);
    gridLayout = new QGridLayout;
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(10);
    label = new QLabel(widget);
    label->setObjectName("label");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(label, 0, 0);
    lineEdit = new UICommonMdl::VeskLineEditEx(widget);
    lineEdit->setObjectName("lineEdit");
    lineEdit->setMinimumHeight(kFieldHeight);
    // Counts UTF-16 units, not bytes; the limit in bytes is left to OnNameEdited.
    lineEdit->setMaxLength(AddNewMapDLG::kNameBytes);
    gridLayout->addWidget(lineEdit, 0, 1);
    label_2 = new QLabel(widget);
    label_2->setObjectName("label_2");
    label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(label_2, 1, 0);
    lineEdit_2 = new QLineEditWithDirButton(widget);
    lineEdit_2->setObjectName("lineEdit_2");
    lineEdit_2->setMinimumHeight(kFieldHeight);
    lineEdit_2->setReadOnly(true);
    gridLayout->addWidget(lineEdit_2, 1, 1);
    verticalLayout->addLayout(gridLayout);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    retranslateUi(widget);
}

void Ui_AddNewMapDLG::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("AddNewMapDLG", "Add New Map"));
    label->setText(QCoreApplication::translate("AddNewMapDLG", "Map Name"));
    label_2->setText(QCoreApplication::translate("AddNewMapDLG", "Select Picture"));
}

// The delegated constructor has already run Init, so the fields exist here. setText does not emit
// textEdited, so OnNameEdited leaves the given name alone until the user edits it.
AddNewMapDLG::AddNewMapDLG(const QString& mapName, const QString& imagePath, QWidget* parent)
    : AddNewMapDLG(parent)
{
    m_ui.lineEdit->setText(mapName);
    m_ui.lineEdit_2->setText(imagePath);
    m_ui.lineEdit->selectAll();
    m_ui.lineEdit->setFocus(Qt::OtherFocusReason);
}

AddNewMapDLG::AddNewMapDLG(QWidget* parent)
    : VeskCustomDialog(Ok | Cancel, parent, Qt::WindowFlags(1))
{
    Init();
}

AddNewMapDLG::~AddNewMapDLG() = default;

void AddNewMapDLG::Init()
{
    auto* central = new QWidget(this);
    m_ui.setupUi(central);
    AddCentralWidget(central);
    m_ui.lineEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(kForbiddenFree), this));
    connect(this, &AddNewMapDLG::SignalOkButtonClicked, this, &AddNewMapDLG::OnAccept);
    connect(this, &AddNewMapDLG::SignalCancelButtonClicked, this, &AddNewMapDLG::close);
    // textEdited comes from the user's edits, not from setText, so the setText inside OnNameEdited
    // does not call the slot again.
    connect(m_ui.lineEdit, &QLineEdit::textEdited, this, &AddNewMapDLG::OnNameEdited);
    SetTitle(tr("Select Picture"));
    UICommonMdl::CommonFun::SetStyleSheet(central, "Emap", "AddNewMapDLG.css", "Ambrel");
    resize(1, 1);
    m_areaMode = false;
}

void AddNewMapDLG::SetAddAreaMode()
{
    m_areaMode = true;
    m_ui.label->setText(tr("Area Name"));
}

void AddNewMapDLG::OnNameEdited(const QString& text)
{
    // Read before setText, which moves the cursor to the end: otherwise typing in the middle of a
    // name would throw the cursor to the end after each character.
    const int cursor = m_ui.lineEdit->cursorPosition();
    m_ui.lineEdit->setText(QCommon::GetValidByteLenString(text, kNameBytes));
    m_ui.lineEdit->setCursorPosition(cursor);
}

void AddNewMapDLG::OnAccept()
{
    if (m_ui.lineEdit_2->text().isEmpty()) {
        QToolTip::showText(m_ui.lineEdit_2->mapToGlobal(QPoint(0, 0)), tr("Please select a image"));
        return;
    }
    // Spaces alone count as no name, and "  Hall " is kept as "Hall".
    const QString name = m_ui.lineEdit->text().trimmed();
    if (name.isEmpty()) {
        QToolTip::showText(m_ui.lineEdit->mapToGlobal(QPoint(0, 0)),
                           m_areaMode ? tr("Area name can't be empty") : tr("Map name can't be empty"));
        return;
    }
    // Stored before the picture is tried, so after a failed load the getters already return the
    // refused values; read them once the dialog is accepted.
    m_image = m_ui.lineEdit_2->text();
    m_mapName = name;
    if (QPixmap(m_image).isNull()) {
        g_ModuleManager.AddNotification(tr("Prompt"), tr("Can not load this pixmap"), NotificationType::Text);
        return;
    }
    accept();
}

} // namespace Ambrel
