/*
 * Builds alarm events in memory and holds an alarm list model for the tests of the model and of
 * its view. Alarm makes the basic event, and the other builders start from one and add a sub-type
 * or a card record, or string several together. Times are offsets in seconds from a fixed base, so
 * tests can work out order and text exactly. A Qt model tester watches the model throughout and
 * aborts the test program on a breach of the model rules.
 */
#pragma once

#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Common/AlarmEventHandleInfo.h"
#include "JorvSdk/AlarmMessages.h"
#include "support/HostFixture.h"

#include <QAbstractItemModelTester>
#include <QByteArray>
#include <QDateTime>

#include <cstring>
#include <memory>
#include <vector>

/// Alarms as the intake hands them over, and a model under Qt's model tester.
class AlarmRowsFixture : public HostFixture
{
protected:
    static constexpr int kMotion = 3;

    static AlarmEvent Alarm(int second, int state = AlarmState::Occurring, int type = kMotion,
                            const QString& source = "7$1$0$0")
    {
        AlarmEvent event;
        event.typeInfo = AlarmTypeInfo(source, type);
        event.strSdkChannelID = source;
        event.nAlarmStat = state;
        event.dtAlarmTime = kBase.addSecs(second);
        event.nAlarmTime = event.dtAlarmTime.toSecsSinceEpoch();
        // Leaves four ids to each second, so the states of one second get different ids as long as
        // they lie between 0 and 3. For second 5 the id is 100020 plus the state.
        event.nUniqueID = 100000 + second * 4 + state;
        return event;
    }

    static AlarmEvent WithSubType(AlarmEvent event, const char* subType)
    {
        // Cuts a sub-type that is too long and still ends it with a zero.
        qstrncpy(event.szRemark, subType, sizeof event.szRemark);
        return event;
    }

    /// An access-control event with a card record carrying temperature and mask.
    static AlarmEvent CardEvent(int type, float temperature, int unit, quint8 mask)
    {
        AlarmEvent event = Alarm(0, AlarmState::Occurring, type);
        // Starts from zeros, so fields that aren't set below have a known value. memcpy places
        // each field at its byte offset without needing aligned memory.
        std::vector<char> card(JorvSdk::ACSCardEvent::kSize, '\0');
        std::memcpy(card.data() + JorvSdk::ACSCardEvent::kTemperature, &temperature, sizeof temperature);
        std::memcpy(card.data() + JorvSdk::ACSCardEvent::kTemperatureUnit, &unit, sizeof unit);
        card[JorvSdk::ACSCardEvent::kMaskFlag] = char(mask);
        event.baDetail = QByteArray(card.data(), int(card.size()));
        return event;
    }

    static QList<AlarmEvent> Alarms(int first, int count)
    {
        // Oldest first, the reverse of the order in which the model lists them.
        QList<AlarmEvent> events;
        for (int i = first; i < first + count; ++i)
            events << Alarm(i);
        return events;
    }

    /// The unique id of the row of the page.
    int IdAt(int row) const { return m_model.GetHandledEvent(row) ? m_model.GetHandledEvent(row)->nUniqueID : -1; }
    QString Text(int row, int column) const { return m_model.index(row, column).data().toString(); }

    static inline const QDateTime kBase{QDate(2024, 5, 1), QTime(8, 0, 0)};
    // Must be declared before the tester, which takes its address on construction and is destroyed
    // first.
    QAlarmEventModel m_model;
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};
