#include "Smtp/Smtp.h"

#include "Common/Curl.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr size_t kMaxWaitingMails = 16;
constexpr long kConnectTimeoutSeconds = 15;
constexpr long kTransferTimeoutSeconds = 300;

struct Callback
{
    SMTP_MessageCallback function;
    void* user;
    bool operator==(const Callback& other) const { return function == other.function && user == other.user; }
};

struct Job
{
    SMTP_MailConfig config;
    SMTP_Mail mail;
};

/// A header value on one line: line breaks would start headers of their own.
std::string OneLine(const std::string& text)
{
    std::string line = text;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

/// Encoded as RFC 2047 asks when it is not plain printable ASCII.
std::string EncodeHeader(const std::string& text)
{
    const std::string line = OneLine(text);
    const bool plain = std::all_of(line.begin(), line.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
    if (plain)
        return line;
    return "=?UTF-8?B?" + QByteArray::fromStdString(line).toBase64().toStdString() + "?=";
}

std::vector<std::string> Addresses(const std::string& receivers)
{
    std::vector<std::string> addresses;
    for (const QString& part : QString::fromStdString(receivers).split(';', Qt::SkipEmptyParts)) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            addresses.push_back(OneLine(address.toStdString()));
    }
    return addresses;
}

/// The date as a mail header writes it: "Mon, 01 Jan 2024 08:30:15 +0100".
std::string MailDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    const QString zone =
        QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60);
    return (QLocale::c().toString(now, "ddd, dd MMM yyyy hh:mm:ss ") + zone).toStdString();
}

std::string Url(const SMTP_MailConfig& config)
{
    const char* scheme = config.encryptStyle == SMTP_MailConfig::Tls ? "smtps" : "smtp";
    std::string host = config.server;
    if (host.find(':') != std::string::npos && host.front() != '[')
        host = "[" + host + "]";
    return std::string(scheme) + "://" + host + ":" + std::to_string(config.port);
}

class Mailer
{
public:
    ~Mailer() { UnInit(); }

    int Init()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_worker.joinable()) {
            Common::InitCurl();
            m_stopping = false;
            m_cancel = false;
            m_worker = std::thread([this] { Run(); });
        }
        return 0;
    }

    int AddCallback(Callback callback)
    {
        if (!callback.function)
            return -1;
        const std::lock_guard lock(m_mutex);
        if (std::find(m_callbacks.begin(), m_callbacks.end(), callback) == m_callbacks.end())
            m_callbacks.push_back(callback);
        return 0;
    }

    int SetConfig(const SMTP_MailConfig& config)
    {
        const std::lock_guard lock(m_mutex);
        m_config = config;
        return 0;
    }

    int Send(const SMTP_Mail& mail)
    {
        std::optional<Job> dropped;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_worker.joinable() || !m_config)
                return -1;
            if (m_jobs.size() >= kMaxWaitingMails) {
                dropped = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            m_jobs.push_back({*m_config, mail});
        }
        m_wake.notify_one();
        if (dropped)
            Report(CURLE_SEND_ERROR, "mail dropped, too many waiting: " + OneLine(dropped->mail.subject));
        return 0;
    }

    int UnInit()
    {
        std::thread worker;
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_cancel = true;
            m_jobs.clear();
            worker = std::move(m_worker);
        }
        m_wake.notify_one();
        if (worker.joinable())
            worker.join();
        const std::lock_guard lock(m_mutex);
        m_callbacks.clear();
        return 0;
    }

    int Pending()
    {
        const std::lock_guard lock(m_mutex);
        return static_cast<int>(m_jobs.size()) + (m_sending ? 1 : 0);
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_sending = true;
            lock.unlock();
            const auto [code, text] = Transfer(job);
            Report(code, text);
            lock.lock();
            m_sending = false;
        }
    }

    void Report(int code, const std::string& text)
    {
        std::vector<Callback> callbacks;
        {
            const std::lock_guard lock(m_mutex);
            callbacks = m_callbacks;
        }
        for (const Callback& callback : callbacks)
            callback.function(code, text.c_str(), callback.user);
    }

    static int Progress(void* mailer, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Mailer*>(mailer)->m_cancel ? 1 : 0;
    }

    std::pair<int, std::string> Transfer(const Job& job)
    {
        const SMTP_MailConfig& config = job.config;
        const std::vector<std::string> receivers = Addresses(config.receivers);
        if (config.server.empty() || receivers.empty())
            return {CURLE_URL_MALFORMAT, "no server or no receiver"};

        CURL* curl = curl_easy_init();
        if (!curl)
            return {CURLE_FAILED_INIT, "cannot start a transfer"};
        char error[CURL_ERROR_SIZE] = {};
        curl_slist* recipients = nullptr;
        for (const std::string& address : receivers)
            recipients = curl_slist_append(recipients, ("<" + address + ">").c_str());
        curl_slist* headers = nullptr;
        const std::string to = [&] {
            std::string list;
            for (const std::string& address : receivers)
                list += (list.empty() ? "" : ", ") + address;
            return list;
        }();
        for (const std::string& header : {"Date: " + MailDate(), "From: <" + OneLine(config.sender) + ">", "To: " + to,
                                          "Subject: " + EncodeHeader(job.mail.subject)})
            headers = curl_slist_append(headers, header.c_str());

        curl_mime* mime = curl_mime_init(curl);
        curl_mimepart* bodyPart = curl_mime_addpart(mime);
        curl_mime_data(bodyPart, job.mail.body.c_str(), job.mail.body.size());
        curl_mime_type(bodyPart, "text/plain; charset=UTF-8");
        curl_mime_encoder(bodyPart, "quoted-printable");
        std::string missing;
        for (const SMTP_Attachment& attachment : job.mail.attachments) {
            curl_mimepart* part = curl_mime_addpart(mime);
            if (curl_mime_filedata(part, attachment.path.c_str()) != CURLE_OK) {
                missing += " " + OneLine(attachment.path);
                continue;
            }
            const std::string name =
                OneLine(attachment.displayName.empty() ? attachment.fileName : attachment.displayName);
            curl_mime_filename(part, name.c_str());
            curl_mime_encoder(part, "base64");
        }

        curl_easy_setopt(curl, CURLOPT_URL, Url(config).c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Mailer::Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (config.encryptStyle == SMTP_MailConfig::StartTls)
            curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        if (!config.user.empty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, config.user.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, config.password.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + OneLine(config.sender) + ">").c_str());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

        const CURLcode result = curl_easy_perform(curl);
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_slist_free_all(recipients);
        curl_easy_cleanup(curl);

        if (result != CURLE_OK) {
            const std::string reason = error[0] ? error : curl_easy_strerror(result);
            return {result, "sending to " + config.server + " failed: " + reason};
        }
        std::string text = "sent to " + to;
        if (!missing.empty())
            text += ", without the unreadable attachments" + missing;
        return {0, text};
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_worker;
    std::deque<Job> m_jobs;
    std::vector<Callback> m_callbacks;
    std::optional<SMTP_MailConfig> m_config;
    bool m_stopping = false;
    bool m_sending = false;
    std::atomic<bool> m_cancel = false;
};

Mailer& TheMailer()
{
    static Mailer mailer;
    return mailer;
}

} // namespace

int SMTP_Init()
{
    return TheMailer().Init();
}

int SMTP_AddMessageCallBack(SMTP_MessageCallback callback, void* user, int)
{
    return TheMailer().AddCallback({callback, user});
}

int SMTP_SetMailConfig(const SMTP_MailConfig* config, int)
{
    return config ? TheMailer().SetConfig(*config) : -1;
}

int SMTP_SendEmail(const SMTP_Mail* mail)
{
    return mail ? TheMailer().Send(*mail) : -1;
}

int SMTP_UnInit()
{
    return TheMailer().UnInit();
}

int SMTP_PendingCount()
{
    return TheMailer().Pending();
}
