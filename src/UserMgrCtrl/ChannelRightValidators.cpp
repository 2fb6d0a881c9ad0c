#include "UserMgrCtrl/ChannelRightValidators.h"

#include "Common/qcommon.h"
#include "ULVOLogic/Rights.h"

namespace Ambrel {

bool RealPlayChnlValidator::CheckChannel(QString channelId)
{
    return QCommon::CheckChannelRight(channelId.toUtf8().constData(), ChannelRight::Live);
}

bool PlaybackChnlValidator::CheckChannel(QString channelId)
{
    return QCommon::CheckChannelRight(channelId.toUtf8().constData(), ChannelRight::Playback);
}

bool UsermgrChnlValidator::CheckChannel(QString channelId)
{
    return m_validator && m_validator->CheckChannel(channelId);
}

} // namespace Ambrel
