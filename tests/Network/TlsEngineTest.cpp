#include "DNetEngineTLS/Tls.h"
#include "DNetEngineTLS/private/Certificates.h"
#include "DNetEngineTLS/private/OpenSsl.h"
#include "DNetEngineTLS/private/PeerVerification.h"
#include "Endpoints.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <thread>

using namespace kalp;

namespace {

class TlsEngine : public testing::Test
{
protected:
    TlsEngine() { TlsInit(nullptr); }

    static DNetEngine* NewClient(const char* caFile) { return CreateTlsEngine(caFile, nullptr, nullptr, nullptr, 0); }

    /// Whether the client's data gets through; otherwise its connection has been closed.
    static bool Talks(Node& client, Node& server, const char* host = kLoopback)
    {
        EXPECT_TRUE(client.Connect(server.Listen(), host));
        EXPECT_TRUE(WaitUntil([&] {
            client.engine->Send(client.endpoint->connection, "x", 1);
            return client.endpoint->closes > 0 || !server.endpoint->Received().isEmpty();
        }));
        return !server.endpoint->Received().isEmpty();
    }

    /// Collects the program's output until it holds the text.
    bool Prints(QProcess& program, const char* text)
    {
        return WaitUntil([&] { return (m_output += program.readAll()).contains(text); });
    }

    const LogCapture m_log;
    const Certificate m_authority{"authority"};
    QByteArray m_output;
};

} // namespace

TEST_F(TlsEngine, ExchangesMegabytesBothWaysAtOnce)
{
    Node server(m_authority.NewEngine(m_authority.cert, TlsAuthMode::TwoWay));
    Node client(m_authority.NewEngine(m_authority.cert, TlsAuthMode::TwoWay));
    ASSERT_TRUE(client.Connect(server.Listen()));
    ASSERT_TRUE(client.Send("<") && server.Send("<"));

    // Two threads on each side: a record out of order would break the connection.
    constexpr int kPieces = 64;
    constexpr int kPieceSize = 50000;
    std::vector<std::thread> senders;
    for (Node* node : {&client, &server}) {
        for (const char first : {'\x00', '\x40'}) {
            senders.emplace_back([node, first] {
                for (int i = 0; i < kPieces; ++i)
                    node->engine->Send(node->endpoint->connection, QByteArray(kPieceSize, char(first + i)), kPieceSize);
            });
        }
    }
    for (std::thread& sender : senders)
        sender.join();

    for (Node* node : {&client, &server}) {
        ASSERT_TRUE(WaitUntil([&] { return node->endpoint->Received().size() == 1 + 2 * kPieces * kPieceSize; }));
        const QByteArray received = node->endpoint->Received().mid(1);
        char next[] = {'\x00', '\x40'};
        for (int at = 0; at < received.size(); at += kPieceSize)
            ASSERT_TRUE(received.mid(at, kPieceSize) == QByteArray(kPieceSize, next[received[at] >= '\x40']++)) << at;
    }
    EXPECT_EQ(client.engine->Send(client.endpoint->connection, nullptr, 1), -1);
}

TEST_F(TlsEngine, ServerMustBeNamedExactly)
{
    const struct
    {
        const char* names;
        const char* host;
        bool accepted;
    } cases[] = {
        {"IP:10.0.0.1,IP:127.0.0.1", kLoopback, true}, {"IP:127.0.0.12", kLoopback, false},
        {"DNS:LocalHost", "localhost", true},          {"DNS:localhost.example,email:localhost", "localhost", false},
        {"no such syntax", kLoopback, false},
    };
    for (const auto& [names, host, accepted] : cases) {
        TlsInit(names);
        Node server(m_authority.NewEngine());
        Node client(NewClient(m_authority.cert));
        EXPECT_EQ(Talks(client, server, host), accepted) << names;
    }
    EXPECT_EQ(m_log.Count("Remote address: 127.0.0.1, X509v3 Subject Alternative Name: IP Address:127.0.0.12"), 1);
    EXPECT_EQ(m_log.Count("Read X509v3 Subject Alternative Name failed"), 1);
}

TEST_F(TlsEngine, TrustedPeerOfUnknownAddressIsRejected)
{
    const Identity authority = LoadIdentity(m_authority.cert, m_authority.key, Certificate::kPassPhrase);
    const Identity peer = IssueIdentity(authority);
    const std::shared_ptr<X509_STORE> store(X509_STORE_new(), X509_STORE_free);
    const std::shared_ptr<X509_STORE_CTX> context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    X509_STORE_add_cert(store.get(), authority.cert.get());
    X509_STORE_CTX_init(context.get(), store.get(), peer.cert.get(), nullptr);

    EXPECT_EQ(verifyCallback(context.get(), nullptr), 0);
    EXPECT_EQ(X509_STORE_CTX_get_error(context.get()), X509_V_ERR_CERT_UNTRUSTED);
}

TEST_F(TlsEngine, StrangersAreTurnedAway)
{
    const Certificate stranger("stranger");
    const auto talks = [&](DNetEngine* clientEngine) {
        Node client(clientEngine);
        Node server(m_authority.NewEngine(m_authority.cert, TlsAuthMode::TwoWay));
        return Talks(client, server);
    };
    EXPECT_FALSE(talks(m_authority.NewEngine(stranger.cert, TlsAuthMode::TwoWay)));
    EXPECT_FALSE(talks(stranger.NewEngine(m_authority.cert, TlsAuthMode::TwoWay)));
    EXPECT_FALSE(talks(NewClient(m_authority.cert)));
    EXPECT_TRUE(talks(m_authority.NewEngine(nullptr, TlsAuthMode::TwoWay)));

    EXPECT_EQ(Node(m_authority.NewEngine(nullptr, TlsAuthMode::TwoWay)).Listen(), -1);
    EXPECT_EQ(Node(NewClient(nullptr)).Listen(), -1);
}

TEST_F(TlsEngine, BadArgumentsAndFilesGiveNoEngine)
{
    const Certificate leaf("leaf", {"basicConstraints=CA:FALSE", "subjectAltName=IP:127.0.0.1"});
    EXPECT_FALSE(m_authority.NewEngine(nullptr, 2));
    EXPECT_FALSE(m_authority.NewEngine("/no/such/file"));
    EXPECT_FALSE(CreateTlsEngine(nullptr, m_authority.cert, nullptr, nullptr, TlsAuthMode::TwoWay));
    EXPECT_FALSE(CreateTlsEngine(nullptr, m_authority.cert, m_authority.key, nullptr, 0));
    EXPECT_FALSE(CreateTlsEngine(nullptr, m_authority.cert, leaf.key, Certificate::kPassPhrase, 0));
    EXPECT_FALSE(leaf.NewEngine());
    EXPECT_EQ(m_log.Count("Cert can not be used as CA"), 1);

    TlsCleanup();
    const TlsEngineParam presentingLeaf{nullptr, leaf.cert, leaf.key, Certificate::kPassPhrase, 0, true};
    Node server(CreateTlsEngineEx(&presentingLeaf));
    Node client(NewClient(leaf.cert));
    EXPECT_TRUE(Talks(client, server));
}

TEST_F(TlsEngine, NothingIsSentBeforeTheHandshakeEnds)
{
    Node silent;
    Node client(NewClient(nullptr));
    ASSERT_TRUE(client.Connect(silent.Listen()));
    EXPECT_EQ(client.engine->Send(client.endpoint->connection, "x", 1), kTlsNotEstablished);
    EXPECT_EQ(client.engine->Send(client.endpoint->connection, "x", 0), 0);

    ASSERT_TRUE(silent.Send("HTTP/1.1 400 Bad Request\r\n\r\n"));
    EXPECT_TRUE(WaitUntil([&] { return client.endpoint->closes == 1; }));
    EXPECT_EQ(client.endpoint->Received(), QByteArray());
}

TEST_F(TlsEngine, ServesTheOpenSslClient)
{
    for (const char* version : {"-tls1_2", "-tls1_3"}) {
        Node server(m_authority.NewEngine());
        QProcess client;
        m_output.clear();
        client.start("openssl", {"s_client", version, "-connect", QString("127.0.0.1:%1").arg(server.Listen()),
                                 "-CAfile", m_authority.cert, "-verify_ip", kLoopback, "-verify_return_error"});
        client.write("question\n");
        ASSERT_TRUE(WaitUntil([&] { return server.endpoint->Received() == "question\n"; }));
        ASSERT_TRUE(server.Send("the answer\n"));
        EXPECT_TRUE(Prints(client, "the answer"));
        EXPECT_TRUE(m_output.contains("0 s:C = CN, L = Default City, O = Default Company Ltd"));
        EXPECT_TRUE(m_output.contains("1 s:CN = authority"));
        client.closeWriteChannel();
        EXPECT_TRUE(WaitUntil([&] { return server.endpoint->closes == 1; }));
        client.waitForFinished();
    }
}

TEST_F(TlsEngine, TalksToTheOpenSslServer)
{
    const Certificate device("device", {"subjectAltName=IP:127.0.0.1"});
    QProcess server;
    server.start("openssl", {"s_server", "-accept", "127.0.0.1:0", "-naccept", "1", "-rev", "-cert", device.cert,
                             "-key", device.key, "-pass", QString("pass:") + Certificate::kPassPhrase});
    ASSERT_TRUE(Prints(server, "ACCEPT 127.0.0.1:"));

    Node client(NewClient(device.cert));
    ASSERT_TRUE(client.Connect(m_output.trimmed().split(':').last().toInt()));
    ASSERT_TRUE(client.Send("stressed\n"));
    EXPECT_TRUE(WaitUntil([&] { return client.endpoint->Received() == "desserts\n"; }));
    client.engine->StopEngine();
    server.waitForFinished();
}
