#include "NetworkManager/HttpClient/FerrowHttp.h"

#include "Common/Curl.h"
#include "NetworkManager/HttpClient/private/ContentDecoder.h"
#include "NetworkManager/HttpClient/private/HeaderFields.h"
#include "kalp/Log.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <limits>
#include <string_view>

#include <sys/types.h>
#include <unistd.h>

using HeaderFields::FramesBody;
using HeaderFields::HoldableLength;
using HeaderFields::ParseContentRange;
using HeaderFields::ParseUnsatisfiedRange;

namespace {

constexpr long kFirstGoodStatus = 200;
constexpr long kFirstBadStatus = 300;
constexpr long kPartialStatus = 206;
constexpr long kRangeNotSatisfiable = 416;
constexpr int kDefaultConnectTimeoutMs = 10000;
constexpr int kDefaultLowSpeedLimit = 512;
constexpr int kDefaultLowSpeedTime = 30;
constexpr double kKilobyte = 1024.0;
// Speed samples are taken every 500 ms.
constexpr double kSamplesPerSecond = 2.0;
constexpr double kPercent = 100.0;
constexpr int kCookieNameField = 5;
constexpr int kCookieValueField = 6;
// What a changed file copies of the bytes held at a time.
constexpr int64_t kCopyBlock = 1024 * 1024;
// The most of a reply that is kept in memory, after decoding: with the text's growth and the UTF-16 copy that CHttp
// makes, no reply costs the process more than 128 MiB. Downloads into a file or a callback have no such limit.
constexpr size_t kMaxReplyInMemory = size_t(32) * 1024 * 1024;
// libcurl follows redirects without end and to FTP too; the curl tool stops at 50.
constexpr long kMaxRedirects = 50;
constexpr const char* kRedirectProtocols = "http,https";

/// What the debugger output is on the other platform: a developer's trace, not the user's log.
void DebugOutput(const char* line)
{
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    KALP_LOG(Trace, "%s", text.c_str());
}

bool IsGoodStatus(long status)
{
    return status >= kFirstGoodStatus && status < kFirstBadStatus;
}

/// The three digits after the protocol of a status line; -1 when there are none.
long WrittenStatus(std::string_view line)
{
    constexpr size_t kDigits = 3;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const size_t protocol = line.find_first_not_of(" \t");
    const size_t gap = line.find_first_of(" \t", protocol);
    const size_t code = line.find_first_not_of(" \t", gap);
    if (protocol == std::string_view::npos || code == std::string_view::npos || line.size() - code < kDigits)
        return -1;
    const std::string_view digits = line.substr(code, kDigits);
    if (!std::all_of(digits.begin(), digits.end(), isDigit) ||
        (line.size() > code + kDigits && isDigit(line[code + kDigits])))
        return -1;
    return std::stol(std::string(digits));
}

std::string LocalPath(const wchar_t* path)
{
    return QFile::encodeName(QString::fromWCharArray(path)).toStdString();
}

std::vector<std::string> CookieFields(const char* line)
{
    std::vector<std::string> fields;
    const char* start = line;
    for (const char* at = line;; ++at) {
        if (*at == '\t' || *at == '\0') {
            fields.emplace_back(start, at);
            if (*at == '\0')
                break;
            start = at + 1;
        }
    }
    return fields;
}

} // namespace

/// What one transfer sends and where its reply goes; nothing of it outlives the transfer.
struct CFerrowHttp::Request
{
    const char* method = "GET";
    /// Sent up to its NUL; none for a GET.
    const char* body = nullptr;
    curl_mime* form = nullptr;
    std::string range;
    curl_write_callback writer = _callBackNotCase;
    void* writeData = nullptr;
    /// Every head of the reply goes to the writer too, as sent, before the body.
    bool header = false;
    bool uploadProgress = false;
};

CFerrowHttp::CFerrowHttp()
    : m_pExCookies(std::make_unique<std::map<std::string, std::string>>())
    , m_decoder(std::make_unique<ContentDecoder>())
{
    Common::InitCurl();
    m_pCurl = curl_easy_init();
    if (!m_pCurl) {
        DebugOutput("CFerrowHttp:curl_easy_init Failed...\r\n");
        return;
    }
    SetOption(CURLOPT_ACCEPT_ENCODING, "ACCEPT_ENCODING", "gzip");
    SetOption(CURLOPT_FOLLOWLOCATION, "FOLLOWLOCATION", 1L);
    SetOption(CURLOPT_SSL_VERIFYPEER, "SSL_VERIFYPEER", 1L);
    SetOption(CURLOPT_SSL_VERIFYHOST, "SSL_VERIFYHOST", 2L);
    SetOption(CURLOPT_NOSIGNAL, "NOSIGNAL", 1L);
    SetOption(CURLOPT_MAXREDIRS, "MAXREDIRS", kMaxRedirects);
    SetOption(CURLOPT_REDIR_PROTOCOLS_STR, "REDIR_PROTOCOLS_STR", kRedirectProtocols);
    // The body is decoded here, where a coding that stops short shows.
    SetOption(CURLOPT_HTTP_CONTENT_DECODING, "HTTP_CONTENT_DECODING", 0L);
    fw_setTimeOut(kDefaultConnectTimeoutMs, kDefaultLowSpeedLimit, kDefaultLowSpeedTime);
}

CFerrowHttp::~CFerrowHttp()
{
    m_pExCookies.reset();
    fw_cleanHeader();
    if (m_pCurl)
        curl_easy_cleanup(m_pCurl);
}

void CFerrowHttp::SetOption(CURLoption option, const char* name, long value)
{
    if (curl_easy_setopt(m_pCurl, option, value) != CURLE_OK)
        DebugOutput(("curl_easy_setopt CURLOPT_" + std::string(name) + " Failed...\r\n").c_str());
}

void CFerrowHttp::SetOption(CURLoption option, const char* name, const void* value)
{
    if (curl_easy_setopt(m_pCurl, option, value) != CURLE_OK)
        DebugOutput(("curl_easy_setopt CURLOPT_" + std::string(name) + " Failed...\r\n").c_str());
}

// Cookies

void CFerrowHttp::fw_setCookieFile(const char* path)
{
    if (!m_pCurl || !path)
        return;
    m_pszCookieFile = path;
    curl_easy_setopt(m_pCurl, CURLOPT_COOKIEJAR, path);
    curl_easy_setopt(m_pCurl, CURLOPT_COOKIEFILE, path);
}

void CFerrowHttp::fw_setCookie(const char* name, const char* value)
{
    if (m_pCurl && name && value)
        (*m_pExCookies)[name] = value;
}

void CFerrowHttp::fw_cleanExCookie()
{
    m_pExCookies->clear();
}

std::string CFerrowHttp::fw_getCookie(const char* name)
{
    curl_slist* cookies = nullptr;
    if (!m_pCurl || !name || curl_easy_getinfo(m_pCurl, CURLINFO_COOKIELIST, &cookies) != CURLE_OK)
        return {};
    std::string value;
    for (const curl_slist* line = cookies; line; line = line->next) {
        const auto fields = CookieFields(line->data);
        // The name field must match whole: a name inside a domain or another cookie's name is not the cookie.
        if (fields.size() > kCookieValueField && fields[kCookieNameField] == name) {
            value = fields[kCookieValueField];
            break;
        }
    }
    curl_slist_free_all(cookies);
    return value;
}

std::string CFerrowHttp::fw_getCookie()
{
    curl_slist* cookies = nullptr;
    if (!m_pCurl || curl_easy_getinfo(m_pCurl, CURLINFO_COOKIELIST, &cookies) != CURLE_OK)
        return {};
    std::string last;
    for (const curl_slist* line = cookies; line; line = line->next)
        last = line->data;
    curl_slist_free_all(cookies);
    return last;
}

void CFerrowHttp::fw_delCookieFile()
{
    if (!m_pszCookieFile.empty() && std::remove(m_pszCookieFile.c_str()) != 0)
        DebugOutput("delCookieFile Failed...\r\n");
}

void CFerrowHttp::_checkExCookies()
{
    std::string joined;
    for (const auto& [name, value] : *m_pExCookies) {
        if (!joined.empty())
            joined += ';';
        joined += name + '=' + value;
    }
    // libcurl copies the text.
    curl_easy_setopt(m_pCurl, CURLOPT_COOKIE, joined.empty() ? nullptr : joined.c_str());
}

// Headers and settings

void CFerrowHttp::fw_cleanHeader()
{
    curl_slist_free_all(m_pHeaders);
    if (m_pCurl)
        curl_easy_setopt(m_pCurl, CURLOPT_HTTPHEADER, nullptr);
    m_pHeaders = nullptr;
}

void CFerrowHttp::fw_appendHeader(const char* line)
{
    if (line)
        m_pHeaders = curl_slist_append(m_pHeaders, line);
}

void CFerrowHttp::fw_setGetCallback(FerrowWriteCallback callback, void* data)
{
    m_pfnGetCallback = callback;
    m_pGetCallbackData = data;
}

void CFerrowHttp::fw_setContinueDownloadPosition(int64_t offset)
{
    m_nContinuePos = offset;
}

void CFerrowHttp::fw_setTimeOut(int connectTimeoutMs, int lowSpeedLimit, int lowSpeedTime)
{
    if (!m_pCurl)
        return;
    SetOption(CURLOPT_CONNECTTIMEOUT_MS, "CONNECTTIMEOUT_MS", long(connectTimeoutMs));
    SetOption(CURLOPT_LOW_SPEED_LIMIT, "LOW_SPEED_LIMIT", long(lowSpeedLimit));
    SetOption(CURLOPT_LOW_SPEED_TIME, "LOW_SPEED_TIME", long(lowSpeedTime));
}

void CFerrowHttp::fw_setProxy(const char* proxy, char* password, curl_proxytype type)
{
    if (!m_pCurl)
        return;
    curl_easy_setopt(m_pCurl, CURLOPT_PROXY, proxy);
    SetOption(CURLOPT_PROXYTYPE, "PROXYTYPE", long(type));
    if (password)
        SetOption(CURLOPT_PROXYPASSWORD, "PROXYPASSWORD", password);
}

// The one transfer routine

CURLcode CFerrowHttp::Perform(const char* url, const Request& request)
{
    // After an abort nothing more goes out.
    if (m_aborted)
        return CURLE_ABORTED_BY_CALLBACK;
    Configure(url, request);
    return Run(request);
}

void CFerrowHttp::Configure(const char* url, const Request& request)
{
    // What an earlier request of another form set goes first: HTTPGET drops any body and form.
    SetOption(CURLOPT_HTTPGET, "HTTPGET", 1L);
    SetOption(CURLOPT_CUSTOMREQUEST, "CUSTOMREQUEST", static_cast<const void*>(nullptr));
    SetOption(CURLOPT_NOBODY, "NOBODY", 0L);
    SetOption(CURLOPT_POSTFIELDSIZE, "POSTFIELDSIZE", -1L);
    SetOption(CURLOPT_VERBOSE, "VERBOSE", 0L);

    // A head that the request asks for is handed on by the header callback, so that the body alone is decoded.
    SetOption(CURLOPT_HEADER, "HEADER", 0L);
    if (request.form)
        SetOption(CURLOPT_MIMEPOST, "HTTPPOST", static_cast<const void*>(request.form));
    else if (request.body)
        SetOption(CURLOPT_POSTFIELDS, "POSTFIELDS", static_cast<const void*>(request.body));
    // The range goes with the run: a download learns it from a probe of the request so configured.
    SetOption(CURLOPT_RANGE, "RANGE", static_cast<const void*>(nullptr));
    SetOption(CURLOPT_URL, "URL", static_cast<const void*>(url));
    SetOption(CURLOPT_WRITEFUNCTION, "WRITEFUNCTION", reinterpret_cast<const void*>(_callBackBody));
    SetOption(CURLOPT_WRITEDATA, "WRITEDATA", static_cast<const void*>(this));
    SetOption(CURLOPT_HEADERFUNCTION, "HEADERFUNCTION", reinterpret_cast<const void*>(_callBackHeaderLine));
    SetOption(CURLOPT_HEADERDATA, "HEADERDATA", static_cast<const void*>(this));
    SetOption(CURLOPT_CUSTOMREQUEST, "CUSTOMREQUEST", static_cast<const void*>(request.method));
    // The progress callback also lets a shutdown end a slow transfer.
    m_uploadProgress = request.uploadProgress;
    SetOption(CURLOPT_NOPROGRESS, "NOPROGRESS", 0L);
    SetOption(CURLOPT_XFERINFOFUNCTION, "PROGRESSFUNCTION", reinterpret_cast<const void*>(_callBackUploadProgress));
    SetOption(CURLOPT_XFERINFODATA, "PROGRESSDATA", static_cast<const void*>(this));
    if (m_pHeaders)
        SetOption(CURLOPT_HTTPHEADER, "HTTPHEADER", static_cast<const void*>(m_pHeaders));
    _checkExCookies();
}

CURLcode CFerrowHttp::Run(const Request& request)
{
    if (m_aborted)
        return CURLE_ABORTED_BY_CALLBACK;
    SetOption(CURLOPT_RANGE, "RANGE",
              static_cast<const void*>(request.range.empty() ? nullptr : request.range.c_str()));
    SetOption(CURLOPT_WRITEDATA, "WRITEDATA", static_cast<const void*>(this));
    m_headOpen = false;
    m_framingFieldOpen = false;
    m_writtenStatus = -1;
    m_headRead = false;
    m_declaredLength = -1;
    m_transferCoded = false;
    m_rangeGiven = false;
    m_rangeReadable = true;
    m_rangeUnsatisfied = false;
    m_bodyBytes = 0;
    m_replyFault = CURLE_OK;
    m_decoder->Reset();
    m_request = &request;
    CURLcode code = curl_easy_perform(m_pCurl);
    m_transferCode = code;
    m_request = nullptr;
    // A reply without a body is judged by its head all the same.
    if (code == CURLE_OK && m_replyFault == CURLE_OK)
        ReadReplyHead();
    if (m_replyFault != CURLE_OK) {
        code = m_replyFault;
    } else if (code == CURLE_OK && m_headOpen) {
        // libcurl takes a peer that closes inside the reply's headers for one that ended them.
        KALP_LOG(Warning, "The reply ended inside its headers");
        code = CURLE_PARTIAL_FILE;
    } else if (code == CURLE_OK && !m_decoder->Ended()) {
        KALP_LOG(Warning, "The reply's body ended before its coding did");
        code = CURLE_BAD_CONTENT_ENCODING;
    }

    // Nothing of this request may reach the next one, and the handle must not point at a form about to be freed.
    curl_easy_setopt(m_pCurl, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(m_pCurl, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(m_pCurl, CURLOPT_RANGE, nullptr);
    curl_easy_setopt(m_pCurl, CURLOPT_WRITEDATA, nullptr);
    return code;
}

long CFerrowHttp::SucceededStatus(CURLcode code) const
{
    long status = 0;
    if (code == CURLE_OK)
        curl_easy_getinfo(m_pCurl, CURLINFO_RESPONSE_CODE, &status);
    return code == CURLE_OK ? status : 0;
}

int CFerrowHttp::TextResult(CURLcode code) const
{
    return IsGoodStatus(SucceededStatus(code)) ? 1 : 0;
}

// Request forms

CURLcode CFerrowHttp::TextRequest(const char* url, const char* method, const char* body, std::string& response,
                                  bool header)
{
    response.clear();
    if (!m_pCurl)
        return CURLE_FAILED_INIT;
    Request request;
    request.method = method;
    request.body = body;
    request.writer = _callBackWriteString;
    request.writeData = &response;
    request.header = header;
    const CURLcode code = Perform(url, request);
    if (code != CURLE_OK)
        std::string().swap(response);
    return code;
}

int CFerrowHttp::fw_get(const char* url, std::string& response, bool header)
{
    if (!m_pCurl) {
        response.clear();
        return 0;
    }
    const int result = TextResult(TextRequest(url, "GET", nullptr, response, header));
    fw_cleanHeader();
    return result;
}

int CFerrowHttp::fw_post(const char* url, const char* body, std::string& response, bool header)
{
    if (!m_pCurl) {
        response.clear();
        return 0;
    }
    const int result = TextResult(TextRequest(url, "POST", body ? body : "", response, header));
    fw_cleanHeader();
    return result;
}

int CFerrowHttp::fw_delete(const char* url, const char* body, std::string& response, bool header)
{
    return TextResult(TextRequest(url, "DELETE", body ? body : "", response, header));
}

CURLcode CFerrowHttp::fw_put(const char* url, const char* body, std::string& response, bool header)
{
    // No verbose trace: it would print cookies and authorisation lines.
    return TextRequest(url, "PUT", body ? body : "", response, header);
}

CURLcode CFerrowHttp::fw_post(const char* url, const char* body, const wchar_t* filePath, bool header)
{
    if (!m_pCurl)
        return CURLE_FAILED_INIT;
    Request request;
    request.method = "POST";
    request.body = body ? body : "";
    request.header = header;
    FILE* file = nullptr;
    if (filePath) {
        file = std::fopen(LocalPath(filePath).c_str(), "wb");
        if (!file) {
            DebugOutput("CFerrowHttp:Open File Failed...\r\n");
            return CURLE_FAILED_INIT;
        }
        request.writer = _callBackWriteStream;
        request.writeData = file;
    }
    const CURLcode code = Perform(url, request);
    if (file)
        std::fclose(file);
    return code;
}

int CFerrowHttp::fw_post(const char* url, const char* fileField, const char* filePath, std::string& response,
                         const char* account, const char* title, const char* detail, const char* contact, bool header)
{
    response.clear();
    m_nUploadProgress = 0;
    if (!m_pCurl)
        return 0;
    curl_mime* form = curl_mime_init(m_pCurl);
    const std::pair<const char*, const char*> fields[] = {
        {"account", account}, {"title", title}, {"detail", detail}, {"contact", contact}};
    for (const auto& [name, text] : fields) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, name);
        curl_mime_data(part, text ? text : "", CURL_ZERO_TERMINATED);
    }
    if (filePath && *filePath) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, fileField ? fileField : "file");
        curl_mime_filedata(part, filePath);
    }
    Request request;
    request.method = "POST";
    request.form = form;
    request.writer = _callBackPostFile;
    request.writeData = &response;
    request.header = header;
    request.uploadProgress = true;
    const CURLcode code = Perform(url, request);
    if (code != CURLE_OK)
        std::string().swap(response);
    const int result = TextResult(code);
    curl_mime_free(form);
    return result;
}

CURLcode CFerrowHttp::fw_get(const char* url, const wchar_t* filePath, bool header)
{
    if (!m_pCurl)
        return CURLE_FAILED_INIT;
    int64_t start = m_nContinuePos;
    Request request;
    request.header = header;
    if (filePath) {
        m_pFile = std::fopen(LocalPath(filePath).c_str(), "ab+");
        if (!m_pFile)
            return CURLE_FAILED_INIT;
        std::fseek(m_pFile, 0, SEEK_END);
        start = ftello(m_pFile);
        m_filePath = QString::fromWCharArray(filePath);
        m_delivery = Delivery::File;
        request.writer = _callBackWriteFile;
        request.writeData = this;
    } else if (m_pfnGetCallback && m_pGetCallbackData) {
        m_delivery = Delivery::Callback;
        request.writer = _callBackDownload;
        request.writeData = this;
    } else {
        m_delivery = Delivery::None;
    }
    m_held = start;
    m_nTimerCount = 0;
    BeginJudgement();

    Configure(url, request);
    m_nTotalSize = Probe(m_probeRepresentation);
    const int64_t total = m_nTotalSize;
    // What is held counts decoded bytes: a coded representation is asked for whole, and what is held found in it. So
    // is a file longer than the object, whose range would start past the end. A coded size bounds no range either:
    // a server that compresses whole replies answers a range in plain bytes.
    const bool coded = !m_probeRepresentation.empty();
    const bool overlong = m_delivery == Delivery::File && !coded && total >= 0 && start > total;
    const bool codedResume = start > 0 && coded;
    if (!overlong && !codedResume)
        request.range = std::to_string(start) + '-' + (total > 0 && !coded ? std::to_string(total - 1) : std::string());

    m_rangeAsked = !request.range.empty();
    // A cancel during the probe sends nothing more.
    CURLcode result = Cancelled() ? CURLE_WRITE_ERROR : RunDownload(request);
    if (result == CURLE_OK && m_delivery != Delivery::None && !m_statusChecked)
        JudgeDownload();
    // A 416 names the object's length, not its bytes: a file that it does not show complete, one held longer than
    // the object among them, is mended only by the object's own bytes, asked for from its start. A refusal that names
    // another length than the probe measured shows neither to be the object's.
    const bool named = m_rangeGiven && m_rangeReadable && m_rangeUnsatisfied;
    if (result == CURLE_OK && m_dropBody && !m_answeredComplete && start > 0 && m_rangeAsked &&
        SucceededStatus(result) == kRangeNotSatisfiable && (!named || total < 0 || m_rangeComplete == total)) {
        if (m_pFile)
            RestoreFile();
        request.range.clear();
        m_rangeAsked = false;
        BeginJudgement();
        m_nTotalSize = total >= 0 ? total : named ? m_rangeComplete : -1;
        result = RunDownload(request);
    }
    // A body found to be the object's from the bytes held on, that ended early, stays for the next try to resume from,
    // as a cancelled one does; every other failure leaves what was held.
    const bool continued = m_delivery != Delivery::None && m_statusChecked && !m_dropBody && m_replyFault == CURLE_OK;
    bool cut = continued && (m_transferCode != CURLE_OK || (result == CURLE_BAD_CONTENT_ENCODING && CloseFramed()));
    if (result == CURLE_OK && m_delivery != Delivery::None)
        result = EndDownload(cut);
    const bool answeredComplete = m_delivery == Delivery::None ? start == total && start > 0 : m_answeredComplete;
    if (result == CURLE_OK && !answeredComplete && !IsGoodStatus(SucceededStatus(result)))
        result = CURLE_FAILED_INIT;
    if (m_pFile) {
        if (result == CURLE_OK && !FinishFile())
            result = CURLE_WRITE_ERROR;
        // The object has come whole, however little of its size the probe and the reply told.
        if (result == CURLE_OK && m_nCurSize > 0)
            m_nTotalSize = int64_t(m_nCurSize);
        if (result != CURLE_OK && (!cut || m_sideFile))
            RestoreFile();
        // One not committed is removed.
        m_sideFile.reset();
    }

    fw_cleanHeader();
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    m_delivery = Delivery::None;
    return result;
}

bool CFerrowHttp::Cancelled() const
{
    return m_delivery == Delivery::File && m_bCancel;
}

CURLcode CFerrowHttp::RunDownload(const Request& request)
{
    const CURLcode code = Run(request);
    // A cancel that the progress callback saw ends the download as one that the file writer saw.
    return code == CURLE_ABORTED_BY_CALLBACK && Cancelled() && !m_aborted ? CURLE_WRITE_ERROR : code;
}

void CFerrowHttp::BeginJudgement()
{
    m_nStartPos = m_held;
    m_nCurSize = m_held;
    m_nLastSize = m_held;
    m_statusChecked = false;
    m_dropBody = false;
    m_answeredComplete = false;
    m_partOfHeld = false;
    m_progressInBody = false;
    m_skipBytes = 0;
    m_inPlaceFrom = -1;
    m_bodyKnown = false;
    m_bodyLength = 0;
    m_objectLength = -1;
    m_objectBytes = 0;
}

int64_t CFerrowHttp::GetDownloadFileSize(const char* url)
{
    if (!m_pCurl || !url)
        return -1;
    const Request request;
    Configure(url, request);
    std::string representation;
    return Probe(representation);
}

int64_t CFerrowHttp::Probe(std::string& representation)
{
    representation.clear();
    if (m_aborted)
        return -1;
    // The transfer's own request, every header, cookie, credential, proxy, time-out and redirect rule of it, only
    // without its body: a probe that went without what selects the object would measure another reply.
    CURL* probe = curl_easy_duphandle(m_pCurl);
    if (!probe)
        return -1;
    curl_easy_setopt(probe, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(probe, CURLOPT_RANGE, nullptr);
    curl_easy_setopt(probe, CURLOPT_WRITEFUNCTION, _callBackNotCase);
    curl_easy_setopt(probe, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(probe, CURLOPT_HEADERFUNCTION, _callBackNotCase);
    curl_easy_setopt(probe, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(probe, CURLOPT_XFERINFOFUNCTION, _callBackProbeProgress);
    curl_easy_setopt(probe, CURLOPT_XFERINFODATA, this);
    // The copy knows the cookies of the cookie file but not those that replies gave the handle since; and it must not
    // write the file when it goes.
    curl_easy_setopt(probe, CURLOPT_COOKIEJAR, nullptr);
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(m_pCurl, CURLINFO_COOKIELIST, &cookies) == CURLE_OK) {
        for (const curl_slist* line = cookies; line; line = line->next)
            curl_easy_setopt(probe, CURLOPT_COOKIELIST, line->data);
        curl_slist_free_all(cookies);
    }

    int64_t size = -1;
    if (curl_easy_perform(probe) == CURLE_OK) {
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(probe, CURLINFO_RESPONSE_CODE, &status);
        if (IsGoodStatus(status) && curl_easy_getinfo(probe, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            size = length;
        std::vector<std::string> codings;
        curl_header* coding = nullptr;
        for (size_t index = 0;
             curl_easy_header(probe, "Content-Encoding", index, CURLH_HEADER, -1, &coding) == CURLHE_OK; ++index)
            codings.emplace_back(coding->value);
        representation = ContentDecoder::Representation(codings);
    }
    curl_easy_cleanup(probe);
    return size;
}

// Judging a download

bool CFerrowHttp::ExpectBody(uint64_t length, const char* declared)
{
    if (m_bodyKnown && m_bodyLength != length) {
        KALP_LOG(Warning, "A download's reply declares %llu bytes by its %s where %llu were declared",
                 static_cast<unsigned long long>(length), declared, static_cast<unsigned long long>(m_bodyLength));
        m_replyFault = CURLE_RANGE_ERROR;
        return false;
    }
    m_bodyKnown = true;
    m_bodyLength = length;
    return true;
}

void CFerrowHttp::JudgeDownload()
{
    m_statusChecked = true;
    long status = 0;
    curl_easy_getinfo(m_pCurl, CURLINFO_RESPONSE_CODE, &status);
    const int64_t held = m_held;
    const int64_t total = m_nTotalSize;
    if (!IsGoodStatus(status)) {
        // An error page is not the file. A refused range says how long the whole object is: the download was complete
        // when that is what is held, and it agrees with the probe. A refusal of anything to a file that the probe
        // found complete adds nothing to it.
        m_dropBody = true;
        if (status == kRangeNotSatisfiable) {
            const bool named = m_rangeGiven && m_rangeReadable && m_rangeUnsatisfied;
            const int64_t complete = named ? m_rangeComplete : -1;
            const int64_t length = complete >= 0 ? complete : total;
            // Only a range asked for can be refused: a refusal of the whole object says nothing of the file.
            m_answeredComplete = m_rangeAsked && (!m_rangeGiven || named) && length >= 0 && length == held &&
                                 (complete < 0 || total < 0 || complete == total);
        } else {
            m_answeredComplete = m_rangeAsked && held == total && held > 0;
        }
        return;
    }
    const bool plain = m_decoder->IsPlain();
    // The probe's size counts the bytes of the representation that it measured: those of this body when it is of the
    // same one, its decoded bytes when the probe measured the plain one.
    const bool measured = total >= 0;
    const bool sameRepresentation = m_decoder->Representation() == m_probeRepresentation;
    const int64_t probedBody = measured && sameRepresentation ? total : -1;
    // The remote size then counts coded bytes, and so must what the progress figures hold of them: the coded body
    // comes whole from its start, and the decoded bytes held count for none of them.
    m_progressInBody = m_delivery == Delivery::File && !plain && probedBody >= 0;
    if (m_progressInBody) {
        m_nStartPos = 0;
        m_nCurSize = 0;
        m_nLastSize = 0;
    }
    m_objectLength = measured && !sameRepresentation && m_probeRepresentation.empty() ? total : -1;
    // A probe of a coded representation measured none of what a reply of another brings: the figures take the
    // object's length from the reply, as libcurl framed it, or from a range's complete length.
    if (measured && !sameRepresentation && m_objectLength < 0) {
        curl_off_t framed = -1;
        curl_easy_getinfo(m_pCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &framed);
        const bool partGiven = m_rangeGiven && m_rangeReadable && !m_rangeUnsatisfied;
        m_nTotalSize = !plain ? -1 : partGiven ? m_rangeComplete : status == kPartialStatus ? -1 : int64_t(framed);
    }
    // libcurl frames the body by a transfer coding and not by the length beside it, which must agree all the same.
    if (m_declaredLength >= 0 && !ExpectBody(uint64_t(m_declaredLength), "length"))
        return;
    const bool partGiven = m_rangeGiven && m_rangeReadable && !m_rangeUnsatisfied;
    const bool wholeRange =
        partGiven && m_rangeFirst == 0 && m_rangeComplete >= 0 && m_rangeLast == m_rangeComplete - 1;
    // A file already complete asks for nothing: a part of an object as long as the file held is of that file, and
    // keeps it as long as its bytes are those held; the whole object as a part is a whole file.
    const int64_t partObject = m_rangeComplete >= 0 ? m_rangeComplete : probedBody;
    const bool ofFileHeld = status == kPartialStatus && plain && partGiven && held > 0 && partObject == held &&
                            m_rangeLast < held &&
                            (m_rangeComplete < 0 || probedBody < 0 || m_rangeComplete == probedBody);
    if (ofFileHeld && !wholeRange) {
        m_partOfHeld = true;
        m_skipBytes = uint64_t(held - m_rangeFirst);
        ExpectBody(uint64_t(m_rangeLast - m_rangeFirst) + 1, "range");
        return;
    }
    if (status == kPartialStatus && !ofFileHeld && !(held == 0 && (wholeRange || !m_rangeGiven))) {
        // The bytes of a coded body from the middle on decode to nothing that joins the plain bytes held, and a coded
        // part from the start is of a range asked for in the bytes of another representation.
        if (!plain) {
            KALP_LOG(Warning, "A download was answered with part of a coded body");
            m_replyFault = held > 0 ? CURLE_BAD_CONTENT_ENCODING : CURLE_RANGE_ERROR;
            return;
        }
        // libcurl does not check the part against the range asked for: one from elsewhere would be joined at the
        // wrong place, and one that stops before the end would pass for the whole. A part of unknown complete length
        // must end where the request asked it to.
        const int64_t end = m_rangeComplete >= 0 ? m_rangeComplete : probedBody;
        const bool misplaced = !partGiven || m_rangeFirst != held || (end > 0 && m_rangeLast != end - 1) ||
                               (m_rangeComplete >= 0 && probedBody >= 0 && m_rangeComplete != probedBody);
        if (misplaced) {
            KALP_LOG(Warning, "A download's part is not the rest of the file from byte %lld",
                     static_cast<long long>(held));
            m_replyFault = CURLE_RANGE_ERROR;
            return;
        }
        // First and last lie in 0 to 2^63 - 1, so their distance and one more fit unsigned.
        ExpectBody(uint64_t(m_rangeLast - m_rangeFirst) + 1, "range");
        return;
    }
    if (m_rangeGiven &&
        (!partGiven || m_rangeFirst != 0 || (m_rangeComplete >= 0 && m_rangeLast != m_rangeComplete - 1))) {
        // A whole file comes with no range but its whole: the head contradicts itself, and its body has no place.
        KALP_LOG(Warning, "A download's reply of status %ld names part of the file", status);
        m_replyFault = CURLE_RANGE_ERROR;
        return;
    }
    if (partGiven && !ExpectBody(uint64_t(m_rangeLast) + 1, "range"))
        return;
    if (probedBody >= 0 && !ExpectBody(uint64_t(probedBody), "probe"))
        return;
    // The server sends the whole file: the bytes held are passed over, those of a file compared on the way, so that
    // it keeps them unless the file sent shows them to be of another.
    m_skipBytes = uint64_t(held);
}

bool CFerrowHttp::CloseFramed() const
{
    return !m_transferCoded && m_declaredLength < 0;
}

CURLcode CFerrowHttp::EndDownload(bool& cut)
{
    if (!m_statusChecked)
        JudgeDownload();
    if (m_replyFault != CURLE_OK)
        return m_replyFault;
    if (m_dropBody)
        return CURLE_OK;
    // libcurl frames a body by its Content-Length, its chunks or the connection's end, and holds it to no other
    // length declared; one that ends before them came to an end early when the connection's end framed it.
    const bool shortBody = m_bodyKnown && m_bodyBytes < m_bodyLength;
    const bool shortObject = m_objectLength >= 0 && m_objectBytes < uint64_t(m_objectLength);
    if (shortBody || shortObject) {
        KALP_LOG(Warning, "A download's reply ended at %llu bytes of its body, %llu decoded, short of what it declared",
                 static_cast<unsigned long long>(m_bodyBytes), static_cast<unsigned long long>(m_objectBytes));
        // A coding that came to its end says the body did too; with no body byte there is nothing of the object to
        // keep, only a head that `header` may have written.
        cut = m_bodyBytes > 0 && CloseFramed() && (m_decoder->IsPlain() || !m_decoder->Ended());
        return CURLE_PARTIAL_FILE;
    }
    // The whole file sent is shorter than what a callback holds, so what it holds is not the start of this file; a
    // file becomes the whole file sent, once it has proved to be its start.
    if (m_skipBytes > 0 && m_delivery == Delivery::Callback && !m_partOfHeld) {
        KALP_LOG(Warning, "A download's whole file is shorter than the %lld bytes held",
                 static_cast<long long>(m_held));
        return CURLE_RANGE_ERROR;
    }
    return CURLE_OK;
}

size_t CFerrowHttp::WithinObject(size_t size)
{
    const uint64_t before = m_objectBytes;
    m_objectBytes += size;
    if (m_objectLength < 0 || m_objectBytes <= uint64_t(m_objectLength))
        return size;
    KALP_LOG(Warning, "A download's body decodes to more than the %lld bytes probed",
             static_cast<long long>(m_objectLength));
    m_replyFault = CURLE_RANGE_ERROR;
    return size_t(before < uint64_t(m_objectLength) ? uint64_t(m_objectLength) - before : 0);
}

bool CFerrowHttp::AcceptBlock(size_t size, uint64_t& skip)
{
    skip = 0;
    if (m_skipBytes >= size) {
        m_skipBytes -= size;
        return false;
    }
    skip = m_skipBytes;
    m_skipBytes = 0;
    return true;
}

size_t CFerrowHttp::_callBackWriteFile(char* data, size_t size, size_t count, void* object)
{
    auto* self = static_cast<CFerrowHttp*>(object);
    const size_t n = size * count;
    if (self->m_bCancel)
        return 0;
    if (!self->m_pFile)
        return std::numeric_limits<size_t>::max();
    const size_t within = self->WithinObject(n);
    size_t skip = 0;
    if (self->m_skipBytes > 0 && !self->KeepHeld(data, within, skip))
        return 0;
    const size_t wanted = within - skip;
    // A short write (a full disk) ends the transfer with an error rather than a hole in the file.
    if (wanted > 0 && !self->WriteToFile(data + skip, wanted))
        return 0;
    if (!self->m_progressInBody)
        self->m_nCurSize += int64_t(wanted);
    return within == n ? n : 0;
}

bool CFerrowHttp::WriteToFile(const char* data, size_t size)
{
    if (m_sideFile)
        return m_sideFile->write(data, qint64(size)) == qint64(size);
    return std::fwrite(data, 1, size, m_pFile) == size;
}

bool CFerrowHttp::KeepHeld(const char* data, size_t size, size_t& same)
{
    const int64_t at = m_held - int64_t(m_skipBytes);
    const size_t span = size_t(std::min<uint64_t>(size, m_skipBytes));
    std::string mine(span, '\0');
    const bool read = fseeko(m_pFile, at, SEEK_SET) == 0 && std::fread(mine.data(), 1, span, m_pFile) == span;
    same = read ? size_t(std::mismatch(mine.begin(), mine.end(), data).first - mine.begin()) : 0;
    // Writing follows reading only after a seek.
    if (fseeko(m_pFile, 0, SEEK_END) != 0)
        return false;
    if (same == span) {
        m_skipBytes -= span;
        return true;
    }
    // A part cannot make the file that it shows to have changed.
    if (m_partOfHeld) {
        KALP_LOG(Warning, "A download's part differs from the file held at byte %lld",
                 static_cast<long long>(at + same));
        m_replyFault = CURLE_RANGE_ERROR;
        return false;
    }
    // The file changed on the server: it goes beside the one held, which it replaces only once it has come whole.
    return StartSideFile(at + int64_t(same));
}

bool CFerrowHttp::StartSideFile(int64_t same)
{
    m_skipBytes = 0;
    m_sideFile = std::make_unique<QSaveFile>(m_filePath);
    if (!m_sideFile->open(QIODevice::WriteOnly)) {
        m_sideFile.reset();
        return StartInPlace(same);
    }
    // The bytes held that the file sent agrees with, and any head that came before them with `header`.
    const auto copy = [this](int64_t from, int64_t to) {
        std::string block(size_t(std::min<int64_t>(to - from, kCopyBlock)), '\0');
        for (int64_t at = from; at < to;) {
            const size_t wanted = size_t(std::min<int64_t>(to - at, int64_t(block.size())));
            if (fseeko(m_pFile, at, SEEK_SET) != 0 || std::fread(block.data(), 1, wanted, m_pFile) != wanted ||
                m_sideFile->write(block.data(), qint64(wanted)) != qint64(wanted))
                return false;
            at += int64_t(wanted);
        }
        return true;
    };
    if (std::fflush(m_pFile) != 0 || fseeko(m_pFile, 0, SEEK_END) != 0)
        return false;
    const int64_t end = ftello(m_pFile);
    if (!copy(0, same) || !copy(m_held, end) || fseeko(m_pFile, 0, SEEK_END) != 0)
        return false;
    if (!m_progressInBody) {
        m_nCurSize = same + (end - m_held);
        m_nLastSize = int64_t(m_nCurSize);
    }
    return true;
}

bool CFerrowHttp::StartInPlace(int64_t same)
{
    // A folder that may not be written, the file in it writable: the file sent is written over the one held from
    // where they differ, as no file can go beside it. What was held from there on is of another file anyway.
    KALP_LOG(Warning, "No file can be made beside %s: the changed file is written in place",
             m_filePath.toUtf8().constData());
    if (std::fflush(m_pFile) != 0 || fseeko(m_pFile, 0, SEEK_END) != 0)
        return false;
    // Any head that came before the body with `header` follows the bytes that stay.
    std::string heads(size_t(ftello(m_pFile) - m_held), '\0');
    if (fseeko(m_pFile, m_held, SEEK_SET) != 0 || std::fread(heads.data(), 1, heads.size(), m_pFile) != heads.size() ||
        ftruncate(fileno(m_pFile), same) != 0 || fseeko(m_pFile, 0, SEEK_END) != 0 ||
        std::fwrite(heads.data(), 1, heads.size(), m_pFile) != heads.size())
        return false;
    m_inPlaceFrom = same;
    if (!m_progressInBody) {
        m_nCurSize = same + int64_t(heads.size());
        m_nLastSize = int64_t(m_nCurSize);
    }
    return true;
}

bool CFerrowHttp::FinishFile()
{
    if (m_sideFile)
        return m_sideFile->commit();
    // The whole file sent proved to be the start of a longer file held, which becomes it.
    if (m_skipBytes > 0 && !m_partOfHeld) {
        const int64_t length = m_held - int64_t(m_skipBytes);
        if (std::fflush(m_pFile) != 0 || ftruncate(fileno(m_pFile), length) != 0)
            return false;
        m_nCurSize = length;
        m_nLastSize = length;
    }
    return true;
}

void CFerrowHttp::RestoreFile()
{
    if (m_sideFile)
        m_sideFile->cancelWriting();
    // Of a file written in place, the bytes that agreed with the file sent are left.
    const int64_t held = m_inPlaceFrom >= 0 ? m_inPlaceFrom : m_held;
    if (std::fflush(m_pFile) == 0 && ftruncate(fileno(m_pFile), held) == 0 && !m_progressInBody) {
        m_nCurSize = held;
        m_nLastSize = held;
    }
}

size_t CFerrowHttp::_callBackDownload(char* data, size_t size, size_t count, void* object)
{
    auto* self = static_cast<CFerrowHttp*>(object);
    const size_t n = size * count;
    const size_t within = self->WithinObject(n);
    uint64_t skip = 0;
    if (!self->AcceptBlock(within, skip))
        return within == n ? n : 0;
    const uint64_t wanted = within - skip;
    const uint64_t taken = self->m_pfnGetCallback(data + skip, 1, wanted, self->m_pGetCallbackData);
    return taken == wanted && within == n ? n : 0;
}

size_t CFerrowHttp::_callBackWriteString(char* data, size_t size, size_t count, void* text)
{
    const size_t n = size * count;
    if (!text)
        return n;
    auto* reply = static_cast<std::string*>(text);
    if (n > kMaxReplyInMemory - reply->size()) {
        KALP_LOG(Warning, "A reply of more than %zu bytes is refused", kMaxReplyInMemory);
        return 0;
    }
    reply->append(data, n);
    return n;
}

size_t CFerrowHttp::_callBackHeaderLine(char* data, size_t size, size_t count, void* object)
{
    auto* self = static_cast<CFerrowHttp*>(object);
    const size_t n = size * count;
    const std::string_view line(data, n);
    // libcurl hands on the lines of every head it read, a redirect's or a 100 Continue's too, each head ended by a
    // blank line, and after a chunked body the lines of its trailer, which it has stored as such by now: those are
    // part of no head and say nothing of the body.
    if (curl_easy_nextheader(self->m_pCurl, CURLH_TRAILER, -1, nullptr))
        return n;
    const bool blank = line == "\r\n" || line == "\n";
    const bool fold = self->m_headOpen && !blank && !line.empty() && (line.front() == ' ' || line.front() == '\t');
    if (fold && self->m_framingFieldOpen) {
        // libcurl frames the body by the field's first line, the header store joins the fold to it: the body would
        // be framed otherwise than the head that judges it.
        KALP_LOG(Warning, "The reply folds a field that frames its body");
        self->m_replyFault = CURLE_WEIRD_SERVER_REPLY;
        return 0;
    }
    if (!self->m_headOpen && !blank)
        self->m_writtenStatus = WrittenStatus(line);
    else if (!fold)
        self->m_framingFieldOpen = !blank && FramesBody(line);
    self->m_headOpen = !blank;
    const Request* request = self->m_request;
    if (request && request->header && !self->DeliverHead(data, n))
        return 0;
    return n;
}

bool CFerrowHttp::DeliverHead(char* data, size_t size)
{
    // A head goes on as sent, past the judgement of the body: that is made on the final reply's status, and the
    // figures and the known size count the body alone.
    switch (m_delivery) {
    case Delivery::File:
        return !m_bCancel && m_pFile && WriteToFile(data, size);
    case Delivery::Callback:
        return m_pfnGetCallback(data, 1, size, m_pGetCallbackData) == size;
    case Delivery::None:
        break;
    }
    return m_request->writer(data, 1, size, m_request->writeData) == size;
}

std::vector<std::string> CFerrowHttp::ReplyHeader(const char* name)
{
    std::vector<std::string> values;
    curl_header* header = nullptr;
    CURLHcode found = CURLHE_OK;
    for (size_t index = 0; (found = curl_easy_header(m_pCurl, name, index, CURLH_HEADER, -1, &header)) == CURLHE_OK;
         ++index)
        values.emplace_back(header->value);
    // A libcurl built without its header store would leave every body unjudged.
    if (found == CURLHE_NOT_BUILT_IN || found == CURLHE_BAD_ARGUMENT)
        m_replyFault = CURLE_NOT_BUILT_IN;
    return values;
}

void CFerrowHttp::ReadReplyHead()
{
    if (m_headRead)
        return;
    m_headRead = true;
    // libcurl takes a status line that it cannot read, one in small letters among them, for a 200 whatever its number
    // says: a 404 page or a 206 part would pass for the whole file.
    long status = 0;
    curl_easy_getinfo(m_pCurl, CURLINFO_RESPONSE_CODE, &status);
    if (m_writtenStatus != status) {
        KALP_LOG(Warning, "libcurl read the status %ld as %ld", m_writtenStatus, status);
        m_replyFault = CURLE_WEIRD_SERVER_REPLY;
        return;
    }
    // The final reply's own header fields, as libcurl stored them: a fold is joined to its line, and the fields of a
    // 100 Continue or of a redirect are not among them.
    for (const std::string& value : ReplyHeader("Content-Length")) {
        int64_t length = -1;
        if (!HoldableLength(value, length)) {
            // libcurl takes a length too large for it as none, and a number's trailing rubbish as nothing.
            KALP_LOG(Warning, "The reply declares a length that cannot be held: %s", value.c_str());
            m_replyFault = CURLE_WEIRD_SERVER_REPLY;
            return;
        }
        if (m_declaredLength >= 0 && length != m_declaredLength) {
            // libcurl takes the last of several lengths and would pass a reply that the first one says is short.
            KALP_LOG(Warning, "The reply declares two lengths: %lld and %lld", static_cast<long long>(m_declaredLength),
                     static_cast<long long>(length));
            m_replyFault = CURLE_WEIRD_SERVER_REPLY;
            return;
        }
        m_declaredLength = length;
    }
    for (const std::string& value : ReplyHeader("Content-Encoding"))
        m_decoder->AddCodings(value);
    for (const std::string& value : ReplyHeader("Transfer-Encoding")) {
        m_transferCoded = true;
        m_decoder->AddTransferCodings(value);
    }
    const std::vector<std::string> ranges = ReplyHeader("Content-Range");
    m_rangeGiven = !ranges.empty();
    for (size_t i = 0; i < ranges.size(); ++i) {
        int64_t first = 0;
        int64_t last = 0;
        int64_t complete = -1;
        // A 416 names no range, only the object's length.
        const bool unsatisfied = ParseUnsatisfiedRange(ranges[i], complete);
        // Two ranges that differ place the body in two places, and one that does not parse places it nowhere.
        if ((!unsatisfied && !ParseContentRange(ranges[i], first, last, complete)) ||
            (i > 0 && (unsatisfied != m_rangeUnsatisfied || first != m_rangeFirst || last != m_rangeLast ||
                       complete != m_rangeComplete))) {
            m_rangeReadable = false;
            return;
        }
        m_rangeUnsatisfied = unsatisfied;
        m_rangeFirst = first;
        m_rangeLast = last;
        m_rangeComplete = complete;
    }
}

size_t CFerrowHttp::_callBackBody(char* data, size_t size, size_t count, void* object)
{
    auto* self = static_cast<CFerrowHttp*>(object);
    const Request& request = *self->m_request;
    const size_t n = size * count;
    self->ReadReplyHead();
    if (self->m_replyFault != CURLE_OK)
        return 0;
    const uint64_t before = self->m_bodyBytes;
    self->m_bodyBytes += n;
    size_t taken = n;
    if (self->m_delivery != Delivery::None) {
        if (!self->m_statusChecked)
            self->JudgeDownload();
        if (self->m_replyFault != CURLE_OK)
            return 0;
        // An error page passed over is no reason to go on after a cancel.
        if (self->m_dropBody)
            return self->Cancelled() ? 0 : n;
        // No byte past the length that the head and the probe declare reaches the file or the callback.
        if (self->m_bodyKnown && self->m_bodyBytes > self->m_bodyLength) {
            taken = size_t(before < self->m_bodyLength ? self->m_bodyLength - before : 0);
            KALP_LOG(Warning, "A download's body of %llu bytes brings more",
                     static_cast<unsigned long long>(self->m_bodyLength));
            self->m_replyFault = CURLE_RANGE_ERROR;
        }
    }
    const size_t written = self->Decode(request, data, taken);
    // A coded body comes whole from its start, the bytes held among it.
    if (self->m_progressInBody && written == taken && self->m_replyFault == CURLE_OK)
        self->m_nCurSize = int64_t(before + taken);
    return self->m_replyFault == CURLE_OK && written == taken ? n : 0;
}

size_t CFerrowHttp::Decode(const Request& request, char* data, size_t size)
{
    if (size == 0)
        return 0;
    if (m_decoder->IsPlain())
        return request.writer(data, 1, size, request.writeData);
    const ContentDecoder::Fed fed = m_decoder->Feed(data, size, [&request](const char* block, size_t length) {
        return request.writer(const_cast<char*>(block), 1, length, request.writeData) == length;
    });
    if (fed == ContentDecoder::Fed::Damaged) {
        KALP_LOG(Warning, "The reply's body does not decode");
        m_replyFault = CURLE_BAD_CONTENT_ENCODING;
    }
    return fed == ContentDecoder::Fed::Taken ? size : 0;
}

size_t CFerrowHttp::_callBackWriteStream(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, 1, size * count, static_cast<FILE*>(file));
}

int CFerrowHttp::_callBackProbeProgress(void* object, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* self = static_cast<const CFerrowHttp*>(object);
    return self->m_aborted || self->Cancelled() ? 1 : 0;
}

size_t CFerrowHttp::_callBackPostFile(char* data, size_t size, size_t count, void* text)
{
    return _callBackWriteString(data, size, count, text);
}

size_t CFerrowHttp::_callBackNotCase(char*, size_t size, size_t count, void*)
{
    return size * count;
}

int CFerrowHttp::_callBackUploadProgress(void* object, curl_off_t, curl_off_t, curl_off_t uploadTotal,
                                         curl_off_t uploadNow)
{
    auto* self = static_cast<CFerrowHttp*>(object);
    if (self->m_uploadProgress && uploadTotal > 0)
        self->m_nUploadProgress = int(double(uploadNow) / double(uploadTotal) * kPercent);
    // libcurl calls it at least once a second, while nothing comes too.
    return self->m_aborted || self->Cancelled() ? 1 : 0;
}

// Progress figures

int CFerrowHttp::GetCurrentProcess()
{
    const int64_t total = m_nTotalSize;
    // A body coded, or other than the one the probe measured, may pass the probed size.
    return total > 0 ? int(std::min(double(m_nCurSize) / double(total) * kPercent, kPercent)) : 0;
}

double CFerrowHttp::GetCurrentSpeed()
{
    const int64_t current = m_nCurSize;
    const int64_t last = m_nLastSize.exchange(current);
    return last < current ? double(current - last) / kKilobyte * kSamplesPerSecond : 0.0;
}

void CFerrowHttp::Task_OnTimer()
{
    m_dCurSpeed = GetCurrentSpeed();
    ++m_nTimerCount;
}

void CFerrowHttp::InitData()
{
    m_nTotalSize = 0;
    m_nCurSize = 0;
    m_nLastSize = 0;
    m_dCurSpeed = 0.0;
    m_nTimerCount = 0;
    m_bCancel = false;
}

int CFerrowHttp::GetUploadProgress()
{
    return m_nUploadProgress;
}

double CFerrowHttp::GetAverageSpeed()
{
    const int64_t total = m_nTotalSize;
    const int64_t start = m_nStartPos;
    const int ticks = m_nTimerCount;
    if (total <= start || ticks == 0)
        return 0.0;
    const double speed = double(total - start) / kKilobyte / ticks * kSamplesPerSecond;
    return int(speed * kPercent) / kPercent;
}

void CFerrowHttp::CancelDownload()
{
    m_bCancel = true;
}

void CFerrowHttp::AbortTransfers()
{
    m_aborted = true;
}
