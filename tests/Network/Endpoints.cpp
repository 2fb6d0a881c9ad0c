#include "Endpoints.h"

#include "DNetEngineTLS/Tls.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace kalp;

void Endpoint::OnAccept(SocketId, SocketId newSock, const char*, int, DRef<DSocketHandler>& newHandler)
{
    if (refuses)
        return;
    newHandler = this;
    connection = newSock;
}

void Endpoint::OnData(SocketId sock, const char* data, int len, const char*, int)
{
    {
        const std::lock_guard lock(m_mutex);
        m_received.append(data, len);
    }
    if (onData)
        onData(sock);
}

QByteArray Endpoint::Received() const
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

Node::Node(DNetEngine* newEngine)
    : engine(newEngine)
{
    if (!engine || engine->StartEngine(NetEngineType_Async, 64, 4) != 0)
        throw std::runtime_error("No engine");
}

int Node::Listen()
{
    const SocketId listener = engine->CreateSocket(endpoint, nullptr);
    return engine->StartTcpServer(listener, kLoopback, 0, 0) == 0 ? engine->GetLocalPort(listener) : -1;
}

bool Node::Connect(int port, const char* host)
{
    endpoint->connection = engine->CreateSocket(endpoint, nullptr);
    return engine->StartTcpClient(endpoint->connection, host, port, 0) == 0;
}

bool Node::Send(const QByteArray& data)
{
    bool sent = false;
    return WaitUntil([&] { return sent = sent || engine->Send(endpoint->connection, data, data.size()) == 0; });
}

Certificate::Certificate(const QString& name, const QStringList& extensions)
    : cert(TempPath(name + ".crt").toUtf8())
    , key(TempPath(name + ".key").toUtf8())
{
    QStringList arguments = {"req", "-x509", "-newkey", "rsa:2048", "-subj", "/CN=" + name};
    arguments << "-out" << cert << "-keyout" << key << "-passout" << QString("pass:") + kPassPhrase;
    for (const QString& extension : extensions)
        arguments << "-addext" << extension;
    QProcess openssl;
    openssl.start("openssl", arguments);
    EXPECT_TRUE(openssl.waitForFinished() && openssl.exitCode() == 0) << openssl.readAllStandardError().data();
}

DNetEngine* Certificate::NewEngine(const char* caFile, int authMode) const
{
    return CreateTlsEngine(caFile, cert, key, kPassPhrase, authMode);
}
