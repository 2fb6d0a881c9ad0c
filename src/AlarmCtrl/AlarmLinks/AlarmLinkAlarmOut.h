#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"
#include "Common/AlarmEventListener.h"
#include "Common/Export.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>

class AlarmEventManager;
class AlarmSchemeManager;
class QTableWidget;
class QTimer;

namespace ULVOLogic {
struct ChannelInfo;
}

/// Switches the alarm outputs that an alarm's scheme links: each output marked for automatic opening is opened on its
/// device for the scheme's time and closed when that has run out. Given a table, it also lists the outputs of one
/// alarm with a switch per output, so that the operator can open and close them by hand, and keeps each row's name
/// and enabled state in step with its device.
///
/// GUI thread. The alarm manager owns the instance without a table; the alarm video popup's instance is a Qt child
/// of its table. Times run on a monotonic clock. A close that a device refuses is sent again every
/// kCloseRetryMs while the output's channel exists, so that no output stays on because one command was lost.
/// Shutting down closes nothing.
class AMBREL_EXPORT AlarmLinkAlarmOut : public QObject, public IAlarmEventListener, public IACSAlarmEventListener
{
    Q_OBJECT

public:
    static constexpr int kCloseTimerMs = 200;
    static constexpr int kNameTimerMs = 500;
    static constexpr int kCloseRetryMs = 5000;

    explicit AlarmLinkAlarmOut(QTableWidget* table);
    ~AlarmLinkAlarmOut() override;

    /// -1 when either manager is missing; otherwise registers for both kinds of alarm and returns 0.
    int InitComponent(QSharedPointer<AlarmEventManager> eventManager, QSharedPointer<AlarmSchemeManager> schemeManager);
    /// Unregisters and releases the managers; outputs that are open stay open. 0.
    int UninitComponent();

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;
    int OnACSEventOccur(const AlarmEvent& event) override;
    int OnACSEventDisappear(const AlarmEvent& event) override;

    /// Opens an output for `seconds`, or lengthens an open one. 0; -2 for an offline device; -1 for less than a
    /// second, no device manager, an id that names no alarm output, or a device that refused the command.
    int OpenAlarmOut(QString id, int seconds);
    /// Closes a recorded output: the command goes now, and once more when the close timer collects it. 0 also when
    /// nothing was recorded; -1 for an id that names no alarm output or a refused command.
    int CloseAlarmOut(QString id);
    /// Whether this instance holds the output open now.
    bool IsOpen(const QString& id) const;
    /// The outputs whose refused close is being sent again.
    QStringList PendingCloses() const { return m_retryCloses.keys(); }

signals:
    void SignalEventOccur(QString source, int alarmType);

public slots:
    /// Lists the outputs that the scheme of (strId, iAlarmType) links, unless video refresh is stopped.
    void OnRefresh(QString strId, int iAlarmType);
    void OnCloseAlarmOutTimer();
    void OnCheckNameTimer();

protected slots:
    void OnDealWithEventOccur(QString source, int alarmType);
    void OnStopRefresh(bool stop);
    void OnSwitchBtnClicked();
    /// Closes and forgets every output that this instance holds open.
    void OnCloseAll();

protected:
    // The popup connects its hiding to OnCloseAll.
    friend class AlarmLinkVideo;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshTable();
    /// The output's display text: "device: channel", or why it cannot be used.
    QString GetAlarmOutName(QString id, bool* online);
    void SetSwitchEnabled(QString id, bool enabled);
    void SwitchOffRows(const QString& id);
    /// Collects the outputs, due ones or all, with one more close command each.
    void CloseRecorded(bool all);
    /// Sends the command; 0 when the device took it.
    int Send(const ULVOLogic::ChannelInfo& channel, bool on);
    void UpdateTimers();

    QTableWidget* m_pTable;
    QSharedPointer<AlarmEventManager> m_spEventManager;
    QSharedPointer<AlarmSchemeManager> m_spSchemeManager;
    QList<AlarmOutInfo> m_listAlarmOut;
    /// Output id to the moment, on the monotonic clock, at which it is to be closed.
    QMap<QString, qint64> m_mapOpenAlarmOut;
    /// Output id to the moment of the next attempt to close it.
    QMap<QString, qint64> m_retryCloses;
    bool m_bStopRefresh = false;
    /// The table, or the window it is in, was hidden and not shown since.
    bool m_bTableHidden = false;
    QTimer* m_pCloseTimer;
    QTimer* m_pNameTimer;
};
