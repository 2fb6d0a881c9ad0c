#pragma once

#include "JorvSdk/IJORVSDKIntelligent.h"
#include "host/sdk/SdkModule.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace host {

/// The intelligent module for simulated devices: it hands out the rules that it was given and notes the commands.
/// Callable from any thread.
class IntelligentModule : public SdkModule<JorvSdk::IJORVSDKIntelligent>
{
public:
    struct Command
    {
        enum Kind
        {
            Lock,
            Point,
            Object
        };

        Kind kind;
        std::string target; ///< The camera id of a lock, else the device id.
        std::vector<int> values;
    };

    void SetRules(const std::string& cameraId, const std::string& rules);
    /// The commands since the last call, oldest first.
    std::vector<Command> TakeCommands();

    int GetRuleInfo(const char* cameraId, int session) override;
    int LockTarget(const char* cameraId, int flags, int left, int top, int right, int bottom) override;
    int TrackPoint(qint64 deviceId, int x, int y) override;
    int TrackObject(qint64 deviceId, int objectId) override;

private:
    int Note(Command command);

    std::mutex m_mutex;
    std::map<std::string, std::string> m_rules;
    std::vector<Command> m_commands;
};

} // namespace host
