#include "NetworkManager/HttpClient/Http.h"

#include "NetworkManager/HttpClient/FerrowHttp.h"

#include <QDebug>

namespace {

constexpr int kTransferFailed = 0;
constexpr CURLcode kWriteAborted = CURLE_WRITE_ERROR;

const char* const kCommonHeaders[] = {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache",
                                      "Connection: Keep-Alive"};
constexpr const char* kUserAgent = "User-Agent: Mozilla/4.0 (compatible)";
// Reply headers never come with the body.
constexpr bool kWithHeaders = false;

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

CHttp::CHttp()
    : m_pHttp(new CFerrowHttp)
{}

CHttp::~CHttp()
{
    delete m_pHttp;
}

void CHttp::InitData()
{
    m_pHttp->InitData();
}

void CHttp::setTimeOut(int connectTimeoutMs, int lowSpeedLimit, int lowSpeedTime)
{
    m_pHttp->fw_setTimeOut(connectTimeoutMs, lowSpeedLimit, lowSpeedTime);
}

void CHttp::SetHeaders(Accept accept, const QStringList& extra)
{
    m_pHttp->fw_cleanHeader();
    for (const char* line : kCommonHeaders)
        m_pHttp->fw_appendHeader(line);
    switch (accept) {
    case Accept::Plain:
        break;
    case Accept::Json:
        m_pHttp->fw_appendHeader("Content-Type: application/json");
        break;
    case Accept::Form:
        m_pHttp->fw_appendHeader("Content-Type: multipart/form-data");
        break;
    case Accept::Download:
        m_pHttp->fw_appendHeader("Accept-Encoding: gzip, deflate");
        m_pHttp->fw_appendHeader("Accept-Language: zh-CN");
        break;
    }
    for (const QString& line : extra)
        m_pHttp->fw_appendHeader(Utf8(line).c_str());
    m_pHttp->fw_appendHeader(kUserAgent);
}

HTTP_ERROR CHttp::Judge(int result, const std::string& reply, const QString& url, bool keep, const char* function,
                        int line)
{
    if (result != kTransferFailed) {
        if (keep)
            m_strResult = QString::fromUtf8(reply.c_str());
        return HTTP_SUCCESS;
    }
    QMessageLogger(__FILE__, line, function).warning() << "retcode: " << result << " URL: " << url.toUtf8().constData();
    return HTTP_FAILED;
}

HTTP_ERROR CHttp::GetInfo(const QString& url, const QStringList& headers)
{
    SetHeaders(Accept::Plain, headers);
    std::string reply;
    const int result = m_pHttp->fw_get(Utf8(url).c_str(), reply, kWithHeaders);
    return Judge(result, reply, url, true, Q_FUNC_INFO, __LINE__);
}

HTTP_ERROR CHttp::CheckInternet(const QString& url)
{
    SetHeaders(Accept::Plain);
    std::string reply;
    const int result = m_pHttp->fw_get(Utf8(url).c_str(), reply, kWithHeaders);
    return Judge(result, reply, url, false, Q_FUNC_INFO, __LINE__);
}

HTTP_ERROR CHttp::PostInfo(const QString& url, const QString& body)
{
    SetHeaders(Accept::Json);
    std::string reply;
    const int result = m_pHttp->fw_post(Utf8(url).c_str(), Utf8(body).c_str(), reply, kWithHeaders);
    return Judge(result, reply, url, true, Q_FUNC_INFO, __LINE__);
}

HTTP_ERROR CHttp::PostFile(const QString& url, const QString& account, const QString& title, const QString& detail,
                           const QString& contact, const QString& filePath, long)
{
    SetHeaders(Accept::Form);
    std::string reply;
    const int result = m_pHttp->fw_post(Utf8(url).c_str(), "file", Utf8(filePath).c_str(), reply, Utf8(account).c_str(),
                                        Utf8(title).c_str(), Utf8(detail).c_str(), Utf8(contact).c_str(), kWithHeaders);
    return Judge(result, reply, url, true, Q_FUNC_INFO, __LINE__);
}

HTTP_ERROR CHttp::DeleteInfo(const QString& url, const QString& body)
{
    SetHeaders(Accept::Json);
    std::string reply;
    const int result = m_pHttp->fw_delete(Utf8(url).c_str(), Utf8(body).c_str(), reply, kWithHeaders);
    return Judge(result, reply, url, true, Q_FUNC_INFO, __LINE__);
}

HTTP_ERROR CHttp::DownloadFile(const QString& url, const DonwloadFileParam& param)
{
    if (!param.writeCallback || !param.userData)
        return HTTP_FAILED;
    SetHeaders(Accept::Download);
    m_pHttp->fw_setGetCallback(param.writeCallback, param.userData);
    m_pHttp->fw_setContinueDownloadPosition(param.startPosition);
    const CURLcode code = m_pHttp->fw_get(Utf8(url).c_str(), static_cast<const wchar_t*>(nullptr), kWithHeaders);
    if (code == CURLE_OK)
        return HTTP_SUCCESS;
    return code == kWriteAborted ? HTTP_WRITE_ABORTED : HTTP_FAILED;
}

QString CHttp::GetResult()
{
    return m_strResult;
}

void CHttp::Abort()
{
    m_pHttp->AbortTransfers();
}
