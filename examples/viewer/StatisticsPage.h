#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>

namespace Ambrel {
class GraphDataBar;
class QBarGraph;
class RingDataBar;
} // namespace Ambrel

class QLabel;

namespace viewer {

/// The alarms of the last 24 hours from the alarm log: per hour, per type, and how many are handled. It reads the
/// log while it is shown. GUI thread only.
class StatisticsPage : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsPage(QWidget* parent = nullptr);

    /// The devices whose alarms count.
    void SetDevices(const QList<qint64>& devices);
    /// Reads the log again. If it cannot be read, the figures stay and the summary says so.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Ambrel::QBarGraph* m_perHour;
    Ambrel::GraphDataBar* m_perType;
    Ambrel::RingDataBar* m_handled;
    QLabel* m_summary;
    QList<qint64> m_devices;
    QDateTime m_shownAt; ///< When the figures shown were read; invalid before the first.
    QTimer m_refresh;
};

} // namespace viewer
