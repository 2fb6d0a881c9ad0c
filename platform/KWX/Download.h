#pragma once

#include <QtGlobal>

namespace KWX {

class IDownloadListener
{
public:
    virtual ~IDownloadListener() = default;

    virtual long OnDownloadResult(int /*result*/, int /*command*/, long /*downloadId*/, void* /*user*/) { return 0; }
    virtual long OnDownloadProgress(int /*progress*/, quint64 /*size*/, long /*downloadId*/, void* /*user*/)
    {
        return 0;
    }
    virtual long OnCancelDownload(int /*progress*/, quint64 /*size*/, long /*downloadId*/, void* /*user*/) { return 0; }
    virtual long OnReDownLoadResult(int /*oldId*/, int /*newId*/, void* /*user*/) { return 0; }
};

/// Reports on downloads that the host runs. The library only listens; its own go through IPlaybackComponent.
class IDownloadComponent
{
public:
    virtual ~IDownloadComponent() = default;

    virtual int AddListener(IDownloadListener* listener, void* owner) = 0;
    virtual int RemoveListener(IDownloadListener* listener) = 0;
};

} // namespace KWX
