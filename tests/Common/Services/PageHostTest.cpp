/*
 * Checks the window that holds a module's pages: how clicks, tab numbers and messages choose the
 * page shown, and who owns the page widgets. Page names are tied to modules by SetMdlPluginID,
 * after which the fixture adds three pages in a fixed order that the tab numbers follow. Messages
 * go in through Send and come out at the MessageRecorder inside each page, where the tests read
 * them. Widgets are held through QPointer on the page's side, so both sides can notice when the
 * other has deleted one.
 */
#include "Common/ModulePluginManager.h"
#include "Common/QRecoverSubWndBase.h"
#include "Common/qcommon.h"
#include "MessageRecorder.h"
#include "System/qsystem.h"
#include "VeskPluginAPI/IAbstractWidget.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Skins.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStackedWidget>
#include <QStyle>

#include <memory>

namespace {

struct Page : VeskPluginAPI::IAbstractWidget
{
    explicit Page(const QString& pageName)
        : name(pageName)
        , widget(new MessageRecorder(pageName))
    {}
    // The host may have deleted the widget already; the QPointer is null then, and deleting null
    // does nothing.
    ~Page() override { delete widget; }

    std::string GetName() const override { return name.toStdString(); }
    QWidget* GetWidget() override { return widget; }
    QString GetTitle() const override { return name; }
    QIcon GetIcon() const override { return QApplication::style()->standardIcon(QStyle::SP_DirIcon); }

    QString name;
    QPointer<MessageRecorder> widget;
};

// A page that also offers sub pages. It stores the index it was last asked to show, with -1 for
// none yet.
struct PageWithSubPages : Page, VeskPluginAPI::IAbstractChildWidget
{
    using Page::Page;

    void GetSubPages(QMap<int, QString>& titles) const override { titles = subPages; }
    void ShowSubPage(int index) override { shown = index; }

    QMap<int, QString> subPages{{0, "Rules"}, {1, "Cards"}};
    int shown = -1;
};

class PageHost : public HostFixture
{
protected:
    PageHost()
    {
        // The names must be known before the pages are added. The third page is called "Find2" and
        // still serves the module of "Find", since one digit at the end is not counted.
        QCommon::SetMdlPluginID({{"Live", Module_Live}, {"Doors", Module_AccessControl}, {"Find", Module_DataSearch}});
        m_pages = std::make_unique<ModulePluginManager>(Module_AlarmManager);
        m_pages->AddSubWidget(&m_live);
        m_pages->AddSubWidget(&m_doors);
        m_pages->AddSubWidget(&m_find);
    }

    QString Shown() const
    {
        // The page widgets are labels made with the page's name, so their text tells which page is
        // in front.
        return m_pages->findChild<QStackedWidget*>()->currentWidget()->property("text").toString();
    }

    void Click(const QString& title)
    {
        for (auto* button : m_pages->findChildren<QAbstractButton*>()) {
            // Entries may carry their title as text or as accessible name, so both are tried.
            // Returning with the click ends the walk before the buttons can change under it.
            if (button->text() == title || button->accessibleName() == title)
                return button->click();
        }
        FAIL() << "no entry " << qPrintable(title);
    }

    void Send(quint32 message, qint64 wParam, qint64 lParam, qint64 extra = 0)
    {
        QCommon::QtSendMessage(m_pages.get(), message, wParam, lParam, extra);
    }

    Page m_live{"Live"};
    PageWithSubPages m_doors{"Doors"};
    Page m_find{"Find2"};
    // Declared last and so destroyed first, while the pages it refers to still exist.
    std::unique_ptr<ModulePluginManager> m_pages;
};

} // namespace

TEST_F(PageHost, ClickReturnsToTheLastSubPageButACallToTheFirst)
{
    EXPECT_EQ(Shown(), "Live");
    Click("Doors");
    EXPECT_EQ(Shown(), "Doors");
    // The first visit opens sub page 0 without a click on it.
    EXPECT_EQ(m_doors.shown, 0);

    Click("Cards");
    Click("Find2");
    EXPECT_EQ(Shown(), "Find2");
    Click("Doors");
    // "Cards" is index 1 and is remembered while another page is in front.
    EXPECT_EQ(m_doors.shown, 1);

    // A switch by number starts again at the first sub page.
    m_pages->SetCurrentTabIndex(1);
    EXPECT_EQ(m_doors.shown, 0);

    m_pages->resize(400, 360);
    ForEachSkin([&] { Snapshot(*m_pages, "PageHost"); });
}

TEST_F(PageHost, MessagesSwitchToTheModuleAndAreForwarded)
{
    Send(UiMessage::GotoModule, Module_DataSearch, 42, 9);
    EXPECT_EQ(Shown(), "Find2");
    // The page gets message 130 with the old lParam, 42, as its wParam. The module and the extra
    // value 9 are not passed on.
    EXPECT_EQ(m_find.widget->received, (Messages{{130, 42, 0, 0}}));

    Send(UiMessage::WM_GOTO_MULTIMENU, Module_AccessControl, 1, 9);
    EXPECT_EQ(Shown(), "Doors");
    EXPECT_EQ(m_doors.shown, 1);
    Send(UiMessage::WM_GOTO_MULTIMENU, Module_AccessControl, -1);
    EXPECT_EQ(m_doors.shown, 0);
    // Here the module becomes the message number, the sub page becomes wParam and the extra value
    // is kept. The -1 is forwarded as it came, though sub page 0 is what was shown for it.
    EXPECT_EQ(m_doors.widget->received, (Messages{{Module_AccessControl, 1, 0, 9}, {Module_AccessControl, -1, 0, 0}}));
}

TEST_F(PageHost, WhatDoesNotExistIsIgnored)
{
    // Has the name of a known module but no widget, so adding it must not replace the live page.
    Page empty("Live");
    delete empty.widget;
    // Deletes a page widget behind the host's back; tab 2 and its module then lead nowhere.
    delete m_find.widget;
    // Puts "Doors" in front, so that a wrong switch to another page would be seen at the end.
    m_pages->SetCurrentTabIndex(1);

    m_pages->AddSubWidget(nullptr);
    m_pages->AddSubWidget(&empty);
    // One below the range, the tab whose widget is gone, and one past the three pages.
    for (const int tab : {-1, 2, 3}) {
        m_pages->SetCurrentTabIndex(tab);
        m_pages->SetCurrentTabIndex(tab, 0);
    }
    for (const eModuleIndex module : {Module_Playback, Module_DataSearch}) {
        Send(UiMessage::GotoModule, module, 0);
        Send(UiMessage::WM_GOTO_MULTIMENU, module, 0);
    }
    EXPECT_EQ(Shown(), "Doors");
    EXPECT_FALSE(m_pages->HasModule(Module_Playback));
}

TEST_F(PageHost, LaterPageTakesTheModuleOverEvenWithoutSubPages)
{
    PageWithSubPages second("Live1");
    // Emptied before the page is added, so the host sees a page that could have sub pages but has
    // none.
    second.subPages.clear();
    // Two digits at the end do not match "Live", so this page, although added last, does not take
    // the module.
    Page twoDigits("Live12");
    m_pages->AddSubWidget(&second);
    m_pages->AddSubWidget(&twoDigits);

    Send(UiMessage::GotoModule, Module_Live, 0);
    EXPECT_EQ(Shown(), "Live1");
}

TEST_F(PageHost, StateIsSavedOnlyWhenWindowsAreToBeRestored)
{
    QRecoverSubWndBase* answer = nullptr;
    // The address of the pointer travels in lParam, and the host writes its answer there. With the
    // initial page setting untouched it writes nothing.
    Send(UiMessage::SaveWindowState, 5, reinterpret_cast<qint64>(&answer));
    EXPECT_EQ(answer, nullptr);

    QSystem::GetInstance()->m_SystemSetting.m_iInitialPage = 4;
    m_pages->show();
    // A null address must be accepted even when saving is on.
    Send(UiMessage::SaveWindowState, 5, 0);
    Send(UiMessage::SaveWindowState, 5, reinterpret_cast<qint64>(&answer));

    // The caller owns the record it is handed.
    const std::unique_ptr<QRecoverSubWndBase> record(answer);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_key, 5);
    EXPECT_EQ(record->m_module, Module_AlarmManager);
    EXPECT_EQ(record->m_className, "QRecoverSubWndBase");
    EXPECT_TRUE(record->m_visible);
}

TEST_F(PageHost, OnlyHandBackPagesSurviveIt)
{
    // One module is listed twice and another has no page; neither may upset the handing back.
    for (const eModuleIndex module : {Module_AccessControl, Module_AccessControl, Module_Playback})
        m_pages->InsertBackMdlIndex(module);
    m_pages.reset();

    ASSERT_TRUE(m_doors.widget);
    // Without a parent the widget belongs to its page again, whose destructor deletes it.
    EXPECT_EQ(m_doors.widget->parent(), nullptr);
    EXPECT_FALSE(m_live.widget || m_find.widget);
}
