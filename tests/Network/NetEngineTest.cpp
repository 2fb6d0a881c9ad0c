#include "Endpoints.h"
#include "kalp/DBase64.h"
#include "kalp/DHttp.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace kalp;

TEST(NetEngine, DeliversAllThatWasSentBeforeTheCloseAndClosesOnce)
{
    Node server;
    Node client;
    ASSERT_TRUE(client.Connect(server.Listen()));
    QByteArray sent;
    for (int i = 0; i < 200; ++i) {
        const QByteArray piece(40000, char(i));
        ASSERT_TRUE(client.Send(piece));
        sent += piece;
    }
    client.engine->CloseSocket(client.endpoint->connection);
    client.engine->CloseSocket(client.endpoint->connection);

    ASSERT_TRUE(WaitUntil([&] { return server.endpoint->closes == 1; }));
    EXPECT_TRUE(server.endpoint->Received() == sent);
    client.engine->StopEngine();
    server.engine->StopEngine();
    EXPECT_EQ(client.endpoint->closes, 1);
    EXPECT_EQ(server.endpoint->closes, 2); // with the listener
    EXPECT_EQ(client.engine->CreateSocket(client.endpoint, nullptr), kInvalidSocket);
}

TEST(NetEngine, RefusedAndFailedConnectionsEndWithOneClose)
{
    Node server;
    Node client;
    server.endpoint->refuses = true;
    const int port = server.Listen();
    ASSERT_TRUE(client.Connect(port));
    EXPECT_TRUE(WaitUntil([&] { return client.endpoint->closes == 1; }));

    EXPECT_FALSE(client.Connect(port, "127.0.0.2"));
    EXPECT_EQ(client.engine->Send(client.endpoint->connection, "x", 1), -1);
    client.engine->StopEngine();
    EXPECT_EQ(client.endpoint->closes, 2);
}

TEST(NetEngine, CarriesDatagrams)
{
    Node node;
    const SocketId receiver = node.engine->CreateSocket(node.endpoint, nullptr);
    const SocketId sender = node.engine->CreateSocket(node.endpoint, nullptr);
    ASSERT_EQ(node.engine->StartUDP(receiver, kLoopback, 0, nullptr, 0, false), 0);
    const int port = node.engine->GetLocalPort(receiver);
    ASSERT_EQ(node.engine->StartUDP(sender, kLoopback, 0, kLoopback, port, false), 0);

    EXPECT_EQ(node.engine->Send(sender, "one", 3), 0);
    EXPECT_TRUE(WaitUntil([&] { return node.endpoint->Received() == "one"; }));
    EXPECT_EQ(node.engine->SendTo(sender, "two", 3, kLoopback, port), 0);
    EXPECT_TRUE(WaitUntil([&] { return node.endpoint->Received() == "onetwo"; }));
}

TEST(NetEngine, HttpSessionSendsOnlyWellFormedRequests)
{
    Node server;
    Node client;
    const int port = server.Listen();
    const auto session = DHttpClient(*client.engine).Connect(kLoopback, port);
    ASSERT_TRUE(session);

    DHttp request;
    request.SetRequestLine("GET", "/a\r\nForged: 1", "HTTP/1.1");
    EXPECT_EQ(session->SendHttp(request), -1);
    request.SetRequestLine("GET", "/a", "HTTP/1.1");
    EXPECT_EQ(session->SendHttp(request), 0);
    session->Close();
    EXPECT_EQ(session->SendHttp(request), -1);

    ASSERT_TRUE(WaitUntil([&] { return server.endpoint->closes == 1; }));
    EXPECT_EQ(server.endpoint->Received(),
              "GET /a HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
}

TEST(Base64, DecodesBinaryDataAcrossLineBreaks)
{
    EXPECT_EQ(DBase64::Decode("AP9h\r\nYg=="), std::string("\0\xff"
                                                           "ab",
                                                           4));
}
