#pragma once

#include "Common/Export.h"

#include <curl/curl.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ContentDecoder;
class Download;
namespace HeaderFields {
struct ReplyHead;
}

/// libcurl's write-callback form: takes size x count bytes and returns that product to go on.
using FerrowWriteCallback = uint64_t (*)(void* data, uint64_t size, uint64_t count, void* userData);

/// One libcurl easy handle and the synchronous HTTP transfers made with it: GET into a text, a file or a callback
/// (resumed by byte range), POST of a text or a multipart form, PUT and DELETE. Settings (timeouts, proxy, cookie file,
/// the download callback and resume offset) last for every later request; what belongs to one request (method, body,
/// form, range) never reaches the next.
///
/// One thread at a time makes requests. While a download runs, another thread may cancel it and read the progress
/// figures. Result codes: the int forms give 1 for a transfer without error whose HTTP status is 200-299, else 0; the
/// CURLcode forms give libcurl's code, and 2 also for a missing handle, a local file that will not open and, for a
/// download, a status outside 200-299. A reply is judged by its head as libcurl read it. A reply cut short, in its
/// headers too, is an error (18), and so is one whose status line libcurl reads as another status than it states, or
/// whose declared length is not a length that can be held or is declared twice apart, or that folds a Content-Length or
/// Transfer-Encoding line (8), or whose body is coded otherwise than in gzip (every member of it) or deflate, carries a
/// transfer coding other than chunked, or does not decode or comes to no end in its coding (61). A download succeeds
/// only with the object: its body must agree with every length that its head (each Content-Length, beside a transfer
/// coding too, and the range) and the size probe declare, counted before decoding where the probe measured the same
/// representation and after it where the probe measured the plain one; one that ends before them fails (18), one that
/// runs past them or declares another fails (33), none of its bytes past them delivered. The probe is the transfer's
/// own request without its body, every header, cookie, credential and option of it, so that it measures the object
/// that the transfer brings. What is held counts decoded bytes: where the probe measured a coded representation, a
/// resumed download asks for the object whole and finds the bytes held in it, and a fresh one asks for an open range,
/// which a server may answer in plain bytes; the object's length is then the one that the reply gives. A 416 to a
/// range asked for leaves a download complete when the object's length that it names, or else the probed size, is
/// what is held and agrees with the probe; any other 416 to a range from bytes held, naming the probed length or
/// where none was probed, has the object asked for whole from its start. A part of an object of the length held whose
/// bytes are those held leaves it complete too, and the whole of it as a part counts as a whole file. A resumed
/// download fails when answered with part of a coded body (61) or with a part that is not the rest of the file from the
/// offset held, or up to the end asked for when its complete length is unknown, or whose range is unreadable or given
/// twice apart (33), and so does a whole reply that names a range other than its whole, or a whole file shorter than
/// what a callback holds (33). A whole file sent to a download into a file keeps the bytes held as long as they match
/// it; where they differ, the file sent goes beside the one held and replaces it once it has come whole, or, where no
/// file can be made beside it, is written over it in place from there; a file longer than the remote size is asked for
/// whole, without a range. A download into a file that fails leaves the file as it was held, its heads with `header`
/// too; only a body that proved to be the object's from the bytes held on and then ended early (the connection closed
/// or failed, a stall, a cancel) keeps what came of it, for the next try to resume from. Redirects are followed to http
/// and https only, at most 50 of them (47). A reply collected as text may hold at most 32 MiB after decoding, a larger
/// one is an error (23), and a failed transfer leaves the text empty. With `header` set, every head of the reply, a
/// redirect's too, comes as sent before the body, and a chunked body's trailer does not; the progress figures count the
/// body alone.
class AMBREL_EXPORT CFerrowHttp
{
public:
    CFerrowHttp();
    ~CFerrowHttp();
    CFerrowHttp(const CFerrowHttp&) = delete;
    CFerrowHttp& operator=(const CFerrowHttp&) = delete;

    void fw_setCookieFile(const char* path);
    /// Sent with every later request, joined in name order.
    void fw_setCookie(const char* name, const char* value);
    void fw_cleanExCookie();
    /// The value of the handle's cookie with exactly this name; empty if there is none.
    std::string fw_getCookie(const char* name);
    /// The last line of the handle's cookie list, in the cookie-file form.
    std::string fw_getCookie();
    void fw_delCookieFile();

    void fw_cleanHeader();
    void fw_appendHeader(const char* line);

    /// Where a download without a local file goes; both must be set for it to be used.
    void fw_setGetCallback(FerrowWriteCallback callback, void* data);
    void fw_setContinueDownloadPosition(int64_t offset);

    /// Downloads from the local file's length (or the resume offset) on, into the file, the callback or nowhere.
    CURLcode fw_get(const char* url, const wchar_t* filePath, bool header);
    int fw_get(const char* url, std::string& response, bool header);
    CURLcode fw_post(const char* url, const char* body, const wchar_t* filePath, bool header);
    int fw_post(const char* url, const char* body, std::string& response, bool header);
    int fw_post(const char* url, const char* fileField, const char* filePath, std::string& response,
                const char* account, const char* title, const char* detail, const char* contact, bool header);
    CURLcode fw_put(const char* url, const char* body, std::string& response, bool header);
    int fw_delete(const char* url, const char* body, std::string& response, bool header);

    /// The remote size that a download's request would be answered with: the request with this object's headers,
    /// cookies, timeouts, proxy and redirect rules, without its body; -1 when the server gives none or the probe fails
    /// or is aborted.
    int64_t GetDownloadFileSize(const char* url);
    void fw_setTimeOut(int connectTimeoutMs, int lowSpeedLimit, int lowSpeedTime);
    void fw_setProxy(const char* proxy, char* password, curl_proxytype type);

    /// Percent of the remote size held; where the size probe measured a coded body, of its bytes as they come. 100 once
    /// a download into a file has succeeded.
    int GetCurrentProcess();
    double GetCurrentSpeed();
    /// The owner calls it every 500 ms during a download; the figures assume that pace.
    void Task_OnTimer();
    void InitData();
    int GetUploadProgress();
    double GetAverageSpeed();
    /// Stops this and every later download into a file until InitData, within a second, while its size probe waits
    /// or an error page's body is passed over too.
    void CancelDownload();
    /// Ends the running request, a download's size probe too, within a second, and every later one at once, from any
    /// thread; for shutting down.
    void AbortTransfers();

    // Text utilities; no state, no handle. A conversion of an empty text leaves its output as it was.
    static bool fw_readTextFile(const wchar_t* path, std::string& text);
    static std::string fw_getTimeStamp(int offsetMs);
    static bool fw_writeLog(const wchar_t* path, const char* text);
    /// The position after the end marker, or all bits set when a marker is missing.
    static uint64_t fw_getMidString(std::string source, std::string& out, const char* begin, const char* end, int from);
    static uint64_t fw_split(std::string source, std::string delimiter, std::vector<std::string>& parts);
    static void fw_replace(std::string& text, const char* from, const char* to);
    static void fw_utf8ToAnsi(std::string& text);
    static void fw_ansiToUtf8(std::string& text);
    static void fw_ansiToUnicode(const std::string& in, std::wstring& out);
    static void fw_unicodeToAnsi(const std::wstring& in, std::string& out);
    static void fw_utf8ToUnicode(const std::string& in, std::wstring& out);
    static void fw_unicodeToUtf8(const std::wstring& in, std::string& out);
    static bool fw_urlEncodeUtf8(std::string& text, bool upperCase);
    static bool fw_urlEncodeAnsi(std::string& text, bool upperCase);
    static bool fw_urlDecodeUtf8(std::string& text);
    static bool fw_urlDecodeAnsi(std::string& text);
    static std::string fw_base64Encode(const char* data, int length);
    static std::string fw_base64Decode(const char* data, int length);

private:
    struct Request;

    CURLcode Perform(const char* url, const Request& request);
    /// Sets every option of the request but its range on the handle.
    void Configure(const char* url, const Request& request);
    /// Runs the request configured, with its range.
    CURLcode Run(const Request& request);
    /// One request whose answer is collected as text; CURLE_FAILED_INIT without a handle.
    CURLcode TextRequest(const char* url, const char* method, const char* body, std::string& response, bool header);
    /// The status of the last transfer when it ended without error, else 0.
    long SucceededStatus(CURLcode code) const;
    int TextResult(CURLcode code) const;
    void SetOption(CURLoption option, const char* name, long value);
    void SetOption(CURLoption option, const char* name, const void* value);
    void _checkExCookies();

    static size_t _callBackWriteFile(char* data, size_t size, size_t count, void* download);
    static size_t _callBackWriteString(char* data, size_t size, size_t count, void* text);
    static size_t _callBackPostFile(char* data, size_t size, size_t count, void* text);
    static size_t _callBackNotCase(char* data, size_t size, size_t count, void* unused);
    /// Follows the heads that libcurl reads, so that one cut short is not taken for a whole reply, and notes the status
    /// that the last of them states; hands the lines on when the request asked for them.
    static size_t _callBackHeaderLine(char* data, size_t size, size_t count, void* object);
    /// The values of the final reply's header fields of this name, as libcurl read them, in the order sent.
    std::vector<std::string> ReplyHeader(const char* name);
    /// Takes the final reply's status, length, codings and range from its head as libcurl read it, once, before its
    /// first body byte or at its end; notes the fault when they cannot be taken or libcurl read another status than
    /// the status line states.
    void ReadReplyHead();
    /// Hands a line of a head to where the request's reply goes; false when it is refused.
    bool DeliverHead(char* data, size_t size);
    /// Decodes the body and hands it to the request's writer.
    static size_t _callBackBody(char* data, size_t size, size_t count, void* object);
    /// Hands `size` bytes of the body, decoded, to the request's writer; the count of those taken.
    size_t Decode(const Request& request, char* data, size_t size);
    static size_t _callBackWriteStream(char* data, size_t size, size_t count, void* file);
    static int _callBackProbeProgress(void* object, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static size_t _callBackDownload(char* data, size_t size, size_t count, void* download);
    static int _callBackUploadProgress(void* object, curl_off_t downloadTotal, curl_off_t downloadNow,
                                       curl_off_t uploadTotal, curl_off_t uploadNow);
    /// A download into a file that CancelDownload has stopped.
    bool Cancelled() const;
    /// Runs a download's request; a cancel ends it with the file writer's error.
    CURLcode RunDownload(const Request& request);

    static std::string _base64EncodeRaw(const char* first, const char* last);
    static std::string _base64DecodeRaw(const char* first, const char* last);

    std::atomic<int64_t> m_nTotalSize{0};
    std::atomic<int64_t> m_nCurSize{0};
    std::atomic<int64_t> m_nStartPos{0};
    std::atomic<int64_t> m_nLastSize{0};
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_aborted{false};
    std::atomic<double> m_dCurSpeed{0.0};
    std::atomic<int> m_nUploadProgress{0};
    std::atomic<int> m_nTimerCount{0};
    CURL* m_pCurl = nullptr;
    std::string m_pszCookieFile;
    curl_slist* m_pHeaders = nullptr;
    std::unique_ptr<std::map<std::string, std::string>> m_pExCookies;
    FILE* m_pFile = nullptr;
    FerrowWriteCallback m_pfnGetCallback = nullptr;
    void* m_pGetCallbackData = nullptr;
    int64_t m_nContinuePos = 0;

    bool m_uploadProgress = false;
    /// The bookkeeping of the download that runs.
    std::unique_ptr<Download> m_download;
    /// A head of the current reply has begun and not yet ended.
    bool m_headOpen = false;
    /// The last field line of the open head frames the body.
    bool m_framingFieldOpen = false;
    /// Bytes of the current reply's body as they came, before decoding.
    uint64_t m_bodyBytes = 0;
    /// The status that the last head's status line states, -1 when it states none.
    long m_writtenStatus = -1;
    /// The final reply's head has been read.
    bool m_headRead = false;
    /// What the final reply's head declares of its body.
    std::unique_ptr<HeaderFields::ReplyHead> m_head;
    /// The request being performed, for the callbacks.
    const Request* m_request = nullptr;
    std::unique_ptr<ContentDecoder> m_decoder;
    /// What was wrong with the reply, once something was; it ends the transfer.
    CURLcode m_replyFault = CURLE_OK;
    /// What libcurl made of the last transfer, before the reply was judged.
    CURLcode m_transferCode = CURLE_OK;
};
