#pragma once

#include "KWX/Types.h"

#include <string>
#include <vector>

namespace KWX {

/// A whole encoded picture file. The bytes are valid during the listener's call only.
struct PicCapRetInfo
{
    int count = 1;
    Pic_Format_e format = PicFormatJpeg;
    int length = 0; ///< 0 when the capture failed
    char* data = nullptr;
};

enum PicAccess_Ret_e : int
{
    PicAccessOk = 0,
    PicAccessNoPicture = 1,
    PicAccessSaveFailed = 2,
};

/// One saved picture of a continuous capture.
struct PicCaptureInfo
{
    std::string cameraId;
    std::string path;
    qint64 captureTime = 0; ///< seconds since 1970
};

/// One row of the picture database. The texts are zero-terminated.
struct PicDbInfo
{
    Pic_Format_e format = PicFormatJpeg;
    int reserved = 0;
    int length = 0;
    qint64 captureTime = 0; ///< seconds since 1970
    int source = 1;
    char folder[256] = {};
    char fileName[512] = {};
    char extra[32] = {};
    char deviceId[32] = {};
    char cameraId[32] = {};
    char reason[256] = {};
    char remark[256] = {};
    char deviceName[256] = {};
    char channelName[256] = {};
};

/// Results are not read.
class IPicAccessListener
{
public:
    virtual ~IPicAccessListener() = default;

    virtual int OnCaptureResult(int /*port*/, PicCapRetInfo* /*picture*/) { return 0; }
    virtual int OnMultiCaptureResult(int /*port*/, PicAccess_Ret_e /*result*/, const std::vector<PicCaptureInfo>&)
    {
        return 0;
    }
    virtual int OnSavePicResult() { return 0; }
};

/// Captures the pictures of render ports and keeps the picture database. Callable from any thread.
class IPicAccessComponent
{
public:
    virtual ~IPicAccessComponent() = default;

    /// The folder of the next continuous captures.
    virtual int SetCapturePath(const char* folder) = 0;

    /// The picture arrives through OnCaptureResult. Fails at once for a port that has no picture.
    virtual int StartCapture(IPicAccessListener* listener, long port, Pic_Format_e format) = 0;

    /// Saves and registers a short series of pictures, then calls OnMultiCaptureResult.
    virtual int ContinueCapture(IPicAccessListener* listener, long port, Pic_Format_e format, const char* extra,
                                const char* deviceId, const char* cameraId, const char* deviceName,
                                const char* channelName, int streamType) = 0;

    /// Writes "<folder>/<baseName>" with the extension ".bmp", ".jpg" or ".tiff".
    virtual int SavePicture(const char* data, int length, Pic_Format_e format, const char* folder, const char* baseName,
                            int flags) = 0;

    /// Adds the row; the bytes, which may be null, are not stored. Returns 0 or -1.
    virtual int SavePicToDB(const char* data, int length, const PicDbInfo* info) = 0;

    /// Drops the captures under way and waits for a running listener call.
    virtual void CancelCaptures() = 0;
};

/// Knows the process's picture access component.
class CPicAccessImp
{
public:
    /// For the component itself, when it is made and before it dies.
    static void Register(IPicAccessComponent* component);
    static void Unregister(IPicAccessComponent* component);

    /// Ends the component's work, so that no listener is called afterwards. The object stays the host's, because
    /// other modules hold pointers to it.
    static int DestoryPicAccessComponent();
};

} // namespace KWX
