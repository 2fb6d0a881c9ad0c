#include "Common/Paths.h"
#include "System/qsystem.h"
#include "UICommonMdl/IniFile.h"
#include "UserExperience/DataManager/ExperienceReport.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "UserExperience/UI/OpensourceStatement.h"
#include "UserExperience/UI/UserExperience.h"
#include "UserExperience/UI/UserFeedback.h"
#include "UserExperience/UI/UserPrivacy.h"
#include "UserExperience/UserExperienceCtrl.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

tagProductSettings& Product()
{
    return QSystem::GetInstance()->m_stProductSettings;
}

QString Stored(const char* key)
{
    return UICommonMdl::CIniFile(QGetUserConfDirPath() + "Settings.ini")
        .ReadValue("UserExperiencePlan", key, "<absent>")
        .toString();
}

template <typename Widget = QWidget>
Widget* Child(QWidget* dialog, const char* name)
{
    auto* child = dialog->findChild<Widget*>(name);
    EXPECT_TRUE(child) << name;
    return child;
}

/// Acts on each modal dialog as it opens, in turn; a dialog left over is closed.
class ModalSteps : public QObject
{
public:
    explicit ModalSteps(std::vector<std::function<void(QWidget*)>> steps)
        : m_steps(std::move(steps))
    {
        qApp->installEventFilter(this);
    }

    int done = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<VeskGUI::VeskDialog*>(watched) : nullptr;
        if (dialog && !qobject_cast<VeskGUI::VeskMessageBox*>(dialog) && !event->spontaneous()) {
            const size_t step = m_next++;
            QTimer::singleShot(0, dialog, [this, dialog, step] {
                if (step < m_steps.size())
                    m_steps[step](dialog);
                ++done;
            });
        }
        return false;
    }

private:
    std::vector<std::function<void(QWidget*)>> m_steps;
    size_t m_next = 0;
};

void Click(QWidget* dialog, const char* name)
{
    Child<QPushButton>(dialog, name)->click();
}

void Check(QWidget* dialog)
{
    Child<QCheckBox>(dialog, "chbHasRead")->setChecked(true);
}

class Programme : public HostFixture
{
protected:
    ~Programme() override { UserExperienceCtrl::DelInstance(); }
    static UserExperienceCtrl& Ctrl() { return *UserExperienceCtrl::GetInstance(); }
};

} // namespace

TEST_F(Programme, ConsentIsAskedStepByStepAndRemembered)
{
    ASSERT_EQ(Product().m_iLicenseAgreement, 0);
    // Accept the licence, then refuse the privacy policy.
    {
        ModalSteps steps({[](QWidget* licence) {
                              EXPECT_FALSE(Child<QPushButton>(licence, "btnAgree")->isEnabled());
                              Check(licence);
                              Click(licence, "btnAgree");
                          },
                          [](QWidget* privacy) {
                              EXPECT_FALSE(Child<QPushButton>(privacy, "btnAgree")->isEnabled());
                              Check(privacy);
                              EXPECT_TRUE(Child<QPushButton>(privacy, "btnAgree")->isEnabled());
                              Child<QCheckBox>(privacy, "chbHasRead")->setChecked(false);
                              EXPECT_FALSE(Child<QPushButton>(privacy, "btnAgree")->isEnabled());
                              Click(privacy, "btnDisagree");
                          }});
        EXPECT_FALSE(Ctrl().AgreeSoftLicenseAgreement());
        EXPECT_EQ(steps.done, 2);
    }
    EXPECT_EQ(Product().m_iLicenseAgreement, 1);
    EXPECT_EQ(Stored("LicenseAgreement"), "1");

    // Only the privacy policy is asked now; Escape counts as its close button.
    {
        ModalSteps steps({[](QWidget* privacy) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(privacy, &escape);
        }});
        EXPECT_FALSE(Ctrl().AgreeSoftLicenseAgreement());
        EXPECT_EQ(steps.done, 1);
    }
    {
        ModalSteps steps({[](QWidget* privacy) {
            Check(privacy);
            Click(privacy, "btnAgree");
        }});
        EXPECT_TRUE(Ctrl().AgreeSoftLicenseAgreement());
    }
    EXPECT_EQ(Stored("LicenseAgreement"), "2");
    ModalSteps none({});
    EXPECT_TRUE(Ctrl().AgreeSoftLicenseAgreement());
    EXPECT_EQ(none.done, 0);
}

TEST_F(Programme, ClosingTheInvitationDeclinesOnlyAnUndecidedUser)
{
    ASSERT_EQ(Product().m_iPlanState, -1);
    {
        ModalSteps steps({[](QWidget* invitation) {
            EXPECT_TRUE(Child<QLabel>(invitation, "labPlanDescr")->text().contains("We sincerely invite you"));
            EXPECT_EQ(invitation->size(), QSize(400, 260));
            invitation->close();
        }});
        Ctrl().JoinExperiencePlan();
        EXPECT_EQ(steps.done, 1);
    }
    EXPECT_EQ(Stored("PlanState"), "0");
    ModalSteps none({});
    Ctrl().JoinExperiencePlan();
    EXPECT_EQ(none.done, 0) << "a user who decided is not asked again";

    Product().m_iPlanState = -1;
    {
        ModalSteps steps({[](QWidget* invitation) { Click(invitation, "btnAgree"); }});
        Ctrl().JoinExperiencePlan();
    }
    EXPECT_EQ(Stored("PlanState"), "1");
}

TEST_F(Programme, NotesCarryTheSolutionUnderWhichTheirModuleIsInUse)
{
    UserExperienceCtrl& ctrl = Ctrl();
    ctrl.SetSolutionModule(2, 10, "two", "camera");
    ctrl.SetSolutionModule(5, 10, "five", "camera");
    ctrl.SetSelectSolution(5);
    EXPECT_FALSE(ctrl.SolutionEnable(4));
    ctrl.SetSolutionName(4, "");
    EXPECT_TRUE(ctrl.SolutionEnable(4));

    // GetSolutionID is private; the notes it stamps are what the store receives.
    ctrl.WriteOperateLog(10, 0, "open");
    ctrl.WriteOperateLog(10, 7, "use");
    ctrl.WriteOperateLog(10, 1, "close");
    ctrl.WriteOperateLog(10, 7, "after");
    ctrl.SetSolutionModule(5, 10, "five", "camera");
    ctrl.ShowUserFeedback(true, nullptr);
    UserExperienceCtrl::DelInstance();

    UserExperienceDBParser store;
    QVector<OperateNoteInfo> notes;
    store.SelectOperateNotes(notes, "9999");
    ASSERT_EQ(notes.size(), 5);
    const int solutions[] = {5, 5, 5, 1000, 1000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(notes[i].nSolutionType, solutions[i]) << notes[i].szNote.toStdString();
    EXPECT_EQ(notes[4].szNote, " platform crash");
    EXPECT_EQ(notes[4].nModuleType, 1000);
    EXPECT_EQ(notes[4].nOperate, 3);
}

TEST_F(Programme, FeedbackKeepsItsTextToTwoHundredCharactersAndAsksForOne)
{
    UserFeedback dialog(nullptr);
    dialog.InitFeedback({{7, "Patrol"}}, nullptr, nullptr);
    auto* types = Child<QComboBox>(&dialog, "cbSolutionType");
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->itemData(0).toInt(), 7);
    EXPECT_EQ(types->itemData(2).toInt(), 1002);
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "chbDeviceInfo")->isChecked());

    auto* text = Child<QTextEdit>(&dialog, "userFeedbackInfo");
    text->setPlainText(QString(250, 'a'));
    EXPECT_EQ(text->toPlainText(), QString(200, 'a'));
    EXPECT_EQ(text->textCursor().position(), 200);
    text->setPlainText(QString(220, 'b'));
    EXPECT_EQ(text->toPlainText(), QString(200, 'a'));

    auto* contact = Child<QLineEdit>(&dialog, "contactInfo");
    QTest::keyClicks(contact, "guard@site.invalid!#");
    EXPECT_EQ(contact->text(), "guard@site.invalid");

    text->clear();
    MessageBoxAnswerer answerer;
    Click(&dialog, "btnSubmit");
    EXPECT_EQ(answerer.texts, QStringList{"Please enter a suggestion or problem description"});
}

TEST_F(Programme, AFeedbackPictureIsCopiedAndRemovedWithTheDialog)
{
    const QString picture = TempPath("shot.png");
    QImage(40, 30, QImage::Format_RGB32).save(picture);
    UserFeedback dialog(nullptr);
    dialog.InitFeedback({}, nullptr, nullptr);
    dialog.show();
    const QDir feedback(QGetUserDataDirPath() + "Feedback/");
    ASSERT_TRUE(feedback.exists());

    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        chooser->selectFile(picture);
        QMetaObject::invokeMethod(chooser, "accept");
    });
    Click(&dialog, "btnAddPic");
    EXPECT_EQ(Child<QPushButton>(&dialog, "btnAddPic")->text(), "Delete Picture");
    const QStringList copies = feedback.entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies[0].startsWith("FeedbackPicture") && copies[0].endsWith(".png"));

    // An attachment that cannot be read at submit stops it: nothing is reported as sent.
    const QString copy = feedback.filePath(copies[0]);
    ASSERT_TRUE(QFile::remove(copy) && QDir().mkdir(copy));
    Child<QTextEdit>(&dialog, "userFeedbackInfo")->setPlainText("The map froze");
    {
        MessageBoxAnswerer answerer;
        Click(&dialog, "btnSubmit");
        EXPECT_EQ(answerer.texts, QStringList{"submit failed, please try again"});
    }
    ASSERT_TRUE(QDir().rmdir(copy));
    WriteFile(copy, "picture");

    MessageBoxAnswerer answerer;
    dialog.close();
    EXPECT_TRUE(feedback.entryList(QDir::Files).isEmpty());
}

TEST_F(Programme, TheDialogsInBothSkins)
{
    ForEachSkin([] {
        UserPrivacy licence(nullptr);
        licence.ShowDocument(0);
        licence.show();
        EXPECT_FALSE(Child<QLabel>(&licence, "labPlanDescr")->text().isEmpty()) << "the shipped licence";
        Snapshot(licence, "experience-licence");

        UserExperience invitation(nullptr);
        invitation.InitUI(false);
        invitation.show();
        Snapshot(invitation, "experience-invitation");

        UserExperience privacy(nullptr);
        privacy.InitUI(true);
        privacy.show();
        Snapshot(privacy, "experience-privacy");

        OpensourceStatement statement(nullptr);
        statement.show();
        Snapshot(statement, "experience-opensource");

        UserFeedback feedback(nullptr);
        feedback.InitFeedback({{1, "Live view"}}, nullptr, nullptr);
        feedback.show();
        Snapshot(feedback, "experience-feedback");
    });
}
