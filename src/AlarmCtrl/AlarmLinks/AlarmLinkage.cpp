/*
 * Builds and owns the objects that react to alarms, and lends plain pointers to a few of them.
 * MakeAlarmLinkage creates one LinkageSet, whose constructor passes the same two managers to each
 * object through Make and whose destructor frees the objects in a fixed order. After construction,
 * SetLinkWindow is the one call that is passed on, and it reaches just the two popups.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkage.h"

#include "AlarmCtrl/AlarmLinks/AlarmLinkAlarmOut.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmLinkLocalRecord.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmLinkRemoteRecord.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkSMTP/AlarmLinkSMTP.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkSound.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/AlarmLinks/EventLinkVideo.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"

namespace Ambrel::AlarmLinks {

namespace {

template <typename Linkage>
std::unique_ptr<Linkage> Make(const QSharedPointer<AlarmEventManager>& events,
                              const QSharedPointer<AlarmSchemeManager>& schemes)
{
    // The null parent leaves the unique_ptr as the sole owner; a Qt parent would delete the object
    // as well.
    auto linkage = std::make_unique<Linkage>(nullptr);
    // A linkage that lacks a host component stays unregistered and inert.
    linkage->InitComponent(events, schemes);
    return linkage;
}

class LinkageSet : public IAlarmLinkage
{
public:
    LinkageSet(const QSharedPointer<AlarmEventManager>& events, const QSharedPointer<AlarmSchemeManager>& schemes)
    {
        m_acsLinkVideo = Make<EventLinkVideo>(events, schemes);
        // A request that the operator lets go becomes an alarm of its own.
        QObject::connect(m_acsLinkVideo.get(), &EventLinkVideo::SignalRemoteIgnore, events.data(),
                         &AlarmEventManager::OnSignalRemoteIgnore);
        m_linkVideo = Make<AlarmLinkVideo>(events, schemes);
        m_localRecord = Make<AlarmLinkLocalRecord>(events, schemes);
        m_remoteRecord = Make<AlarmLinkRemoteRecord>(events, schemes);
        m_sound = Make<AlarmLinkSound>(events, schemes);
        m_mail = Make<AlarmLinkSMTP>(events, schemes);
        m_alarmOut = Make<AlarmLinkAlarmOut>(events, schemes);
    }

    ~LinkageSet() override
    {
        // Members would otherwise be destroyed in reverse order of declaration, the alarm outputs
        // first and the event popup last. The explicit resets turn that round, so both popups are
        // gone before the recorders, the sound, the mail and the outputs.
        m_acsLinkVideo.reset();
        m_linkVideo.reset();
        m_localRecord.reset();
        m_remoteRecord.reset();
        m_sound.reset();
        m_mail.reset();
        m_alarmOut.reset();
    }

    void SetLinkWindow(bool allowed) override
    {
        if (m_acsLinkVideo)
            m_acsLinkVideo->SetLinkWindow(allowed);
        if (m_linkVideo)
            m_linkVideo->SetLinkWindow(allowed);
    }

    // The three getters lend pointers that stay valid only as long as this set; ownership remains
    // with the members below.
    IAlarmEventListener* EmailAction() const override { return m_mail.get(); }
    AlarmLinkVideo* LinkVideo() const override { return m_linkVideo.get(); }
    EventLinkVideo* ACSLinkVideo() const override { return m_acsLinkVideo.get(); }

private:
    std::unique_ptr<EventLinkVideo> m_acsLinkVideo;
    std::unique_ptr<AlarmLinkVideo> m_linkVideo;
    std::unique_ptr<AlarmLinkLocalRecord> m_localRecord;
    std::unique_ptr<AlarmLinkRemoteRecord> m_remoteRecord;
    std::unique_ptr<AlarmLinkSound> m_sound;
    std::unique_ptr<AlarmLinkSMTP> m_mail;
    std::unique_ptr<AlarmLinkAlarmOut> m_alarmOut;
};

} // namespace

std::unique_ptr<IAlarmLinkage> MakeAlarmLinkage(const QSharedPointer<AlarmEventManager>& events,
                                                const QSharedPointer<AlarmSchemeManager>& schemes)
{
    return std::make_unique<LinkageSet>(events, schemes);
}

} // namespace Ambrel::AlarmLinks
