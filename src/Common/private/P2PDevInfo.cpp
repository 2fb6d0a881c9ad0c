#include "Common/private/P2PDevInfo.h"

#include "kalp/Json.h"
#include "kalp/Log.h"

namespace Ambrel {

namespace {

/// The reader throws at a text that is nested too deeply.
bool ParseObject(const char* text, Json::Value& root)
try {
    return Json::Reader().parse(text, root) && root.isObject();
} catch (const Json::Exception&) {
    return false;
}

bool Read(const Json::Value& root, const char* key, std::string& field)
{
    const Json::Value value = root.get(key, field);
    if (!value.isConvertibleTo(Json::stringValue))
        return false;
    field = value.asString();
    return true;
}

bool Read(const Json::Value& root, const char* key, int& field)
{
    const Json::Value value = root.get(key, field);
    if (!value.isNull() && !value.isInt())
        return false;
    field = value.asInt();
    return true;
}

void LogMembers(const Json::Value& root)
{
    KALP_LOG(Info, "QLinkToWeb::ParseDevInfo-> response = [%s]", root.toStyledString().c_str());
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& value = root[name];
        const std::string text = value.isConvertibleTo(Json::stringValue) ? value.asString() : value.toStyledString();
        KALP_LOG(Info, "QLinkToWeb::ParseDevInfo-> memName:valueData[%s:%s]", name.c_str(), text.c_str());
    }
}

} // namespace

bool ParseDevInfo(const char* text, tagP2PDevLinkInfo& info)
{
    if (!text)
        return false;
    KALP_LOG(Info, "QLinkToWeb::ParseDevInfo-> buffer = [%s]", text);
    Json::Value root;
    if (!ParseObject(text, root)) {
        KALP_LOG(Info, "QLinkToWeb::ParseDevInfo parse error");
        return false;
    }

    LogMembers(root);
    const bool read = Read(root, "devp2pver", info.strDevP2PVer) && Read(root, "httpport", info.nHttpPort) &&
                      Read(root, "privport", info.nPrivPort) && Read(root, "randsalt", info.strRandSalt) &&
                      Read(root, "rtspport", info.nRtspPort) && Read(root, "tlsprivport", info.nTlsPrivPort) &&
                      Read(root, "sVersion", info.sVersion);
    if (read)
        KALP_LOG(Info, "QLinkToWeb ParseDevInfo End!");
    return read;
}

} // namespace Ambrel
