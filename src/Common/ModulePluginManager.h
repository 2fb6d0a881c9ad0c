#pragma once

#include "Common/Export.h"
#include "Common/ModuleIndex.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QKIVUIEvent;
class QStackedWidget;

namespace UICommonMdl {
class CNavigationBarCtrl;
}

namespace VeskPluginAPI {
class IAbstractWidget;
}

/// Shows the pages that plug-ins supply for one module of the client, behind a navigation bar. Tabs count the pages
/// from 0, in the order of their adding. It handles the UI messages SaveWindowState, GotoModule and
/// WM_GOTO_MULTIMENU. GUI thread only.
class AMBREL_EXPORT ModulePluginManager : public QWidget
{
    Q_OBJECT

public:
    /// Takes a copy of QCommon::GetMdlPluginID(), which tells the module of each page.
    explicit ModulePluginManager(eModuleIndex module, QWidget* parent = nullptr);
    ~ModulePluginManager() override;

    /// Adds a page and shows the first one. The page is borrowed; its widget is destroyed with this one, unless
    /// InsertBackMdlIndex names its module. A page without a widget is refused.
    virtual void AddSubWidget(VeskPluginAPI::IAbstractWidget* page);
    /// Does nothing; hosts still call it.
    virtual void SetWizardInfo(eModuleIndex module, QString text);
    /// Does nothing and returns 0; hosts still call it.
    virtual int DetachComponent();

    /// Shows the page, at its first sub-page if it has any. An unknown tab is ignored.
    void SetCurrentTabIndex(int tab);
    void SetCurrentTabIndex(int tab, int subIndex);

    /// The widget of this module's page will outlive this one, without a parent.
    void InsertBackMdlIndex(eModuleIndex module);
    bool HasModule(eModuleIndex module) const;

    /// Set at start-up: tells whether the settings ask for the windows to come back at the next start.
    static void SetRestoresWindowsQuery(std::function<bool()> query);

protected:
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnBtnWizardClicked();
    void OnToolListCurrentIndexChanged(int tab);
    void OnToolListCurrentIndexChanged(int tab, int subIndex);

private:
    struct Tab
    {
        VeskPluginAPI::IAbstractWidget* page;
        QPointer<QWidget> widget; ///< The plug-in may delete it first.
        int subPageCount;         ///< When the page was added.
        int currentSubPage;
    };

    static constexpr int kNoTab = -1;
    static constexpr int kNoWizard = -1;

    void SetUpForm();
    /// Null unless the tab exists and still has its widget.
    Tab* FindTab(int tab);
    int TabOf(int module) const;
    void SendToPage(int tab, quint32 message, qint64 wParam, qint64 extra);
    void SendWizardFollowUp();

    void SaveWindowState(const QKIVUIEvent& request) const;
    void GotoModule(const QKIVUIEvent& request);
    void GotoSubPage(const QKIVUIEvent& request);

    UICommonMdl::CNavigationBarCtrl* m_navigationBar = nullptr;
    QStackedWidget* m_stack = nullptr;

    const eModuleIndex m_module;
    const std::map<std::string, int> m_pluginModules;
    std::vector<Tab> m_tabs;
    std::map<int, int> m_moduleTabs;
    std::set<eModuleIndex> m_handBackModules;

    int m_wizardMessage = kNoWizard;
    bool m_wizardPending = false;
};
