#include "StatisticsPage.h"

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Charts/GraphDataBar.h"
#include "Charts/QBarGraph.h"
#include "Charts/RingDataBar.h"
#include "Common/AlarmEventHandleInfo.h"
#include "JorvSdk/ADSAlarmInfo.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace viewer {
namespace {

constexpr int kHours = 24;
constexpr int kHourSeconds = 3600;
constexpr int kRefreshMs = 10000;
constexpr int kMostTypes = 12;
// The dark skin's chart ground, and an axis grey that shows on it.
constexpr QColor kChartGround(0x2e, 0x32, 0x36);
constexpr QColor kChartAxes(0x69, 0x71, 0x7d);
constexpr int kPanelMargin = 6;

} // namespace

StatisticsPage::StatisticsPage(QWidget* parent)
    : QWidget(parent)
    , m_perHour(new Ambrel::QBarGraph(this))
    , m_perType(new Ambrel::GraphDataBar(this))
    , m_handled(new Ambrel::RingDataBar(this))
    , m_summary(new QLabel(this))
{
    setObjectName("StatisticsPage");
    // The bar chart draws near-white texts and no ground of its own, so it stands on a dark panel in either skin.
    auto* hourPanel = new QWidget(this);
    hourPanel->setObjectName("AlarmsPerHourPanel");
    hourPanel->setAutoFillBackground(true);
    QPalette ground = hourPanel->palette();
    ground.setColor(QPalette::Window, kChartGround);
    hourPanel->setPalette(ground);
    auto* hourLayout = new QVBoxLayout(hourPanel);
    hourLayout->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    hourLayout->addWidget(m_perHour);
    m_perHour->setObjectName("AlarmsPerHour");
    m_perHour->setXYColor(kChartAxes);
    m_perHour->setYLabel(tr("alarms"));
    m_perHour->setXLabel(tr("hour"));
    m_perHour->setTopRightVisable(false);
    m_perHour->setMinimumHeight(260);
    m_perType->SetTitle(tr("Alarms per type, last 24 hours"));
    m_handled->SetTitle(tr("Handled"));
    m_handled->setMinimumSize(237, 257);
    m_summary->setObjectName("StatisticsSummary");

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_summary, 0, 0, 1, 2);
    layout->addWidget(hourPanel, 1, 0, 1, 2);
    layout->addWidget(m_perType, 2, 0);
    layout->addWidget(m_handled, 2, 1);
    layout->setRowStretch(1, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);

    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &StatisticsPage::Refresh);
}

void StatisticsPage::SetDevices(const QList<qint64>& devices)
{
    m_devices = devices;
}

void StatisticsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
    m_refresh.start();
}

void StatisticsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_refresh.stop();
}

void StatisticsPage::Refresh()
{
    const auto manager = AlarmEventManager::Instance();
    AlarmEventDBManager* log = manager ? manager->GetEventDBManager() : nullptr;
    const QDateTime now = QDateTime::currentDateTime();
    // Whole hours, the current one last.
    const QDateTime first = QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(-kHourSeconds * (kHours - 1));
    AlarmQueryCondition condition;
    condition.nStartTime = first.toSecsSinceEpoch();
    condition.nEndTime = now.toSecsSinceEpoch();
    QStringList devices;
    for (const qint64 device : m_devices)
        devices << QString::number(device);
    condition.strDeviceList = ("(" + devices.join(',') + ")").toStdString();
    QVector<int> types;
    bool read = !log || log->QueryAllAlarmType(types) == 0;
    QStringList typeTexts;
    for (const int type : types)
        typeTexts << QString::number(type);
    condition.strTypeList = ("(" + typeTexts.join(',') + ")").toStdString();
    std::vector<JorvSdk::ADSAlarmInfo> alarms;
    // No device is no alarm, not a list that the log reads as any device.
    if (read && log && !m_devices.isEmpty())
        read = log->QueryAlarmLog(condition, alarms) == 0;
    // A log that cannot be read, as while another program writes to it, is not a day without alarms.
    if (!read) {
        m_summary->setText(m_shownAt.isValid() ? tr("The alarm log cannot be read now; the figures are those of %1")
                                                     .arg(QLocale().toString(m_shownAt.time(), QLocale::ShortFormat))
                                               : tr("The alarm log cannot be read now"));
        return;
    }
    m_shownAt = now;

    QList<Ambrel::lineChartPoint> perHour;
    QStringList hours;
    for (int h = 0; h < kHours; ++h) {
        const QDateTime start = first.addSecs(kHourSeconds * h);
        perHour.append({true, 0, start.toString("dd.MM hh:00")});
        hours << start.toString("hh");
    }
    std::map<int, int> perType;
    int handled = 0;
    int occurred = 0;
    for (const JorvSdk::ADSAlarmInfo& alarm : alarms) {
        // The log keeps the end of an alarm, a camera back online say, as a row of its own: no alarm of its own.
        if (alarm.nAlarmStat == AlarmState::Disappearing)
            continue;
        ++occurred;
        const int slot = int((alarm.nAlarmTime - condition.nStartTime) / kHourSeconds);
        if (slot >= 0 && slot < kHours)
            perHour[slot].value += 1;
        ++perType[alarm.nAlarmType];
        handled += alarm.nHandleStat == HandleState::Handled ? 1 : 0;
    }
    const double most = std::max(10.0, std::max_element(perHour.begin(), perHour.end(), [](auto& a, auto& b) {
                                           return a.value < b.value;
                                       })->value);
    const double step = std::max(1.0, std::ceil(most / 5));
    m_perHour->setYRange(0, step * 5);
    m_perHour->setYStepSize(step);
    m_perHour->setXTitles(hours, kHours);
    m_perHour->setChartData({{QColor("#4285F4"), tr("alarms"), perHour}});

    // A name the user gave to a type first, else the catalogue's.
    const QMap<int, QString> names = log ? log->GetAlarmName() : QMap<int, QString>();
    std::vector<Ambrel::SingleBarParam> rows;
    for (const auto& [type, count] : perType) {
        if (int(rows.size()) == kMostTypes)
            break;
        Ambrel::SingleBarParam row;
        row.iKey = type;
        row.strName = names.value(type, AlarmSchemeCommon::GetAlarmNameByType(type));
        row.iValue = count;
        row.iTotal = occurred;
        row.iNameWidth = 140;
        rows.push_back(row);
    }
    m_perType->AddItems(rows, Ambrel::LayoutType_OneColumn);
    m_handled->SetData(handled, occurred, true);
    // The day as the Playback tab writes it, and one alarm in the singular.
    const QString since = QLocale().toString(first, QStringLiteral("d MMM hh:00"));
    m_summary->setText(occurred == 1 ? tr("1 alarm since %1").arg(since)
                                     : tr("%1 alarms since %2").arg(occurred).arg(since));
}

} // namespace viewer
