#pragma once

#include <QString>

namespace Ambrel {

/// Whether the logged-in user may use one channel for one purpose. The argument is the channel id text.
/// Callable from the GUI thread.
class IChannelRightValidator
{
public:
    virtual ~IChannelRightValidator() = default;

    virtual bool CheckChannel(QString channelId) = 0;
};

/// Live view.
class RealPlayChnlValidator : public IChannelRightValidator
{
public:
    bool CheckChannel(QString channelId) override;
};

/// Playback.
class PlaybackChnlValidator : public IChannelRightValidator
{
public:
    bool CheckChannel(QString channelId) override;
};

/// User management: asks a validator that the embedding code sets, and refuses every channel until then.
class UsermgrChnlValidator : public IChannelRightValidator
{
public:
    /// Borrowed; it must outlive this one or be replaced first.
    void SetValidator(IChannelRightValidator* validator) { m_validator = validator; }
    bool CheckChannel(QString channelId) override;

private:
    IChannelRightValidator* m_validator = nullptr;
};

} // namespace Ambrel
