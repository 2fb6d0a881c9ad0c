#pragma once

#include <string>
#include <vector>

// Alarm mail over SMTP, SMTPS or STARTTLS, sent by a worker thread of the library so that no caller waits for a
// server. The process has one mailer. Callable from any thread; every int result is 0 on success and -1 on failure.
// Texts are UTF-8 and are taken whole.

/// The account that mails go out through.
struct SMTP_MailConfig
{
    enum Encryption
    {
        None = 0,
        Tls = 1,      ///< SMTPS: TLS from the first byte.
        StartTls = 2, ///< Plain, then upgraded before anything is said.
    };

    std::string server; ///< A host name or address.
    int port = 25;
    bool flag = false; ///< Reserved.
    std::string user;  ///< No login when empty.
    std::string sender;
    std::string receivers; ///< Addresses, each followed by ";".
    std::string password;  ///< Never logged or reported.
    int encryptStyle = None;
};

struct SMTP_Attachment
{
    std::string path;        ///< The file to attach.
    std::string fileName;    ///< The file's own name.
    std::string displayName; ///< The name under which the mail carries it.
};

struct SMTP_Mail
{
    std::string subject;
    std::string body;
    std::vector<SMTP_Attachment> attachments;
};

/// Told how each mail went, on the mailer's thread: code 0 with "sent" texts, any other code with the reason. The
/// text never holds the password.
using SMTP_MessageCallback = int (*)(int code, const char* text, void* user);

/// Readies the mailer; calling it again while it is ready changes nothing.
int SMTP_Init();
/// Adding the same callback and user again changes nothing.
int SMTP_AddMessageCallBack(SMTP_MessageCallback callback, void* user, int reserved);
/// Copies the account; mails handed over afterwards use it.
int SMTP_SetMailConfig(const SMTP_MailConfig* config, int reserved);
/// Copies the mail and queues it; returns at once. -1 before SMTP_Init or without an account. When the queue is
/// full the oldest waiting mail is dropped, and that is reported.
int SMTP_SendEmail(const SMTP_Mail* mail);
/// Cancels a transfer that runs, drops waiting mails, stops the worker and forgets the callbacks. Once it returns
/// no callback is running. Not to be called from a callback.
int SMTP_UnInit();

/// How many mails wait or are being sent.
int SMTP_PendingCount();
