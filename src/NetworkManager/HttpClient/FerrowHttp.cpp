#include "NetworkManager/HttpClient/FerrowHttp.h"

#include "Common/Curl.h"
#include "NetworkManager/HttpClient/private/ContentDecoder.h"
#include "NetworkManager/HttpClient/private/CurlOption.h"
#include "NetworkManager/HttpClient/private/Download.h"
#include "NetworkManager/HttpClient/private/HeaderFields.h"
#include "kalp/Log.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string_view>

using HeaderFields::FramesBody;
using HeaderFields::HoldableLength;
using HeaderFields::IsGoodStatus;
using HeaderFields::ParseContentRange;
using HeaderFields::ParseUnsatisfiedRange;

namespace {

constexpr int kDefaultConnectTimeoutMs = 10000;
constexpr int kDefaultLowSpeedLimit = 512;
constexpr int kDefaultLowSpeedTime = 30;
constexpr double kKilobyte = 1024.0;
// Speed samples are taken every 500 ms.
constexpr double kSamplesPerSecond = 2.0;
constexpr double kPercent = 100.0;
constexpr int kCookieNameField = 5;
constexpr int kCookieValueField = 6;
// The most of a reply that is kept in memory, after decoding: with the text's growth and the UTF-16 copy that CHttp
// makes, no reply costs the process more than 128 MiB. Downloads into a file or a callback have no such limit.
constexpr size_t kMaxReplyInMemory = size_t(32) * 1024 * 1024;
// libcurl follows redirects without end and to FTP too; the curl tool stops at 50.
constexpr long kMaxRedirects = 50;
constexpr const char* kRedirectProtocols = "http,https";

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
    , m_head(std::make_unique<HeaderFields::ReplyHead>())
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
    SetCurlOption(m_pCurl, option, name, value);
}

void CFerrowHttp::SetOption(CURLoption option, const char* name, const void* value)
{
    SetCurlOption(m_pCurl, option, name, value);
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
        SetOption(CURLOPT_HTTPHEADER, "HTTPHEADER", static_cast<const void*>(nullptr));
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
    *m_head = HeaderFields::ReplyHead();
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
    SetOption(CURLOPT_MIMEPOST, "HTTPPOST", static_cast<const void*>(nullptr));
    SetOption(CURLOPT_POSTFIELDS, "POSTFIELDS", static_cast<const void*>(nullptr));
    SetOption(CURLOPT_RANGE, "RANGE", static_cast<const void*>(nullptr));
    SetOption(CURLOPT_WRITEDATA, "WRITEDATA", static_cast<const void*>(nullptr));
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
    Download::Into into = Download::Into::Nothing;
    if (filePath) {
        m_pFile = std::fopen(LocalPath(filePath).c_str(), "ab+");
        if (!m_pFile)
            return CURLE_FAILED_INIT;
        std::fseek(m_pFile, 0, SEEK_END);
        start = ftello(m_pFile);
        into = Download::Into::File;
        request.writer = _callBackWriteFile;
    } else if (m_pfnGetCallback && m_pGetCallbackData) {
        into = Download::Into::Callback;
        request.writer = _callBackDownload;
    }
    m_nTimerCount = 0;
    const Download::Wrapper wrapper{m_pCurl,    *m_head,     *m_decoder,  m_replyFault, m_nTotalSize,
                                    m_nCurSize, m_nLastSize, m_nStartPos, m_bCancel};
    m_download =
        std::make_unique<Download>(wrapper, into, m_pFile, filePath ? QString::fromWCharArray(filePath) : QString(),
                                   m_pfnGetCallback, m_pGetCallbackData, start);
    request.writeData = m_download.get();

    Configure(url, request);
    if (!m_aborted)
        m_download->Measure(_callBackProbeProgress, this);
    else
        m_nTotalSize = -1;
    request.range = m_download->Range();
    // A cancel during the probe sends nothing more.
    CURLcode result = Cancelled() ? CURLE_WRITE_ERROR : RunDownload(request);
    if (result == CURLE_OK && m_download->AskAgain(SucceededStatus(result), request.range))
        result = RunDownload(request);
    result = m_download->Conclude(result, m_transferCode, m_bodyBytes, SucceededStatus(result));

    m_download.reset();
    fw_cleanHeader();
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    return result;
}

bool CFerrowHttp::Cancelled() const
{
    return m_download && m_download->Cancelled();
}

CURLcode CFerrowHttp::RunDownload(const Request& request)
{
    const CURLcode code = Run(request);
    // A cancel that the progress callback saw ends the download as one that the file writer saw.
    return code == CURLE_ABORTED_BY_CALLBACK && Cancelled() && !m_aborted ? CURLE_WRITE_ERROR : code;
}

int64_t CFerrowHttp::GetDownloadFileSize(const char* url)
{
    if (!m_pCurl || !url || m_aborted)
        return -1;
    const Request request;
    Configure(url, request);
    std::string representation;
    return Download::Probe(m_pCurl, _callBackProbeProgress, this, representation);
}

size_t CFerrowHttp::_callBackWriteFile(char* data, size_t size, size_t count, void* download)
{
    return static_cast<Download*>(download)->ToFile(data, size * count);
}

size_t CFerrowHttp::_callBackDownload(char* data, size_t size, size_t count, void* download)
{
    return static_cast<Download*>(download)->ToReceiver(data, size * count);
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
    if (m_download && m_download->Receives())
        return m_download->WriteHead(data, size);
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
        if (m_head->declaredLength >= 0 && length != m_head->declaredLength) {
            // libcurl takes the last of several lengths and would pass a reply that the first one says is short.
            KALP_LOG(Warning, "The reply declares two lengths: %lld and %lld",
                     static_cast<long long>(m_head->declaredLength), static_cast<long long>(length));
            m_replyFault = CURLE_WEIRD_SERVER_REPLY;
            return;
        }
        m_head->declaredLength = length;
    }
    for (const std::string& value : ReplyHeader("Content-Encoding"))
        m_decoder->AddCodings(value);
    for (const std::string& value : ReplyHeader("Transfer-Encoding")) {
        m_head->transferCoded = true;
        m_decoder->AddTransferCodings(value);
    }
    const std::vector<std::string> ranges = ReplyHeader("Content-Range");
    m_head->rangeGiven = !ranges.empty();
    for (size_t i = 0; i < ranges.size(); ++i) {
        int64_t first = 0;
        int64_t last = 0;
        int64_t complete = -1;
        // A 416 names no range, only the object's length.
        const bool unsatisfied = ParseUnsatisfiedRange(ranges[i], complete);
        // Two ranges that differ place the body in two places, and one that does not parse places it nowhere.
        if ((!unsatisfied && !ParseContentRange(ranges[i], first, last, complete)) ||
            (i > 0 && (unsatisfied != m_head->rangeUnsatisfied || first != m_head->rangeFirst ||
                       last != m_head->rangeLast || complete != m_head->rangeComplete))) {
            m_head->rangeReadable = false;
            return;
        }
        m_head->rangeUnsatisfied = unsatisfied;
        m_head->rangeFirst = first;
        m_head->rangeLast = last;
        m_head->rangeComplete = complete;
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
    Download* download = self->m_download && self->m_download->Receives() ? self->m_download.get() : nullptr;
    bool passOver = false;
    if (download && (!download->Admit(before, n, taken, passOver) || passOver))
        return passOver && self->m_replyFault == CURLE_OK && !download->Cancelled() ? n : 0;
    const size_t written = self->Decode(request, data, taken);
    if (download && written == taken && self->m_replyFault == CURLE_OK)
        download->BodyCame(before + taken);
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
    // Cut in a double: the hundredths of a large download's average do not fit an int.
    return std::trunc(speed * kPercent) / kPercent;
}

void CFerrowHttp::CancelDownload()
{
    m_bCancel = true;
}

void CFerrowHttp::AbortTransfers()
{
    m_aborted = true;
}
