#include "host/sdk/IntelligentModule.h"

#include <utility>

namespace host {

void IntelligentModule::SetRules(const std::string& cameraId, const std::string& rules)
{
    const std::lock_guard lock(m_mutex);
    m_rules[cameraId] = rules;
}

std::vector<IntelligentModule::Command> IntelligentModule::TakeCommands()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_commands, {});
}

int IntelligentModule::GetRuleInfo(const char* cameraId, int session)
{
    if (!cameraId)
        return -1;
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_rules.find(cameraId); found != m_rules.end()) {
        JorvSdk::IvsRuleMsg message;
        message.session = session;
        message.rules = found->second;
        PostMessage(std::move(message));
    }
    return 0;
}

int IntelligentModule::LockTarget(const char* cameraId, int, int left, int top, int right, int bottom)
{
    return cameraId ? Note({Command::Lock, cameraId, {left, top, right, bottom}}) : -1;
}

int IntelligentModule::TrackPoint(qint64 deviceId, int x, int y)
{
    return Note({Command::Point, std::to_string(deviceId), {x, y}});
}

int IntelligentModule::TrackObject(qint64 deviceId, int objectId)
{
    return Note({Command::Object, std::to_string(deviceId), {objectId}});
}

int IntelligentModule::Note(Command command)
{
    const std::lock_guard lock(m_mutex);
    m_commands.push_back(std::move(command));
    return 0;
}

} // namespace host
