#include "Common/ModulePluginManager.h"

#include "Common/QRecoverSubWndBase.h"
#include "Common/qcommon.h"
#include "UICommonMdl/NavigationBarCtrl.h"
#include "VeskPluginAPI/IAbstractWidget.h"
#include "kalp/Log.h"

#include <QGridLayout>
#include <QStackedWidget>

using UICommonMdl::CNavigationBarCtrl;
using VeskPluginAPI::IAbstractChildWidget;
using VeskPluginAPI::IAbstractWidget;

namespace {

constexpr QSize kInitialSize(651, 744);
constexpr int kNavigationBarWidth = 60;
constexpr int kDefaultMargin = -1;
constexpr qint64 kWizardFollowUp = 141;

std::function<bool()> restoresWindows;

/// The page's name without the digit that tells the instances of a plug-in apart.
std::string PluginName(const IAbstractWidget& page)
{
    std::string name = page.GetName();
    if (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.pop_back();
    return name;
}

QMap<int, QString> SubPagesOf(const IAbstractWidget* page)
{
    QMap<int, QString> titles;
    if (const auto* parent = dynamic_cast<const IAbstractChildWidget*>(page))
        parent->GetSubPages(titles);
    return titles;
}

template <typename Layout>
Layout* MakeLayout(const char* name, const QMargins& margins)
{
    auto* layout = new Layout;
    layout->setObjectName(name);
    layout->setContentsMargins(margins);
    return layout;
}

} // namespace

ModulePluginManager::ModulePluginManager(eModuleIndex module, QWidget* parent)
    : QWidget(parent)
    , m_module(module)
    , m_pluginModules(QCommon::GetMdlPluginID())
{
    SetUpForm();
    m_navigationBar->SetShadeWidgetParent(this);
    m_navigationBar->SetAutoType(true);
    m_navigationBar->SetWizardVisible(false);

    connect(m_navigationBar, qOverload<int>(&CNavigationBarCtrl::SignalClickedItem), this,
            qOverload<int>(&ModulePluginManager::OnToolListCurrentIndexChanged));
    connect(m_navigationBar, qOverload<int, int>(&CNavigationBarCtrl::SignalClickedItem), this,
            qOverload<int, int>(&ModulePluginManager::OnToolListCurrentIndexChanged));
    connect(m_navigationBar, &CNavigationBarCtrl::SigalWizardClicked, this, &ModulePluginManager::OnBtnWizardClicked);
}

ModulePluginManager::~ModulePluginManager()
{
    for (const eModuleIndex module : m_handBackModules) {
        if (const Tab* entry = FindTab(TabOf(module))) {
            m_stack->removeWidget(entry->widget);
            entry->widget->setParent(nullptr);
        }
    }
}

void ModulePluginManager::SetUpForm()
{
    setObjectName("ModulePluginManager");
    setWindowTitle(tr("Form"));
    resize(kInitialSize);

    m_navigationBar = new CNavigationBarCtrl(this);
    m_navigationBar->setObjectName("TabList");
    m_navigationBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_navigationBar->setFixedWidth(kNavigationBarWidth);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName("stackedWidget");
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* column = MakeLayout<QVBoxLayout>("verticalLayout", {0, kDefaultMargin, kDefaultMargin, 0});
    column->addWidget(m_navigationBar);

    auto* row = MakeLayout<QHBoxLayout>("horizontalLayout", {0, kDefaultMargin, kDefaultMargin, kDefaultMargin});
    row->setSpacing(0);
    row->addLayout(column);
    row->addWidget(m_stack);

    auto* grid = MakeLayout<QGridLayout>("gridLayout", {0, 0, 0, 1});
    grid->setSpacing(0);
    grid->addLayout(row, 0, 0);
    setLayout(grid);
}

void ModulePluginManager::AddSubWidget(IAbstractWidget* page)
{
    if (!page)
        return;
    QWidget* widget = page->GetWidget();
    if (!widget) {
        KALP_LOG(Warning, "plug-in widget is null[%s]", page->GetName().c_str());
        return;
    }

    const int tab = static_cast<int>(m_tabs.size());
    const QMap<int, QString> subPages = SubPagesOf(page);
    m_tabs.push_back({page, widget, subPages.size(), 0});
    m_stack->addWidget(widget);
    if (const auto plugin = m_pluginModules.find(PluginName(*page)); plugin != m_pluginModules.end())
        m_moduleTabs[plugin->second] = tab;

    m_navigationBar->AddItem(tab, page->GetIcon(), page->GetTitle(), true);
    for (auto subPage = subPages.begin(); subPage != subPages.end(); ++subPage)
        m_navigationBar->AddSubItem(tab, subPage.key(), QIcon(), subPage.value());
    if (tab != 0 && !subPages.isEmpty())
        m_navigationBar->SetItemExpand(tab, false);

    SetCurrentTabIndex(0);
}

void ModulePluginManager::SetWizardInfo(eModuleIndex, QString) {}

int ModulePluginManager::DetachComponent()
{
    return ResultCode::Ok;
}

void ModulePluginManager::SetCurrentTabIndex(int tab)
{
    const Tab* entry = FindTab(tab);
    if (!entry)
        return;
    if (SubPagesOf(entry->page).isEmpty())
        OnToolListCurrentIndexChanged(tab);
    else
        SetCurrentTabIndex(tab, 0);
}

void ModulePluginManager::SetCurrentTabIndex(int tab, int subIndex)
{
    m_navigationBar->SetItemExpand(tab, true);
    OnToolListCurrentIndexChanged(tab, subIndex);
}

void ModulePluginManager::InsertBackMdlIndex(eModuleIndex module)
{
    m_handBackModules.insert(module);
}

bool ModulePluginManager::HasModule(eModuleIndex module) const
{
    return TabOf(module) != kNoTab;
}

void ModulePluginManager::SetRestoresWindowsQuery(std::function<bool()> query)
{
    restoresWindows = std::move(query);
}

void ModulePluginManager::customEvent(QEvent* event)
{
    if (!event || event->type() != QKIVUIEvent::kType)
        return;

    const auto& request = static_cast<const QKIVUIEvent&>(*event);
    switch (request.message) {
    case UiMessage::SaveWindowState:
        SaveWindowState(request);
        break;
    case UiMessage::GotoModule:
        GotoModule(request);
        break;
    case UiMessage::WM_GOTO_MULTIMENU:
        GotoSubPage(request);
        break;
    }
    QWidget::customEvent(event);
}

void ModulePluginManager::resizeEvent(QResizeEvent* event)
{
    m_navigationBar->SizeChange();
    QWidget::resizeEvent(event);
}

void ModulePluginManager::OnBtnWizardClicked()
{
    QCommon::QtSendMessage(g_ModuleManager.pMainWindow, m_wizardMessage);
    m_wizardPending = true;
}

void ModulePluginManager::OnToolListCurrentIndexChanged(int tab)
{
    KALP_LOG(Info, "[current module:%d][iIndex:%d]", m_module, tab);
    if (const Tab* entry = FindTab(tab)) {
        if (entry->subPageCount > 1) {
            OnToolListCurrentIndexChanged(tab, entry->currentSubPage);
            return;
        }
        m_navigationBar->SetCurrentIndex(tab);
        m_stack->setCurrentWidget(entry->widget);
    }
    SendWizardFollowUp();
}

void ModulePluginManager::OnToolListCurrentIndexChanged(int tab, int subIndex)
{
    KALP_LOG(Info, "[current module:%d][iIndex:%d][iSubIndex:%d]", m_module, tab, subIndex);
    Tab* entry = FindTab(tab);
    if (!entry)
        return;

    auto* subPages = dynamic_cast<IAbstractChildWidget*>(entry->page);
    if (subPages)
        entry->currentSubPage = subIndex;
    m_navigationBar->SetCurrentIndex(tab, subIndex);
    m_stack->setCurrentWidget(entry->widget);
    if (subPages)
        subPages->ShowSubPage(subIndex);
    SendWizardFollowUp();
}

ModulePluginManager::Tab* ModulePluginManager::FindTab(int tab)
{
    const bool exists = tab >= 0 && tab < static_cast<int>(m_tabs.size()) && m_tabs[tab].widget;
    return exists ? &m_tabs[tab] : nullptr;
}

int ModulePluginManager::TabOf(int module) const
{
    const auto found = m_moduleTabs.find(module);
    return found == m_moduleTabs.end() ? kNoTab : found->second;
}

void ModulePluginManager::SendToPage(int tab, quint32 message, qint64 wParam, qint64 extra)
{
    if (const Tab* entry = FindTab(tab))
        QCommon::QtSendMessage(entry->widget, message, wParam, 0, extra);
}

void ModulePluginManager::SendWizardFollowUp()
{
    if (!m_wizardPending || m_wizardMessage == kNoWizard)
        return;
    m_wizardPending = false;
    QCommon::QtSendMessage(g_ModuleManager.pMainWindow, m_wizardMessage, kWizardFollowUp);
}

void ModulePluginManager::SaveWindowState(const QKIVUIEvent& request) const
{
    auto** record = reinterpret_cast<QRecoverSubWndBase**>(request.lParam);
    if (record && restoresWindows && restoresWindows()) {
        *record = new QRecoverSubWndBase(static_cast<int>(request.wParam), m_module, QRecoverSubWndBase::kClassName,
                                         !isHidden());
    }
}

void ModulePluginManager::GotoModule(const QKIVUIEvent& request)
{
    const int tab = TabOf(static_cast<int>(request.wParam));
    SetCurrentTabIndex(tab);
    SendToPage(tab, UiMessage::GotoModule, request.lParam, 0);
}

void ModulePluginManager::GotoSubPage(const QKIVUIEvent& request)
{
    const int module = static_cast<int>(request.wParam);
    const int subIndex = static_cast<int>(request.lParam);
    KALP_LOG(Info, "WM_GOTO_MULTIMENU [message:%d][wParam:%d][lParam:%d]", request.message, module, subIndex);

    const int tab = TabOf(module);
    if (tab == kNoTab)
        return;
    if (request.lParam >= 0)
        SetCurrentTabIndex(tab, subIndex);
    else
        SetCurrentTabIndex(tab);
    SendToPage(tab, module, request.lParam, request.extra);
}
