#pragma once

#include "Common/Export.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class CFerrowHttp;

/// The result of every request of `CHttp`.
enum HTTP_ERROR
{
    HTTP_SUCCESS = 0,
    /// A transfer error (a reply cut short, in its headers too, a status line that libcurl reads as another status than
    /// it states, a declared length that cannot be held, a folded length or transfer coding, a coded body that does not
    /// come to its end, a transfer coding other than chunked, a redirect to another protocol than http or https or past
    /// the 50th, an abort), a status outside 200-299, a reply kept as text of more than 32 MiB, a resumed download
    /// answered with part of a coded body or with a part that is not the rest from its start position, or a download
    /// without its callback.
    HTTP_FAILED = 1,
    /// The download's write callback stopped the transfer.
    HTTP_WRITE_ABORTED = 2,
};

/// A download into the caller's hands. Spelled as callers know it.
struct DonwloadFileParam
{
    /// libcurl's write-callback form: returns size x count to go on, anything else stops the transfer.
    uint64_t (*writeCallback)(void* data, uint64_t size, uint64_t count, void* userData) = nullptr;
    void* userData = nullptr;
    /// The bytes already held: 0 for a whole download.
    int64_t startPosition = 0;
};

/// The system's HTTP client: one synchronous request at a time, on the calling thread, over one transfer object whose
/// settings last across requests. The body of the last successful request stays for `GetResult`; a failed one
/// changes nothing there. Not copied; one thread at a time.
class AMBREL_EXPORT CHttp
{
public:
    CHttp();
    ~CHttp();
    CHttp(const CHttp&) = delete;
    CHttp& operator=(const CHttp&) = delete;

    void InitData();
    /// Milliseconds; bytes per second below which a transfer counts as stalled; seconds it may stay so.
    void setTimeOut(int connectTimeoutMs, int lowSpeedLimit, int lowSpeedTime);

    HTTP_ERROR GetInfo(const QString& url, const QStringList& headers);
    /// A GET whose reply is not kept.
    HTTP_ERROR CheckInternet(const QString& url);
    HTTP_ERROR PostInfo(const QString& url, const QString& body);
    /// A multipart form of the four texts and, unless `filePath` is empty, the file as part "file".
    HTTP_ERROR PostFile(const QString& url, const QString& account, const QString& title, const QString& detail,
                        const QString& contact, const QString& filePath, long);
    HTTP_ERROR DownloadFile(const QString& url, const DonwloadFileParam& param);
    HTTP_ERROR DeleteInfo(const QString& url, const QString& body);

    QString GetResult();
    /// Ends the running request, a download's size probe too, within a second, and every later one at once; any
    /// thread, for shutting down.
    void Abort();

private:
    enum class Accept
    {
        Plain,
        Json,
        Form,
        Download
    };
    void SetHeaders(Accept accept, const QStringList& extra = {});
    /// Judges a text request: keeps the reply's body, or warns with the request form's result.
    HTTP_ERROR Judge(int result, const std::string& reply, const QString& url, bool keep, const char* function,
                     int line);

    CFerrowHttp* m_pHttp;
    QString m_strResult;
};
