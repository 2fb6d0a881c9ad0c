#include "NetworkManager/HttpClient/Http.h"
#include "NetworkManager/HttpClient/FerrowHttp.h"
#include "support/Files.h"
#include "support/HttpTestServer.h"
#include "support/Wait.h"

#include "FtpTestPeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <zlib.h>

#include <QStringList>

#include <array>
#include <atomic>
#include <chrono>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <thread>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QList<QByteArray> kFixedHeaders = {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache",
                                         "Connection: Keep-Alive"};

/// The request's header lines of these names, in the order sent.
QList<QByteArray> LinesNamed(const HttpExchange& exchange, const QList<QByteArray>& names)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : exchange.headerLines)
        for (const QByteArray& name : names)
            if (line.toLower().startsWith(name.toLower() + ':'))
                lines.append(line);
    return lines;
}

HttpReply Reply(int status, const QByteArray& body = {})
{
    HttpReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

struct Collected
{
    QByteArray bytes;
    uint64_t refuseAfter = ~uint64_t(0);
};

uint64_t Collect(void* data, uint64_t size, uint64_t count, void* user)
{
    auto* collected = static_cast<Collected*>(user);
    if (uint64_t(collected->bytes.size()) >= collected->refuseAfter)
        return 0;
    collected->bytes.append(static_cast<const char*>(data), int(size * count));
    return size * count;
}

QByteArray Pattern(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char('a' + i % 26 + (i / 26) % 3));
    return bytes;
}

std::wstring WidePath(const QString& path)
{
    return path.toStdWString();
}

constexpr qint64 kMiB = 1024 * 1024;

/// A peer that answers with these bytes, then closes.
HttpReply Raw(const QByteArray& bytes)
{
    HttpReply reply;
    reply.script = [bytes](const auto& send) { send(bytes); };
    return reply;
}

/// A peer that sends the head, then `total` bytes of body (-1: until the client goes), counting what it sent.
HttpReply Flood(const QByteArray& head, qint64 total, std::shared_ptr<std::atomic<qint64>> sent, bool chunked = false)
{
    HttpReply reply;
    reply.script = [=](const auto& send) {
        const QByteArray block(int(kMiB), 'x');
        const QByteArray piece = chunked ? QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n" : block;
        if (!send(head))
            return;
        for (qint64 done = 0; total < 0 || done < total; done += block.size()) {
            if (!send(piece))
                return;
            *sent += block.size();
        }
        if (chunked)
            send("0\r\n\r\n");
    };
    return reply;
}

/// The gzip stream of `size` zero bytes, made a block at a time.
QByteArray GzipOfZeros(qint64 size)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray zeros(int(kMiB), '\0');
    QByteArray out;
    QByteArray buffer(int(kMiB), '\0');
    for (qint64 left = size; left >= 0; left -= zeros.size()) {
        stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
        stream.avail_in = uInt(std::min<qint64>(left, zeros.size()));
        const int flush = left <= zeros.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), int(buffer.size() - int(stream.avail_out)));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return out;
}

/// `text` deflated with these window bits: 16 + MAX_WBITS for gzip, MAX_WBITS for zlib's wrapper, -MAX_WBITS raw.
QByteArray Deflated(const QByteArray& text, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(int(deflateBound(&stream, uLong(text.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray Gzip(const QByteArray& text)
{
    return Deflated(text, 16 + MAX_WBITS);
}

/// Text that packs about as well as a page of prose.
QByteArray Prose(int size)
{
    QByteArray text;
    quint32 seed = 1;
    while (text.size() < size) {
        seed = seed * 1103515245U + 12345U;
        text += "word" + QByteArray::number((seed >> 16) % 5000) + ' ';
    }
    text.resize(size);
    return text;
}

/// A chunked body of these pieces, each one chunk.
QByteArray Chunks(const QList<QByteArray>& pieces)
{
    QByteArray out;
    for (const QByteArray& piece : pieces)
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    return out + "0\r\n\r\n";
}

QByteArray Chunked(const QByteArray& body, int chunk = 1000)
{
    QList<QByteArray> pieces;
    for (int at = 0; at < body.size(); at += chunk)
        pieces.append(body.mid(at, chunk));
    return Chunks(pieces);
}

/// These bytes as the body, served by byte range when `ranges` is set; with a coding, they are the body so coded.
HttpReply Served(const QByteArray& body, bool ranges, const QByteArray& coding = {})
{
    HttpReply reply = Reply(200, body);
    if (!coding.isEmpty())
        reply.headers = {"Content-Encoding: " + coding};
    reply.ranges = ranges;
    return reply;
}

/// A peer that answers its first request with the first of these replies, the next with the next, and every later
/// one with the last; each reply closes the connection.
HttpReply InTurn(const QList<QByteArray>& replies)
{
    HttpReply reply;
    const auto served = std::make_shared<std::atomic<int>>(0);
    reply.script = [=](const auto& send) { send(replies.value(std::min(int((*served)++), replies.size() - 1))); };
    return reply;
}

/// The head of a reply with this status and these header lines, after which the peer closes.
QByteArray ClosingHead(const QByteArray& status, const QList<QByteArray>& lines)
{
    QByteArray out = "HTTP/1.1 " + status + "\r\n";
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out + "Connection: close\r\n\r\n";
}

/// What one reply gave to a download into a file and to a download into a callback.
struct Downloaded
{
    CURLcode code = CURLE_OK;
    QByteArray file;
    int percent = 0;
    HTTP_ERROR result = HTTP_FAILED;
    QByteArray delivered;
};

/// The reply downloaded into a file that holds `held` already, then into a callback resumed after those bytes; from
/// `shared` when given, else from a server of its own.
Downloaded DownloadBothWays(const std::function<HttpReply()>& reply, const QByteArray& held,
                            HttpTestServer* shared = nullptr)
{
    Downloaded out;
    std::optional<HttpTestServer> own;
    HttpTestServer& server = shared ? *shared : own.emplace();
    server.Serve("/file", reply());
    WriteFile(TempPath("download.bin"), held);
    const std::wstring file = WidePath(TempPath("download.bin"));
    CFerrowHttp transfer;
    out.code = transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), false);
    out.file = ReadFile(TempPath("download.bin"));
    out.percent = transfer.GetCurrentProcess();

    server.Serve("/file", reply());
    CHttp http;
    Collected collected;
    out.result = http.DownloadFile(server.Url("/file"), DonwloadFileParam{Collect, &collected, held.size()});
    out.delivered = collected.bytes;
    return out;
}

/// Every request form of the client and of the wrapper, each against `path`, fails.
void ExpectEveryFormFails(CHttp& http, const HttpTestServer& server, const char* path)
{
    EXPECT_EQ(http.GetInfo(server.Url(path), {}), HTTP_FAILED) << path;
    EXPECT_EQ(http.PostInfo(server.Url(path), "{}"), HTTP_FAILED) << path;
    EXPECT_EQ(http.CheckInternet(server.Url(path)), HTTP_FAILED) << path;
    Collected collected;
    EXPECT_EQ(http.DownloadFile(server.Url(path), DonwloadFileParam{Collect, &collected, 0}), HTTP_FAILED) << path;
    CFerrowHttp transfer;
    QFile::remove(TempPath("cut.bin"));
    const std::wstring file = WidePath(TempPath("cut.bin"));
    EXPECT_NE(transfer.fw_get(server.Url(path).toUtf8().constData(), file.c_str(), false), CURLE_OK) << path;
    std::string reply;
    EXPECT_NE(transfer.fw_put(server.Url(path).toUtf8().constData(), "{}", reply, false), CURLE_OK) << path;
}

} // namespace

TEST(HttpClient, TextRequestsKeepTheLastGoodBodyAndSendTheirHeadersInOrder)
{
    HttpTestServer server;
    server.Serve("/info", Reply(200, QByteArray("first\0hidden", 12)));
    server.Serve("/empty", Reply(204));
    server.Serve("/broken", Reply(500, "<html>trouble</html>"));
    CHttp http;

    ASSERT_EQ(http.GetInfo(server.Url("/info"), {"X-One: 1", "X-Two: 2"}), HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult(), "first");
    EXPECT_EQ(http.PostInfo(server.Url("/broken"), "{}"), HTTP_FAILED);
    EXPECT_EQ(http.GetInfo(server.Url("/missing"), {}), HTTP_FAILED);
    EXPECT_EQ(http.GetResult(), "first");
    EXPECT_EQ(http.CheckInternet(server.Url("/info")), HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult(), "first");
    EXPECT_EQ(http.PostInfo(server.Url("/empty"), "{\"a\":1}"), HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult(), "");
    EXPECT_EQ(http.DeleteInfo(server.Url("/info"), "{\"id\":7}"), HTTP_SUCCESS);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 6);
    const QList<QByteArray> names = {"Accept", "Pragma", "Cache-Control", "Connection", "X-One", "X-Two"};
    EXPECT_EQ(LinesNamed(requests[0], names), kFixedHeaders + QList<QByteArray>({"X-One: 1", "X-Two: 2"}));
    EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/4.0 (compatible)");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[4].body, "{\"a\":1}");
    EXPECT_EQ(requests[5].method, "DELETE");
    EXPECT_EQ(requests[5].body, "{\"id\":7}");
    EXPECT_EQ(requests[5].Header("Content-Type"), "application/json");
}

TEST(HttpClient, AFormCarriesItsFourTextsAndTheFileAndNothingReachesTheNextRequest)
{
    HttpTestServer server;
    server.Serve("/feedback", Reply(200, "stored"));
    server.Serve("/plain", Reply(200, "plain"));
    HttpReply file = Reply(200, Pattern(3000));
    file.ranges = true;
    server.Serve("/file", file);
    WriteFile(TempPath("shot.png"), "PNGDATA");
    CHttp http;

    ASSERT_EQ(http.PostFile(server.Url("/feedback"), "acc", "tit", "det", "con", TempPath("shot.png"), 99),
              HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult(), "stored");
    ASSERT_EQ(http.PostFile(server.Url("/feedback"), "a", "t", "d", "c", "", 0), HTTP_SUCCESS);
    Collected collected;
    ASSERT_EQ(http.DownloadFile(server.Url("/file"), DonwloadFileParam{Collect, &collected, 1000}), HTTP_SUCCESS);
    ASSERT_EQ(http.GetInfo(server.Url("/plain"), {}), HTTP_SUCCESS);

    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), 5);
    const QByteArray& withFile = requests[0].body;
    EXPECT_TRUE(requests[0].Header("Content-Type").startsWith("multipart/form-data"));
    const int account = withFile.indexOf("name=\"account\"");
    const int title = withFile.indexOf("name=\"title\"");
    const int detail = withFile.indexOf("name=\"detail\"");
    const int contact = withFile.indexOf("name=\"contact\"");
    const int part = withFile.indexOf("name=\"file\"; filename=\"shot.png\"");
    EXPECT_TRUE(account >= 0 && account < title && title < detail && detail < contact && contact < part)
        << withFile.toStdString();
    EXPECT_TRUE(withFile.contains("PNGDATA"));
    EXPECT_FALSE(requests[1].body.contains("name=\"file\""));
    EXPECT_TRUE(requests[1].body.contains("name=\"contact\""));

    const HttpExchange& last = requests.last();
    EXPECT_EQ(last.method, "GET");
    EXPECT_TRUE(last.body.isEmpty());
    EXPECT_TRUE(last.Header("Range").isEmpty());
    EXPECT_TRUE(last.Header("Content-Type").isEmpty());
}

TEST(HttpClient, DownloadsIntoACallbackTakeOnlyTheRequestedBytes)
{
    HttpTestServer server;
    const QByteArray whole = Pattern(3000);
    HttpReply ranged = Reply(200, whole);
    ranged.ranges = true;
    server.Serve("/ranged", ranged);
    server.Serve("/whole", Reply(200, whole));
    server.Serve("/error", Reply(500, "<html>no</html>"));
    CHttp http;

    EXPECT_EQ(http.DownloadFile(server.Url("/ranged"), DonwloadFileParam{Collect, nullptr, 0}), HTTP_FAILED);
    EXPECT_TRUE(server.Requests().isEmpty());

    Collected resumed;
    ASSERT_EQ(http.DownloadFile(server.Url("/ranged"), DonwloadFileParam{Collect, &resumed, 1000}), HTTP_SUCCESS);
    EXPECT_EQ(resumed.bytes, whole.mid(1000));
    EXPECT_EQ(server.Requests().last().Header("Range"), "bytes=1000-2999");
    const QList<QByteArray> names = {"Accept",     "Pragma",          "Cache-Control",
                                     "Connection", "Accept-Encoding", "Accept-Language"};
    EXPECT_EQ(LinesNamed(server.Requests().last(), names),
              kFixedHeaders + QList<QByteArray>({"Accept-Encoding: gzip, deflate", "Accept-Language: zh-CN"}));

    // A server that ignores the range sends the whole file: the bytes already held are skipped.
    Collected ignored;
    ASSERT_EQ(http.DownloadFile(server.Url("/whole"), DonwloadFileParam{Collect, &ignored, 1000}), HTTP_SUCCESS);
    EXPECT_EQ(ignored.bytes, whole.mid(1000));

    Collected errorPage;
    EXPECT_EQ(http.DownloadFile(server.Url("/error"), DonwloadFileParam{Collect, &errorPage, 0}), HTTP_FAILED);
    EXPECT_TRUE(errorPage.bytes.isEmpty());

    Collected refusing;
    refusing.refuseAfter = 0;
    EXPECT_EQ(http.DownloadFile(server.Url("/ranged"), DonwloadFileParam{Collect, &refusing, 0}), HTTP_WRITE_ABORTED);
}

TEST(HttpClient, AFileDownloadResumesPastAnErrorPageToAnIdenticalFile)
{
    HttpTestServer server;
    const QByteArray whole = Pattern(3000);
    HttpReply cut = Reply(200, whole);
    cut.ranges = true;
    cut.cutAfter = 1000;
    server.Serve("/file", cut);
    const std::wstring path = WidePath(TempPath("download.bin"));
    CFerrowHttp transfer;

    EXPECT_NE(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_OK);
    EXPECT_EQ(ReadFile(TempPath("download.bin")), whole.left(1000));

    server.Serve("/file", Reply(500, "<html>busy</html>"));
    EXPECT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_FAILED_INIT);
    EXPECT_EQ(ReadFile(TempPath("download.bin")), whole.left(1000));

    HttpReply ranged = Reply(200, whole);
    ranged.ranges = true;
    server.Serve("/file", ranged);
    transfer.InitData();
    EXPECT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_OK);
    EXPECT_EQ(server.Requests().last().Header("Range"), "bytes=1000-2999");
    EXPECT_EQ(ReadFile(TempPath("download.bin")), whole);
    EXPECT_EQ(transfer.GetCurrentProcess(), 100);

    // Already complete: the server's answer to the empty range does not count, and nothing is added.
    EXPECT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_OK);
    EXPECT_EQ(ReadFile(TempPath("download.bin")), whole);

    // A server that answers a resume with the whole file starts the file over.
    WriteFile(TempPath("again.bin"), whole.left(500));
    server.Serve("/whole", Reply(200, whole));
    const std::wstring again = WidePath(TempPath("again.bin"));
    EXPECT_EQ(transfer.fw_get(server.Url("/whole").toUtf8().constData(), again.c_str(), false), CURLE_OK);
    EXPECT_EQ(ReadFile(TempPath("again.bin")), whole);
}

TEST(HttpClient, ACancelledDownloadStopsUntilItsFiguresAreReset)
{
    HttpTestServer server;
    HttpReply ranged = Reply(200, Pattern(3000));
    ranged.ranges = true;
    server.Serve("/file", ranged);
    const std::wstring path = WidePath(TempPath("cancelled.bin"));
    CFerrowHttp transfer;
    transfer.CancelDownload();

    EXPECT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_WRITE_ERROR);
    EXPECT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_WRITE_ERROR);
    EXPECT_TRUE(ReadFile(TempPath("cancelled.bin")).isEmpty());
    transfer.InitData();
    EXPECT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_OK);
    EXPECT_EQ(ReadFile(TempPath("cancelled.bin")).size(), 3000);
}

TEST(HttpClient, TheWrapperFollowsRedirectsJudgesPutByTransferAndReadsCookiesByName)
{
    HttpTestServer server;
    HttpReply moved = Reply(301);
    moved.headers = {"Location: /target"};
    server.Serve("/moved", moved);
    HttpReply target = Reply(200, "arrived");
    target.headers = {"Set-Cookie: xsid=other", "Set-Cookie: sid=abc"};
    server.Serve("/target", target);
    server.Serve("/put", Reply(500, "no"));
    CFerrowHttp transfer;
    transfer.fw_setCookieFile(TempPath("cookies.txt").toUtf8().constData());
    std::string reply;

    EXPECT_EQ(transfer.fw_get(server.Url("/moved").toUtf8().constData(), reply, false), 1);
    EXPECT_EQ(reply, "arrived");
    EXPECT_EQ(transfer.fw_getCookie("sid"), "abc");
    EXPECT_EQ(transfer.fw_getCookie("xsid"), "other");
    EXPECT_EQ(transfer.fw_getCookie("si"), "");
    EXPECT_EQ(transfer.fw_put(server.Url("/put").toUtf8().constData(), "{\"x\":1}", reply, false), CURLE_OK);
    EXPECT_EQ(server.Requests().last().method, "PUT");
    EXPECT_EQ(server.Requests().last().body, "{\"x\":1}");

    transfer.fw_setCookie("b", "2");
    transfer.fw_setCookie("a", "1");
    EXPECT_EQ(transfer.fw_get(server.Url("/target").toUtf8().constData(), reply, false), 1);
    EXPECT_TRUE(server.Requests().last().Header("Cookie").contains("a=1;b=2"));
}

TEST(HttpClient, AStalledServerEndsTheRequestAtTheLowSpeedLimit)
{
    HttpTestServer server;
    HttpReply stalled = Reply(200, "late");
    stalled.stallMs = 5000;
    server.Serve("/slow", stalled);
    CHttp http;
    http.setTimeOut(1000, 512, 1);

    EXPECT_EQ(http.GetInfo(server.Url("/slow"), {}), HTTP_FAILED);
}

TEST(HttpClient, AReplyCutShortFailsInEveryForm)
{
    HttpTestServer server;
    HttpReply cut = Reply(200, Pattern(3000));
    cut.cutAfter = 1000;
    server.Serve("/cut", cut);
    server.Serve("/midline", Raw("HTTP/1.1 200 OK\r\nContent-Ty"));
    server.Serve("/unended", Raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"));
    server.Serve("/closed", Raw("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 3000\r\n\r\nshort"));
    server.Serve("/status", Raw("HTTP/1.1 2"));
    const QByteArray packed = GzipOfZeros(kMiB);
    server.Serve("/packed", Raw("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                QByteArray::number(packed.size()) + "\r\n\r\n" + packed.left(packed.size() / 2)));
    server.Serve("/good", Reply(200, "good"));
    CHttp http;
    ASSERT_EQ(http.GetInfo(server.Url("/good"), {}), HTTP_SUCCESS);

    for (const char* path : {"/cut", "/midline", "/unended", "/closed", "/status", "/packed"})
        ExpectEveryFormFails(http, server, path);
    EXPECT_EQ(http.GetResult(), "good");
}

TEST(HttpClient, AReplyWithALengthThatCannotBeHeldOrACodingThatDoesNotEndFails)
{
    HttpTestServer server;
    server.Serve("/huge-length", Raw("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nabc"));
    server.Serve("/rubbish-length", Raw("HTTP/1.1 200 OK\r\nContent-Length: 3x\r\n\r\nabc"));
    // libcurl goes by the last of the two.
    server.Serve("/two-lengths", Raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 3\r\n\r\nabc"));
    // The reply's length names the bytes sent, so only the coding can tell that the text stops half-way.
    const QByteArray text = Pattern(1050000);
    const struct
    {
        const char* path;
        const char* coding;
        int windowBits;
        bool declared;
    } unfinished[] = {
        {"/gzip-declared", "gzip", 16 + MAX_WBITS, true},
        {"/gzip-closed", "gzip", 16 + MAX_WBITS, false},
        {"/deflate-declared", "deflate", MAX_WBITS, true},
        {"/raw-deflate-closed", "deflate", -MAX_WBITS, false},
    };
    for (const auto& reply : unfinished) {
        const QByteArray coded = Deflated(text, reply.windowBits);
        const QByteArray half = coded.left(coded.size() / 2);
        const QByteArray length = reply.declared ? "Content-Length: " + QByteArray::number(half.size()) + "\r\n" : "";
        server.Serve(reply.path, Raw("HTTP/1.1 200 OK\r\nContent-Encoding: " + QByteArray(reply.coding) + "\r\n" +
                                     length + "Connection: close\r\n\r\n" + half));
    }
    server.Serve("/good", Reply(200, "good"));
    CHttp http;
    ASSERT_EQ(http.GetInfo(server.Url("/good"), {}), HTTP_SUCCESS);

    ExpectEveryFormFails(http, server, "/huge-length");
    ExpectEveryFormFails(http, server, "/rubbish-length");
    ExpectEveryFormFails(http, server, "/two-lengths");
    for (const auto& reply : unfinished)
        ExpectEveryFormFails(http, server, reply.path);
    EXPECT_EQ(http.GetResult(), "good");

    CFerrowHttp transfer;
    std::string reply;
    EXPECT_EQ(transfer.fw_put(server.Url("/huge-length").toUtf8().constData(), "{}", reply, false),
              CURLE_WEIRD_SERVER_REPLY);
    EXPECT_EQ(transfer.fw_put(server.Url("/gzip-closed").toUtf8().constData(), "{}", reply, false),
              CURLE_BAD_CONTENT_ENCODING);
}

TEST(HttpClient, AnEncodedReplyIsDecodedWholeInEveryForm)
{
    HttpTestServer server;
    const QByteArray text = Pattern(1050000);
    const struct
    {
        const char* path;
        const char* coding;
        int windowBits;
    } encoded[] = {
        {"/gzip", "gzip", 16 + MAX_WBITS},
        {"/deflate", "deflate", MAX_WBITS},
        {"/raw-deflate", "deflate", -MAX_WBITS},
    };
    for (const auto& reply : encoded) {
        HttpReply whole = Reply(200, Deflated(text, reply.windowBits));
        whole.headers = {"Content-Encoding: " + QByteArray(reply.coding)};
        server.Serve(reply.path, whole);
    }
    CHttp http;

    for (const auto& reply : encoded) {
        ASSERT_EQ(http.GetInfo(server.Url(reply.path), {}), HTTP_SUCCESS) << reply.path;
        EXPECT_EQ(http.GetResult().toUtf8(), text) << reply.path;
        ASSERT_EQ(http.PostInfo(server.Url(reply.path), "{}"), HTTP_SUCCESS) << reply.path;
        EXPECT_EQ(http.GetResult().toUtf8(), text) << reply.path;
        Collected collected;
        ASSERT_EQ(http.DownloadFile(server.Url(reply.path), DonwloadFileParam{Collect, &collected, 0}), HTTP_SUCCESS)
            << reply.path;
        EXPECT_EQ(collected.bytes, text) << reply.path;
    }
    EXPECT_EQ(server.Requests().first().Header("Accept-Encoding"), "gzip");
    Collected refusing;
    refusing.refuseAfter = 0;
    EXPECT_EQ(http.DownloadFile(server.Url("/gzip"), DonwloadFileParam{Collect, &refusing, 0}), HTTP_WRITE_ABORTED);

    CFerrowHttp transfer;
    const std::wstring file = WidePath(TempPath("posted.bin"));
    ASSERT_EQ(transfer.fw_post(server.Url("/deflate").toUtf8().constData(), "{}", file.c_str(), false), CURLE_OK);
    EXPECT_EQ(ReadFile(TempPath("posted.bin")), text);

    // With its head asked for, the reply's head comes first, as sent, then the decoded body.
    std::string reply;
    ASSERT_EQ(transfer.fw_get(server.Url("/gzip").toUtf8().constData(), reply, true), 1);
    const QByteArray withHead = QByteArray::fromStdString(reply);
    EXPECT_TRUE(withHead.startsWith("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n")) << withHead.left(200).data();
    EXPECT_TRUE(withHead.endsWith("\r\n\r\n" + text));
}

TEST(HttpClient, ARedirectIsFollowedOnlyToHttp)
{
    FtpTestPeer ftp("a file served over FTP");
    HttpTestServer server;
    HttpReply toFtp = Reply(302);
    toFtp.headers = {"Location: " + ftp.Url("/report.txt")};
    server.Serve("/to-ftp", toFtp);
    server.Serve("/good", Reply(200, "good"));
    CHttp http;
    ASSERT_EQ(http.GetInfo(server.Url("/good"), {}), HTTP_SUCCESS);

    EXPECT_EQ(http.GetInfo(server.Url("/to-ftp"), {}), HTTP_FAILED);
    EXPECT_EQ(http.GetResult(), "good");
    Collected collected;
    EXPECT_EQ(http.DownloadFile(server.Url("/to-ftp"), DonwloadFileParam{Collect, &collected, 0}), HTTP_FAILED);
    EXPECT_TRUE(collected.bytes.isEmpty());
    CFerrowHttp transfer;
    const std::wstring file = WidePath(TempPath("from-ftp.bin"));
    EXPECT_NE(transfer.fw_get(server.Url("/to-ftp").toUtf8().constData(), file.c_str(), false), CURLE_OK);
    EXPECT_TRUE(ReadFile(TempPath("from-ftp.bin")).isEmpty());
    EXPECT_TRUE(ftp.Commands().isEmpty()) << ftp.Commands().join(" | ").data();
}

TEST(HttpClient, ARedirectChainEndsAfterFiftyHops)
{
    HttpTestServer server;
    constexpr int kLongChain = 1000;
    server.Serve("/hop/0", Reply(200, "arrived"));
    for (int hop = 1; hop <= kLongChain; ++hop) {
        HttpReply next = Reply(302);
        next.headers = {"Location: /hop/" + QByteArray::number(hop - 1)};
        server.Serve("/hop/" + QByteArray::number(hop), next);
    }
    CHttp http;

    ASSERT_EQ(http.GetInfo(server.Url("/hop/50"), {}), HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult(), "arrived");
    Collected collected;
    ASSERT_EQ(http.DownloadFile(server.Url("/hop/50"), DonwloadFileParam{Collect, &collected, 0}), HTTP_SUCCESS);
    EXPECT_EQ(collected.bytes, "arrived");

    for (const char* start : {"/hop/51", "/hop/1000"}) {
        server.ClearRequests();
        EXPECT_EQ(http.GetInfo(server.Url(start), {}), HTTP_FAILED) << start;
        EXPECT_LE(server.Requests().size(), 51) << start;
        server.ClearRequests();
        Collected none;
        EXPECT_EQ(http.DownloadFile(server.Url(start), DonwloadFileParam{Collect, &none, 0}), HTTP_FAILED) << start;
        // The size probe and the transfer, each given up at the limit.
        EXPECT_LE(server.Requests().size(), 2 * 51) << start;
        EXPECT_TRUE(none.bytes.isEmpty()) << start;
        CFerrowHttp transfer;
        std::string reply;
        EXPECT_EQ(transfer.fw_put(server.Url(start).toUtf8().constData(), "{}", reply, false), CURLE_TOO_MANY_REDIRECTS)
            << start;
    }
    EXPECT_EQ(http.GetResult(), "arrived");
}

TEST(HttpClient, AbortEndsADownloadWhoseSizeProbeIsHeld)
{
    HttpTestServer server;
    HttpReply held = Reply(200, "late");
    // Longer than the bound below, shorter than the test's time limit, so that a probe that Abort misses shows.
    held.stallMs = 20000;
    server.Serve("/held", held);
    HttpReply detour = Reply(302);
    detour.headers = {"Location: /held"};
    server.Serve("/detour", detour);

    for (const char* path : {"/held", "/detour"}) {
        server.ClearRequests();
        CHttp http;
        // A stalled probe would otherwise only give up after a minute.
        http.setTimeOut(10000, 1, 60);
        Collected collected;
        std::atomic<int> result{-1};
        std::thread download([&] {
            result = http.DownloadFile(server.Url(path), DonwloadFileParam{Collect, &collected, 0});
        });
        const bool probing = WaitUntil([&] {
            const auto requests = server.Requests();
            return !requests.isEmpty() && requests.last().target == "/held";
        });
        http.Abort();
        const bool ended = WaitUntil([&] { return result != -1; }, 8000);
        download.join();
        ASSERT_TRUE(probing) << path;
        EXPECT_TRUE(ended) << path << ": the download went on after Abort";
        EXPECT_EQ(result, HTTP_FAILED) << path;
        EXPECT_TRUE(collected.bytes.isEmpty()) << path;
        // Nothing more is asked for once the probe has been ended.
        EXPECT_EQ(server.Requests().last().Header("Range"), "") << path;
    }
}

TEST(HttpClient, AReplyTooLargeForMemoryFailsWhileAFileTakesItWhole)
{
    HttpTestServer server;
    const auto sent = std::make_shared<std::atomic<qint64>>(0);
    const qint64 huge = 400 * kMiB;
    server.Serve("/huge",
                 Flood("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(huge) + "\r\n\r\n", huge, sent));
    server.Serve("/endless", Flood("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", -1, sent, true));
    const QByteArray bomb = GzipOfZeros(256 * kMiB);
    HttpReply gzip = Reply(200, bomb);
    gzip.headers = {"Content-Encoding: gzip"};
    server.Serve("/bomb", gzip);
    const QByteArray big = Pattern(int(48 * kMiB));
    HttpReply file = Reply(200, big);
    file.ranges = true;
    server.Serve("/file", file);
    server.Serve("/fits", Reply(200, big.left(int(16 * kMiB))));
    CHttp http;
    ASSERT_EQ(http.GetInfo(server.Url("/fits"), {}), HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult().size(), 16 * kMiB);

    for (const char* path : {"/huge", "/endless", "/bomb"}) {
        *sent = 0;
        EXPECT_EQ(http.GetInfo(server.Url(path), {}), HTTP_FAILED) << path;
        EXPECT_EQ(http.PostInfo(server.Url(path), "{}"), HTTP_FAILED) << path;
        EXPECT_LT(*sent, 128 * kMiB) << path << ": the client should have given up long before";
    }
    EXPECT_EQ(http.GetResult().size(), 16 * kMiB);

    CFerrowHttp transfer;
    const std::wstring path = WidePath(TempPath("big.bin"));
    ASSERT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_OK);
    EXPECT_EQ(ReadFile(TempPath("big.bin")), big);
    Collected collected;
    ASSERT_EQ(http.DownloadFile(server.Url("/file"), DonwloadFileParam{Collect, &collected, 0}), HTTP_SUCCESS);
    EXPECT_EQ(collected.bytes.size(), big.size());
}

TEST(HttpClient, HeadsAskedForComeAsSentBeforeTheBodyButTheTrailerDoesNot)
{
    HttpTestServer server;
    const QByteArray head =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: X-Sum\r\nConnection: close\r\n\r\n";
    server.Serve("/trailer", Raw(head + "5\r\nhello\r\n0\r\nX-Sum: 42\r\n\r\n"));
    HttpReply moved = Reply(302);
    moved.headers = {"Location: /target"};
    server.Serve("/moved", moved);
    server.Serve("/target", Reply(200, "arrived"));
    const QByteArray heads = "HTTP/1.1 302 Status\r\nLocation: /target\r\nContent-Length: 0\r\n\r\n"
                             "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n";
    CFerrowHttp transfer;

    std::string reply;
    ASSERT_EQ(transfer.fw_get(server.Url("/trailer").toUtf8().constData(), reply, true), 1);
    EXPECT_EQ(QByteArray::fromStdString(reply), head + "hello");
    const std::wstring posted = WidePath(TempPath("posted-with-head.bin"));
    ASSERT_EQ(transfer.fw_post(server.Url("/trailer").toUtf8().constData(), "{}", posted.c_str(), true), CURLE_OK);
    EXPECT_EQ(ReadFile(TempPath("posted-with-head.bin")), head + "hello");

    // The redirect's status does not pass for the reply's: the body still comes, and the figures count it alone.
    Collected collected;
    transfer.fw_setGetCallback(Collect, &collected);
    ASSERT_EQ(transfer.fw_get(server.Url("/moved").toUtf8().constData(), static_cast<const wchar_t*>(nullptr), true),
              CURLE_OK);
    EXPECT_EQ(collected.bytes, heads + "arrived");
    QFile::remove(TempPath("redirected.bin"));
    const std::wstring file = WidePath(TempPath("redirected.bin"));
    ASSERT_EQ(transfer.fw_get(server.Url("/moved").toUtf8().constData(), file.c_str(), true), CURLE_OK);
    EXPECT_EQ(ReadFile(TempPath("redirected.bin")), heads + "arrived");
    EXPECT_EQ(transfer.GetCurrentProcess(), 100);

    // A download refused leaves the file as held, without the head of the refusal.
    server.Serve("/refused", Reply(404, "<html>gone</html>"));
    WriteFile(TempPath("refused.bin"), "held");
    const std::wstring refused = WidePath(TempPath("refused.bin"));
    EXPECT_EQ(transfer.fw_get(server.Url("/refused").toUtf8().constData(), refused.c_str(), true), CURLE_FAILED_INIT);
    EXPECT_EQ(ReadFile(TempPath("refused.bin")), "held");
}

TEST(HttpClient, ACodedReplyIsJudgedByTheBodyOfTheFinalReplyAlone)
{
    HttpTestServer server;
    // No body to decode: a 204, an empty 200 and a 304, whose declared length is that of the body not sent.
    server.Serve("/no-content", Raw("HTTP/1.1 204 No Content\r\nContent-Encoding: gzip\r\n\r\n"));
    server.Serve("/empty", Raw("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 0\r\n\r\n"));
    server.Serve("/not-modified",
                 Raw("HTTP/1.1 304 Not Modified\r\nContent-Encoding: gzip\r\nContent-Length: 40\r\n\r\n"));
    // A redirect's body is not the reply's, whatever its head says of it.
    HttpReply moved = Reply(302, "not gzip at all");
    moved.headers = {"Location: /plain", "Content-Encoding: gzip"};
    server.Serve("/moved", moved);
    server.Serve("/plain", Reply(200, "arrived"));
    const QByteArray text = Pattern(100000);
    const QByteArray coded = Deflated(text, 16 + MAX_WBITS);
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n";
    server.Serve("/chunked", Raw(chunkedHead + Chunked(coded)));
    // The chunks end properly, the coding they carry does not.
    server.Serve("/chunked-cut", Raw(chunkedHead + Chunked(coded.left(coded.size() / 2))));
    // A header named like a status line begins no new head: the codings named before it still hold.
    const QByteArray statusLike = "HTTP/1.1: 200 OK\r\n";
    server.Serve("/status-like", Raw("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n" + statusLike +
                                     "Content-Length: " + QByteArray::number(coded.size()) + "\r\n\r\n" + coded));
    server.Serve("/status-like-transfer",
                 Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n" + statusLike + "\r\n" + Chunked(coded)));
    CHttp http;
    CFerrowHttp transfer;
    std::string reply;

    EXPECT_EQ(http.PostInfo(server.Url("/no-content"), "{}"), HTTP_SUCCESS);
    EXPECT_EQ(http.GetInfo(server.Url("/empty"), {}), HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult(), "");
    EXPECT_EQ(transfer.fw_put(server.Url("/not-modified").toUtf8().constData(), "{}", reply, false), CURLE_OK);
    EXPECT_EQ(http.GetInfo(server.Url("/moved"), {}), HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult(), "arrived");
    EXPECT_EQ(http.GetInfo(server.Url("/chunked"), {}), HTTP_SUCCESS);
    EXPECT_EQ(http.GetResult().toUtf8(), text);
    Collected collected;
    EXPECT_EQ(http.DownloadFile(server.Url("/chunked"), DonwloadFileParam{Collect, &collected, 0}), HTTP_SUCCESS);
    EXPECT_EQ(collected.bytes, text);
    ExpectEveryFormFails(http, server, "/chunked-cut");
    EXPECT_EQ(http.GetInfo(server.Url("/status-like"), {}), HTTP_SUCCESS);
    EXPECT_TRUE(http.GetResult().toUtf8() == text) << http.GetResult().size();
    collected.bytes.clear();
    EXPECT_EQ(http.DownloadFile(server.Url("/status-like"), DonwloadFileParam{Collect, &collected, 0}), HTTP_SUCCESS);
    EXPECT_TRUE(collected.bytes == text) << collected.bytes.size();
    ExpectEveryFormFails(http, server, "/status-like-transfer");
}

namespace {

QStringList g_warnings;

void KeepWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings.append(QString::fromUtf8(context.function) + " | " + text);
}

} // namespace

TEST(HttpClient, AFailedTextRequestWarnsWithItsResultAndAddressWhileADownloadStaysQuiet)
{
    HttpTestServer server;
    server.Serve("/error", Reply(500, "<html>no</html>"));
    CHttp http;
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);

    EXPECT_EQ(http.GetInfo(server.Url("/missing"), {}), HTTP_FAILED);
    EXPECT_EQ(http.CheckInternet(server.Url("/error")), HTTP_FAILED);
    Collected collected;
    EXPECT_EQ(http.DownloadFile(server.Url("/error"), DonwloadFileParam{Collect, &collected, 0}), HTTP_FAILED);
    qInstallMessageHandler(previous);

    ASSERT_EQ(g_warnings.size(), 2) << g_warnings.join('\n').toStdString();
    EXPECT_TRUE(g_warnings[0].contains("GetInfo")) << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[0].endsWith(" | retcode:  0  URL:  " + server.Url("/missing")))
        << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[1].contains("CheckInternet")) << g_warnings[1].toStdString();
    EXPECT_TRUE(g_warnings[1].endsWith(" | retcode:  0  URL:  " + server.Url("/error"))) << g_warnings[1].toStdString();
}

TEST(HttpClient, TheFiguresFollowTheBytesOfADownloadAndOfAnUpload)
{
    HttpTestServer server;
    HttpReply ranged = Reply(200, Pattern(3000));
    ranged.ranges = true;
    server.Serve("/file", ranged);
    server.Serve("/feedback", Reply(200, "stored"));
    WriteFile(TempPath("attachment.bin"), Pattern(200000));
    WriteFile(TempPath("figures.bin"), Pattern(1000));
    const std::wstring path = WidePath(TempPath("figures.bin"));
    CFerrowHttp transfer;

    ASSERT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), path.c_str(), false), CURLE_OK);
    EXPECT_EQ(transfer.GetCurrentProcess(), 100);
    EXPECT_EQ(transfer.GetAverageSpeed(), 0.0);
    // 2000 bytes since the start: 1.953125 KiB in half a second.
    EXPECT_DOUBLE_EQ(transfer.GetCurrentSpeed(), 3.90625);
    EXPECT_EQ(transfer.GetCurrentSpeed(), 0.0);
    transfer.Task_OnTimer();
    transfer.Task_OnTimer();
    transfer.Task_OnTimer();
    // 2000 bytes over three samples, cut to two decimals: 1.30208.
    EXPECT_DOUBLE_EQ(transfer.GetAverageSpeed(), 1.30);
    transfer.InitData();
    EXPECT_EQ(transfer.GetCurrentProcess(), 0);
    EXPECT_EQ(transfer.GetAverageSpeed(), 0.0);

    std::string reply;
    const QByteArray attachment = TempPath("attachment.bin").toUtf8();
    ASSERT_EQ(transfer.fw_post(server.Url("/feedback").toUtf8().constData(), "file", attachment.constData(), reply, "a",
                               "t", "d", "c", false),
              1);
    EXPECT_EQ(reply, "stored");
    EXPECT_EQ(transfer.GetUploadProgress(), 100);
    // The upload's figure outlives the download figures' reset.
    transfer.InitData();
    EXPECT_EQ(transfer.GetUploadProgress(), 100);
}

TEST(HttpClient, TheAverageSpeedOfALargeDownloadIsCutToHundredthsWithoutOverflow)
{
    // The average counts the remote size that the probe gave, so a download that ends early still has one.
    std::mt19937_64 random(53);
    QList<int64_t> lengths = {3000, int64_t(11) * 1024 * kMiB, int64_t(100) * 1000 * 1000 * 1000, int64_t(1) << 62,
                              std::numeric_limits<int64_t>::max()};
    for (int i = 0; i < 20; ++i)
        lengths.append(int64_t(random() >> (1 + random() % 60)));
    HttpTestServer server;
    for (const int64_t length : lengths) {
        // The head alone, then the peer closes: the probe measures it, the transfer ends short.
        server.Serve("/large", Raw("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(qlonglong(length)) +
                                   "\r\nConnection: close\r\n\r\n"));
        QFile::remove(TempPath("large.bin"));
        const std::wstring path = WidePath(TempPath("large.bin"));
        CFerrowHttp transfer;
        ASSERT_EQ(transfer.fw_get(server.Url("/large").toUtf8().constData(), path.c_str(), false), CURLE_PARTIAL_FILE)
            << length;
        for (int ticks = 1; ticks <= 9; ++ticks) {
            transfer.Task_OnTimer();
            // Kilobytes per second in whole hundredths, exactly: length / 1024 / (ticks / 2), times 100, rounded down.
            const __int128 hundredths = __int128(length) * 2 * 100 / (__int128(1024) * ticks);
            const double exact = double(hundredths) / 100.0;
            EXPECT_NEAR(transfer.GetAverageSpeed(), exact, std::max(0.01, exact * 1e-12))
                << length << " bytes over " << ticks << " samples";
        }
    }
}

TEST(HttpClient, EveryMemberOfAGzipBodyIsDecodedInEveryForm)
{
    HttpTestServer server;
    const QByteArray text = Prose(823605);
    const QByteArray first = Gzip(text.left(411802));
    const QByteArray second = Gzip(text.mid(411802));
    const QByteArray members = first + Gzip({}) + second;
    const auto coded = [](const QByteArray& body) { return Served(body, false, "gzip"); };
    server.Serve("/members", coded(members));
    // Bytes after the last member that begin no member are not part of the body.
    server.Serve("/trailing", coded(members + QByteArray(8, '\0') + "and more"));
    // The next member's magic split between two chunks.
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n";
    server.Serve("/split", Raw(chunkedHead + Chunks({first + second.left(1), second.mid(1)})));
    // Many small members, some of them empty.
    QByteArray many;
    QByteArray manyText;
    for (int member = 0; member < 10000; ++member) {
        const QByteArray piece = member % 3 == 0 ? QByteArray() : "member " + QByteArray::number(member) + '\n';
        many += Gzip(piece);
        manyText += piece;
    }
    server.Serve("/many", coded(many));
    server.Serve("/second-cut", coded(first + second.left(second.size() / 2)));
    server.Serve("/second-damaged", coded(first + "\x1f\x8b" + QByteArray(64, 'x')));
    CHttp http;
    CFerrowHttp transfer;

    for (const char* path : {"/members", "/trailing", "/split"}) {
        ASSERT_EQ(http.GetInfo(server.Url(path), {}), HTTP_SUCCESS) << path;
        EXPECT_TRUE(http.GetResult().toUtf8() == text) << path << ": " << http.GetResult().size();
        ASSERT_EQ(http.PostInfo(server.Url(path), "{}"), HTTP_SUCCESS) << path;
        EXPECT_TRUE(http.GetResult().toUtf8() == text) << path << ": " << http.GetResult().size();
        Collected collected;
        EXPECT_EQ(http.DownloadFile(server.Url(path), DonwloadFileParam{Collect, &collected, 0}), HTTP_SUCCESS) << path;
        EXPECT_TRUE(collected.bytes == text) << path << ": " << collected.bytes.size();
        QFile::remove(TempPath("members.bin"));
        const std::wstring file = WidePath(TempPath("members.bin"));
        EXPECT_EQ(transfer.fw_get(server.Url(path).toUtf8().constData(), file.c_str(), false), CURLE_OK) << path;
        EXPECT_TRUE(ReadFile(TempPath("members.bin")) == text)
            << path << ": " << ReadFile(TempPath("members.bin")).size();
        EXPECT_EQ(transfer.fw_post(server.Url(path).toUtf8().constData(), "{}", file.c_str(), false), CURLE_OK) << path;
        EXPECT_TRUE(ReadFile(TempPath("members.bin")) == text)
            << path << ": " << ReadFile(TempPath("members.bin")).size();
    }
    ASSERT_EQ(http.GetInfo(server.Url("/many"), {}), HTTP_SUCCESS);
    EXPECT_TRUE(http.GetResult().toUtf8() == manyText) << http.GetResult().size();
    Collected collected;
    EXPECT_EQ(http.DownloadFile(server.Url("/many"), DonwloadFileParam{Collect, &collected, 0}), HTTP_SUCCESS);
    EXPECT_TRUE(collected.bytes == manyText) << collected.bytes.size();
    ExpectEveryFormFails(http, server, "/second-cut");
    ExpectEveryFormFails(http, server, "/second-damaged");
}

TEST(HttpClient, ATransferCodingThatWasNotAskedForFails)
{
    HttpTestServer server;
    const QByteArray text = Prose(200000);
    server.Serve("/gzip-chunked",
                 Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" + Chunked(Gzip(text))));
    server.Serve("/gzip-close",
                 Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nConnection: close\r\n\r\n" + Gzip(text)));
    server.Serve("/good", Reply(200, "good"));
    CHttp http;
    ASSERT_EQ(http.GetInfo(server.Url("/good"), {}), HTTP_SUCCESS);

    ExpectEveryFormFails(http, server, "/gzip-chunked");
    ExpectEveryFormFails(http, server, "/gzip-close");
    EXPECT_EQ(http.GetResult(), "good");
    EXPECT_TRUE(server.Requests().last().Header("TE").isEmpty());
    CFerrowHttp transfer;
    std::string reply;
    EXPECT_EQ(transfer.fw_put(server.Url("/gzip-chunked").toUtf8().constData(), "{}", reply, false),
              CURLE_BAD_CONTENT_ENCODING);
}

TEST(HttpClient, ADownloadHoldsTheWholeBodySentOrFails)
{
    const QByteArray text = Prose(823605);
    const QByteArray coded = Gzip(text);
    const QByteArray wholeLength = "Content-Length: " + QByteArray::number(text.size());
    const QByteArray probedWhole = ClosingHead("200 OK", {wholeLength});
    constexpr int kHeld = 100000;
    const struct
    {
        const char* name;
        std::function<HttpReply()> reply;
        int held;
        bool succeeds;
    } cases[] = {
        {"always gzip-coded, with its length", [&] { return Served(coded, false, "gzip"); }, 0, true},
        {"coded only when asked",
         [&] {
             HttpReply reply = Served(text, true);
             reply.gzipBody = coded;
             return reply;
         },
         0, true},
        // The file changed between the probe and the transfer, as a page made for each request does: a reply framed by
        // its length or its chunks is the file as it is for that request.
        {"the probe told 100 bytes, the transfer brings the file",
         [&] {
             return InTurn({ClosingHead("200 OK", {"Content-Length: 100"}), probedWhole + text});
         },
         0, true},
        {"the probe told 100 bytes, the transfer brings the file chunked",
         [&] {
             return InTurn({ClosingHead("200 OK", {"Content-Length: 100"}),
                            ClosingHead("200 OK", {"Transfer-Encoding: chunked"}) + Chunked(text, 65536)});
         },
         0, true},
        // The transfer coding frames the body, and the length beside it must agree.
        {"the probe told 100 bytes, the transfer brings the file chunked with a length of 100",
         [&] {
             return InTurn(
                 {ClosingHead("200 OK", {"Content-Length: 100"}),
                  ClosingHead("200 OK", {"Transfer-Encoding: chunked", "Content-Length: 100"}) + Chunked(text, 65536)});
         },
         0, false},
        {"the transfer brings the file chunked with its length",
         [&] {
             return InTurn({probedWhole,
                            ClosingHead("200 OK", {"Transfer-Encoding: chunked", wholeLength}) + Chunked(text, 65536)});
         },
         0, true},
        // The probe measures the coded body too, so the resume asks for it whole and finds the bytes held in it.
        {"resumed, always gzip-coded and served by range", [&] { return Served(coded, true, "gzip"); }, kHeld, true},
        {"resumed, answered with part of the plain bytes", [&] { return Served(text, true); }, kHeld, true},
        {"resumed, answered with the whole body gzip-coded", [&] { return Served(coded, false, "gzip"); }, kHeld, true},
        {"resumed, answered by a proxy's copy of the whole body",
         [&] {
             return InTurn({probedWhole, ClosingHead("203 Non-Authoritative Information", {wholeLength}) + text});
         },
         kHeld, true},
        {"resumed, answered with a part from the file's start",
         [&] {
             return InTurn(
                 {probedWhole,
                  ClosingHead("206 Partial Content", {"Content-Range: bytes 0-823604/823605", wholeLength}) + text});
         },
         kHeld, false},
        {"resumed, answered with part of the coded bytes",
         [&] {
             return InTurn({probedWhole, ClosingHead("206 Partial Content", {"Content-Range: bytes 100000-" +
                                                                                 QByteArray::number(coded.size() - 1) +
                                                                                 '/' + QByteArray::number(coded.size()),
                                                                             "Content-Encoding: gzip"}) +
                                             coded.mid(kHeld)});
         },
         kHeld, false},
        {"resumed, answered with a part that stops before the file's end",
         [&] {
             return InTurn(
                 {probedWhole, ClosingHead("206 Partial Content",
                                           {"Content-Range: bytes 100000-199999/823605", "Content-Length: 100000"}) +
                                   text.mid(kHeld, 100000)});
         },
         kHeld, false},
    };

    for (const auto& test : cases) {
        const Downloaded got = DownloadBothWays(test.reply, text.left(test.held));
        EXPECT_EQ(got.code == CURLE_OK, test.succeeds) << test.name << ": " << got.code;
        EXPECT_EQ(got.file.size(), test.succeeds ? text.size() : test.held) << test.name;
        EXPECT_TRUE(got.file == (test.succeeds ? text : text.left(test.held))) << test.name;
        EXPECT_GE(got.percent, 0) << test.name;
        EXPECT_LE(got.percent, 100) << test.name;
        EXPECT_EQ(got.result, test.succeeds ? HTTP_SUCCESS : HTTP_FAILED) << test.name;
        // What a callback was given before the reply proved wrong cannot be taken back; nothing past it is given.
        if (test.succeeds)
            EXPECT_TRUE(got.delivered == text.mid(test.held)) << test.name << ": " << got.delivered.size();
        else
            EXPECT_TRUE(text.mid(test.held).startsWith(got.delivered)) << test.name << ": " << got.delivered.size();
    }
}

TEST(HttpClient, AGigabyteOfZerosGzipCodedReachesTheFileWhole)
{
    HttpTestServer server;
    const qint64 size = 1024 * kMiB;
    const QByteArray bomb = GzipOfZeros(size);
    server.Serve("/length", Served(bomb, false, "gzip"));
    server.Serve("/chunked", Raw("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                 Chunked(bomb, 65536)));
    const QString path = TempPath("zeros.bin");
    const std::wstring file = WidePath(path);

    for (const char* served : {"/length", "/chunked"}) {
        QFile::remove(path);
        CFerrowHttp transfer;
        EXPECT_EQ(transfer.fw_get(server.Url(served).toUtf8().constData(), file.c_str(), false), CURLE_OK) << served;
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << served;
        EXPECT_EQ(written.size(), size) << served;
        written.seek(size - kMiB);
        EXPECT_TRUE(written.read(kMiB) == QByteArray(int(kMiB), '\0')) << served;
        EXPECT_LE(transfer.GetCurrentProcess(), 100) << served;
        written.close();
        QFile::remove(path);
    }
}

TEST(HttpClient, ADownloadWhosePartOrWholeFileDoesNotMatchWhatItSaysFails)
{
    const QByteArray text = Prose(823605);
    const QByteArray probedWhole = ClosingHead("200 OK", {"Content-Length: " + QByteArray::number(text.size())});
    constexpr int kHeld = 100000;
    const QByteArray rest = text.mid(kHeld);
    const QByteArray theRest = "Content-Range: bytes 100000-823604/823605";
    const auto part = [&](const QList<QByteArray>& lines, const QByteArray& body) {
        return InTurn({probedWhole, ClosingHead("206 Partial Content", lines) + body});
    };
    const auto whole = [&](const QByteArray& body) {
        return InTurn(
            {probedWhole, ClosingHead("200 OK", {"Content-Length: " + QByteArray::number(body.size())}) + body});
    };
    // No value: the download fails.
    const struct
    {
        const char* name;
        std::function<HttpReply()> reply;
        int held;
        std::optional<QByteArray> file;
        std::optional<QByteArray> callback;
    } cases[] = {
        {"a part from the start that ends early without a length",
         [&] { return part({"Content-Range: bytes 0-823604/823605"}, text.left(16322)); },
         0,
         {},
         {}},
        {"the rest that ends early without a length", [&] { return part({theRest}, rest.left(16322)); }, kHeld, {}, {}},
        {"the rest with a length of none of it",
         [&] {
             return part({theRest, "Content-Length: 0"}, {});
         },
         kHeld,
         {},
         {}},
        {"the rest with a length of 100 bytes of it",
         [&] {
             return part({theRest, "Content-Length: 100"}, rest.left(100));
         },
         kHeld,
         {},
         {}},
        {"a part of unknown end that runs past its range",
         [&] {
             return part({"Content-Range: bytes 100000-199999/*", "Content-Length: " + QByteArray::number(rest.size())},
                         rest);
         },
         kHeld,
         {},
         {}},
        // Whole files of another length than the probe measured.
        {"a resume answered with a whole file of no bytes", [&] { return whole({}); }, kHeld, {}, {}},
        {"a resume answered with a whole file shorter than the part held",
         [&] { return whole(text.left(50)); },
         kHeld,
         {},
         {}},
        {"a resume answered with a whole file as long as the part held",
         [&] { return whole(text.left(kHeld)); },
         kHeld,
         {},
         {}},
        {"a complete file answered with a whole file of no bytes", [&] { return whole({}); }, int(text.size()), {}, {}},
    };

    for (const auto& test : cases) {
        const Downloaded got = DownloadBothWays(test.reply, text.left(test.held));
        if (test.file) {
            EXPECT_EQ(got.code, CURLE_OK) << test.name;
            EXPECT_TRUE(got.file == *test.file) << test.name << ": " << got.file.size();
        } else {
            EXPECT_NE(got.code, CURLE_OK) << test.name;
            // What was held, and what came after it, stays: the next try resumes from there.
            EXPECT_GE(got.file.size(), test.held) << test.name;
            EXPECT_TRUE(text.startsWith(got.file)) << test.name << ": " << got.file.size();
        }
        EXPECT_EQ(got.result, test.callback ? HTTP_SUCCESS : HTTP_FAILED) << test.name;
        if (test.callback) {
            EXPECT_TRUE(got.delivered == *test.callback) << test.name << ": " << got.delivered.size();
        }
    }

    // One object judges each reply by its own heads: the range of an earlier download says nothing of a part that
    // names none.
    HttpTestServer server;
    server.Serve("/small", Served(Pattern(100), true));
    server.Serve("/file", InTurn({probedWhole, ClosingHead("206 Partial Content",
                                                           {"Content-Length: " + QByteArray::number(text.size())}) +
                                                   text}));
    CFerrowHttp transfer;
    const std::wstring file = WidePath(TempPath("part.bin"));
    QFile::remove(TempPath("part.bin"));
    ASSERT_EQ(transfer.fw_get(server.Url("/small").toUtf8().constData(), file.c_str(), false), CURLE_OK);
    ASSERT_TRUE(ReadFile(TempPath("part.bin")) == Pattern(100));
    QFile::remove(TempPath("part.bin"));
    EXPECT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), false), CURLE_OK);
    EXPECT_TRUE(ReadFile(TempPath("part.bin")) == text) << ReadFile(TempPath("part.bin")).size();
}

namespace {

/// The object that every reply head below claims to bring.
const QByteArray& TheObject()
{
    static const QByteArray object = Pattern(72);
    return object;
}

/// A reply head: these lines after the status line, each ended as sent, then the blank line.
QByteArray Head(const QByteArray& statusLine, const QList<QByteArray>& lines)
{
    QByteArray out = statusLine + "\r\n";
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out + "\r\n";
}

QByteArray Length(qint64 size)
{
    return "Content-Length: " + QByteArray::number(size);
}

/// These bytes with the one at `at` changed, as a file that changed on the server since they were fetched.
QByteArray Changed(QByteArray bytes, int at)
{
    bytes[at] = char(bytes[at] ^ 0x20);
    return bytes;
}

/// A gzip body whose check of the decoded bytes fails at its end.
QByteArray WithBadCheck(QByteArray coded)
{
    constexpr int kTrailer = 8;
    coded[coded.size() - kTrailer] = char(coded[coded.size() - kTrailer] ^ 1);
    return coded;
}

/// A download into a file holding `held` and into a callback resumed after as many bytes, answered by a peer whose
/// size probe is `probe` and whose transfer, and the redirects it follows, are `replies` in turn; both are judged
/// against the object itself: success only with its bytes, a failure leaves the file as held. `cut`: the reply may end
/// early, so what came of it after bytes held of the object may stay.
void ExpectTheObjectOrWhatWasHeld(const QByteArray& probe, const QList<QByteArray>& replies, const QByteArray& held,
                                  bool cut, std::optional<bool> succeeds, const std::string& label,
                                  const QByteArray& object = TheObject(), HttpTestServer* server = nullptr)
{
    QList<QByteArray> turns = {probe};
    turns += replies;
    const Downloaded got = DownloadBothWays([&] { return InTurn(turns); }, held, server);
    const bool fileTaken = got.code == CURLE_OK;
    const bool keptWhatCame =
        cut && object.startsWith(held) && got.file.size() > held.size() && object.startsWith(got.file);
    if (fileTaken)
        EXPECT_TRUE(got.file == object) << label << ": a file of " << got.file.size() << " bytes passed";
    else
        EXPECT_TRUE(got.file == held || keptWhatCame)
            << label << ": " << got.code << ", file of " << got.file.size() << " where " << held.size() << " were held";
    const QByteArray rest = object.mid(held.size());
    const bool callbackTaken = got.result == HTTP_SUCCESS;
    if (callbackTaken)
        EXPECT_TRUE(got.delivered == rest) << label << ": " << got.delivered.size() << " bytes passed";
    else
        EXPECT_TRUE(rest.startsWith(got.delivered)) << label << ": " << got.delivered.size();
    if (succeeds) {
        EXPECT_EQ(fileTaken, *succeeds) << label << ": " << got.code;
        EXPECT_EQ(callbackTaken, *succeeds) << label << ": " << got.result;
    }
}

} // namespace

// The client judges a reply by the head as libcurl read it: each case, answered by a scripted peer, passes only with
// the object's exact bytes, and after a failure the file holds what it held before.
TEST(HttpClient, AReplyHeadIsJudgedAsLibcurlReadItAgainstTheObjectItself)
{
    const QByteArray& object = TheObject();
    const QByteArray rest = object.mid(10);
    const QByteArray coded = Gzip(object);
    const QByteArray probed = ClosingHead("200 OK", {Length(72)});
    const QByteArray unmeasured = ClosingHead("200 OK", {});
    // A probe answered with a chunked head measures no size.
    const QByteArray chunkedProbe = ClosingHead("200 OK", {"Transfer-Encoding: chunked"});
    const QByteArray part = "HTTP/1.1 206 Partial Content";
    const QByteArray ok = "HTTP/1.1 200 OK";
    const QByteArray refused = "HTTP/1.1 416 Range Not Satisfiable";
    const QByteArray badCheck = WithBadCheck(coded);
    const QByteArray empty;
    const QByteArray emptyProbe = ClosingHead("200 OK", {Length(0)});
    // What a reply that frames its body brings where the probe measured the object otherwise: the object as it is now.
    const QByteArray longer = object + "xyz";
    const QByteArray shorter = object.left(40);
    const QByteArray bytesOfAnEmptyObject = "xyz";
    constexpr bool kSucceeds = true;
    constexpr bool kFails = false;
    constexpr bool kCut = true;
    constexpr bool kWhole = false;
    const struct
    {
        const char* name;
        int held;
        QByteArray probe;
        QList<QByteArray> replies;
        std::optional<bool> succeeds;
        bool cut = false;
        /// The file held differs from the object from this byte on: the server's file changed since.
        int changedAt = -1;
        /// The object, when not the usual one.
        const QByteArray* object = nullptr;
    } cases[] = {
        {"a plain reply", 0, probed, {Head(ok, {Length(72)}) + object}, kSucceeds},
        {"a status line in small letters, gzip-coded",
         0,
         probed,
         {Head("http/1.1 200 OK", {Length(coded.size()), "Content-Encoding: gzip"}) + coded},
         kSucceeds},
        {"a status line in small letters, coded in a coding never asked for",
         0,
         probed,
         {Head("http/1.1 200 OK", {Length(5), "Content-Encoding: br"}) + "\x0b\x02\x80xy"},
         kFails},
        {"a resume answered with a part whose status line is in small letters",
         10,
         probed,
         {Head("http/1.1 206 Partial Content", {"Content-Range: bytes 10-71/72", Length(62)}) + rest},
         kFails},
        {"a 404 page whose status line is in small letters",
         0,
         probed,
         {Head("http/1.1 404 Not Found", {Length(72)}) + object},
         kFails},
        {"a resume answered with the rest",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-71/72", Length(62)}) + rest},
         kSucceeds},
        {"a resume answered with part of the rest of unknown complete length",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-41/*", Length(32)}) + rest.left(32)},
         kFails},
        {"a fresh download answered with part of unknown complete length",
         0,
         probed,
         {Head(part, {"Content-Range: bytes 0-41/*", Length(42)}) + object.left(42)},
         kFails},
        {"a resume answered with the rest, of unknown complete length",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-71/*", Length(62)}) + rest},
         kSucceeds},
        {"a part that ends at 2^63 - 1",
         0,
         unmeasured,
         {Head(part, {"Content-Range: bytes 0-9223372036854775807/*"}) + object.left(20)},
         kFails,
         true},
        {"a part that ends at 2^63 - 1, the size probed",
         0,
         probed,
         {Head(part, {"Content-Range: bytes 0-9223372036854775807/*"}) + object.left(20)},
         kFails},
        {"a resume whose length runs 3 bytes past its range",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-71/72", Length(65)}) + rest + "xyz"},
         kFails},
        {"a 100 Continue before the reply",
         0,
         probed,
         {Head("HTTP/1.1 100 Continue", {}) + Head(ok, {Length(72)}) + object},
         kSucceeds},
        {"a 100 Continue in small letters",
         0,
         probed,
         {Head("http/1.1 100 Continue", {}) + Head(ok, {Length(72)}) + object},
         kFails},
        {"a 100 Continue naming a length and a coding",
         0,
         probed,
         {Head("HTTP/1.1 100 Continue", {Length(5), "Content-Encoding: gzip"}) + Head(ok, {Length(72)}) + object},
         kSucceeds},
        {"a redirect followed",
         0,
         probed,
         {Head("HTTP/1.1 302 Found", {"Location: /file", Length(4), "Content-Encoding: gzip"}) + "junk",
          Head(ok, {Length(72)}) + object},
         kSucceeds},
        {"the range given twice alike",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-71/72", "content-range: bytes 10-71/72", Length(62)}) + rest},
         kSucceeds},
        {"the range given twice apart",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 0-71/72", "Content-Range: bytes 10-71/72", Length(62)}) + rest},
         kFails},
        {"a range that does not parse",
         0,
         probed,
         {Head(part, {"Content-Range: bytes 0-x/72", Length(72)}) + object},
         kFails},
        {"the length given twice alike", 0, probed, {Head(ok, {Length(72), "content-length: 72"}) + object}, kSucceeds},
        {"the length given twice apart", 0, probed, {Head(ok, {Length(80), Length(72)}) + object}, kFails},
        {"the length as a list of one number", 0, probed, {Head(ok, {"Content-Length: 72, 72"}) + object}, kSucceeds},
        {"the length as a list of two numbers", 0, probed, {Head(ok, {"Content-Length: 72, 80"}) + object}, kFails},
        {"header names in capitals",
         0,
         probed,
         {Head(ok, {"CONTENT-LENGTH: " + QByteArray::number(coded.size()), "CONTENT-ENCODING: GZIP"}) + coded},
         kSucceeds},
        {"a folded header that says nothing of the body",
         0,
         probed,
         {Head(ok, {"X-Note: one", " two", Length(72)}) + object},
         kSucceeds},
        {"a coding folded onto the next line",
         0,
         probed,
         {Head(ok, {"Content-Encoding:", " gzip", Length(coded.size())}) + coded},
         kSucceeds},
        {"a length with a folded second number", 0, probed, {Head(ok, {Length(72), " 80"}) + object}, kFails},
        {"a fold before any header", 0, probed, {Head(ok, {" folded", Length(72)}) + object}, kFails},
        // libcurl frames the body by each line as it came, not by the field as folded.
        {"a transfer coding folded onto the next line",
         0,
         probed,
         {Head(ok, {"Transfer-Encoding:", " chunked"}) + Chunked(object, 30)},
         kFails},
        {"a length folded onto the next line", 0, probed, {Head(ok, {"Content-Length:", " 72"}) + object}, kFails},
        {"416 with the complete length",
         10,
         probed,
         {Head("HTTP/1.1 416 Range Not Satisfiable", {"Content-Range: bytes */72", Length(0)})},
         kFails},
        {"a whole file naming a range",
         10,
         probed,
         {Head(ok, {"Content-Range: bytes 10-71/72", Length(62)}) + rest},
         kFails},
        {"a whole file naming its whole range",
         10,
         probed,
         {Head(ok, {"Content-Range: bytes 0-71/72", Length(72)}) + object},
         kSucceeds},
        {"a resume answered with the whole file", 10, probed, {Head(ok, {Length(72)}) + object}, kSucceeds},
        {"a resume answered with the whole file cut short",
         10,
         probed,
         {Head(ok, {Length(72)}) + object.left(5)},
         kFails,
         true},
        {"a part that names no range to a fresh download", 0, probed, {Head(part, {Length(72)}) + object}, kSucceeds},
        {"the largest length", 0, probed, {Head(ok, {"Content-Length: 9223372036854775807"}) + object}, kFails, true},
        {"a length past the largest", 0, probed, {Head(ok, {"Content-Length: 9223372036854775808"}) + object}, kFails},
        {"a negative length", 0, probed, {Head(ok, {"Content-Length: -72"}) + object}, kFails},
        {"a length with junk after it", 0, probed, {Head(ok, {"Content-Length: 72abc"}) + object}, kFails},
        {"a length with a sign", 0, probed, {Head(ok, {"Content-Length: +72"}) + object}, kFails},
        {"a range past the largest end",
         0,
         probed,
         {Head(part, {"Content-Range: bytes 0-9223372036854775808/*", Length(72)}) + object},
         kFails},
        {"a negative range", 10, probed, {Head(part, {"Content-Range: bytes -10-71/72", Length(62)}) + rest}, kFails},
        {"a body that ends early", 0, probed, {Head(ok, {Length(72)}) + object.left(40)}, kFails, true},
        {"a part that ends early",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-71/72", Length(62)}) + rest.left(30)},
         kFails,
         true},
        {"a status of four digits", 0, probed, {Head("HTTP/1.1 2000 OK", {Length(72)}) + object}, kFails},
        {"a status of two digits", 0, probed, {Head("HTTP/1.1 20 OK", {Length(72)}) + object}, kFails},
        {"a head cut short", 0, probed, {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"}, kFails},

        // Every length that the head and the probe declare holds the body.
        {"a whole file whose length is shorter than its range",
         0,
         probed,
         {Head(ok, {"Content-Range: bytes 0-71/72", Length(40)}) + object.left(40)},
         kFails},
        {"a part whose length is shorter than its range",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-71/72", Length(40)}) + rest.left(40)},
         kFails},
        {"three lengths, the last apart", 0, probed, {Head(ok, {Length(72), Length(72), Length(40)}) + object}, kFails},
        {"a chunked body shorter than the length beside it",
         0,
         probed,
         {Head(ok, {Length(72), "Transfer-Encoding: chunked"}) + Chunked(object.left(40), 30)},
         kFails},
        {"a chunked body of the length beside it",
         0,
         probed,
         {Head(ok, {Length(72), "Transfer-Encoding: chunked"}) + Chunked(object, 30)},
         kSucceeds},
        {"a chunked body longer than the probed size",
         0,
         probed,
         {Head(ok, {"Transfer-Encoding: chunked"}) + Chunked(longer, 30)},
         kSucceeds,
         kWhole,
         -1,
         &longer},
        {"a chunked body shorter than the probed size",
         0,
         probed,
         {Head(ok, {"Transfer-Encoding: chunked"}) + Chunked(shorter, 30)},
         kSucceeds,
         kWhole,
         -1,
         &shorter},
        {"a body framed by the close that stops short of the probed size",
         0,
         probed,
         {Head(ok, {}) + object.left(40)},
         kFails,
         kCut},
        {"a resume answered with a whole file framed by the close that stops short",
         10,
         probed,
         {Head(ok, {}) + object.left(40)},
         kFails,
         kCut},
        // The close cannot show that a body ended early, only that it reached the length the probe measured.
        {"a body framed by the close that runs past the probed size",
         0,
         probed,
         {Head(ok, {}) + longer},
         kSucceeds,
         kWhole,
         -1,
         &longer},
        {"a whole file longer than the probed size",
         0,
         probed,
         {Head(ok, {Length(75)}) + longer},
         kSucceeds,
         kWhole,
         -1,
         &longer},
        {"a whole file shorter than the probed size, framed by its length",
         0,
         probed,
         {Head(ok, {Length(40)}) + shorter},
         kSucceeds,
         kWhole,
         -1,
         &shorter},
        {"a resume answered with a whole file no longer than what is held",
         40,
         probed,
         {Head(ok, {Length(40)}) + shorter},
         kFails},
        // A part that runs past the range asked for.
        {"a part of another complete length than the probed size",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-79/80", Length(70)}) + rest + "xxxxxxxx"},
         kFails},
        {"a resume answered with part of a gzip body",
         10,
         probed,
         {Head(part, {"Content-Range: bytes 10-" + QByteArray::number(coded.size() - 1) + '/' +
                          QByteArray::number(coded.size()),
                      "Content-Encoding: gzip"}) +
          coded.mid(10)},
         kFails},
        {"a gzip body of no bytes", 0, probed, {Head(ok, {Length(0), "Content-Encoding: gzip"})}, kFails},
        {"a gzip body that fails its check",
         0,
         probed,
         {Head(ok, {Length(badCheck.size()), "Content-Encoding: gzip"}) + badCheck},
         kFails},
        {"a resume answered with a gzip body that fails its check",
         10,
         probed,
         {Head(ok, {Length(badCheck.size()), "Content-Encoding: gzip"}) + badCheck},
         kFails},

        // The server's file changed since the bytes held were fetched: success leaves the object sent.
        {"a complete file answered with the changed whole file",
         72,
         probed,
         {Head(ok, {Length(72)}) + object},
         kSucceeds,
         kWhole,
         5},
        {"a complete file answered with the changed whole file naming its range",
         72,
         probed,
         {Head(ok, {"Content-Range: bytes 0-71/72", Length(72)}) + object},
         kSucceeds,
         kWhole,
         5},
        {"a complete file answered with the changed whole file gzip-coded",
         72,
         probed,
         {Head(ok, {Length(coded.size()), "Content-Encoding: gzip"}) + coded},
         kSucceeds,
         kWhole,
         5},
        {"a resume answered with the changed whole file",
         30,
         probed,
         {Head(ok, {Length(72)}) + object},
         kSucceeds,
         kWhole,
         5},
        {"a resume answered with the changed whole file cut short",
         30,
         probed,
         {Head(ok, {Length(72)}) + object.left(50)},
         kFails,
         kCut,
         5},
        {"a resume answered with the changed whole file gzip-coded, failing its check at the end",
         30,
         probed,
         {Head(ok, {Length(badCheck.size()), "Content-Encoding: gzip"}) + badCheck},
         kFails,
         kWhole,
         5},

        // A refused range says the object's length, which must be what is held and what the probe measured.
        {"416 to a complete file without the complete length", 72, probed, {Head(refused, {Length(0)})}, kSucceeds},
        {"416 to a complete file naming another length",
         72,
         probed,
         {Head(refused, {"Content-Range: bytes */80", Length(0)})},
         kFails},
        {"416 naming the bytes held where the probe measured more",
         10,
         probed,
         {Head(refused, {"Content-Range: bytes */10", Length(0)})},
         kFails},
        {"416 naming a range", 72, probed, {Head(refused, {"Content-Range: bytes 0-71/72", Length(0)})}, kFails},
        {"416 to a complete file whose probe measured no size",
         72,
         chunkedProbe,
         {Head(refused, {"Content-Range: bytes */72", Length(0)})},
         kSucceeds},
        {"416 without the complete length to a file whose probe measured no size",
         72,
         chunkedProbe,
         {Head(refused, {Length(0)})},
         kFails},
        {"416 naming another length to a file whose probe measured no size",
         72,
         chunkedProbe,
         {Head(refused, {"Content-Range: bytes */80", Length(0)})},
         kFails},
        {"416 to a resume whose probe measured no size",
         10,
         chunkedProbe,
         {Head(refused, {"Content-Range: bytes */72", Length(0)})},
         kFails},
        {"416 to a complete file whose page is cut short",
         72,
         probed,
         {Head(refused, {"Content-Range: bytes */72", Length(50)}) + "short"},
         kFails},

        // An object of no bytes.
        {"an empty object refusing the range 0-",
         0,
         emptyProbe,
         {Head(refused, {"Content-Range: bytes */0", Length(0)})},
         kSucceeds,
         kWhole,
         -1,
         &empty},
        // Only the server's own refusal can say that nothing is the object: a probe may be told 0 by a server that says
        // nothing of HEAD. The object asked for whole is refused again.
        {"an empty object refusing the range without its length",
         0,
         emptyProbe,
         {Head(refused, {Length(0)})},
         kFails,
         kWhole,
         -1,
         &empty},
        {"an empty object refusing the range, its probe measuring no size",
         0,
         chunkedProbe,
         {Head(refused, {"Content-Range: bytes */0", Length(0)})},
         kSucceeds,
         kWhole,
         -1,
         &empty},
        {"an empty object sent", 0, emptyProbe, {Head(ok, {Length(0)})}, kSucceeds, kWhole, -1, &empty},
        {"an empty object gzip-coded",
         0,
         emptyProbe,
         {Head(ok, {Length(Gzip({}).size()), "Content-Encoding: gzip"}) + Gzip({})},
         kSucceeds,
         kWhole,
         -1,
         &empty},
        {"an empty object as a gzip body of no bytes",
         0,
         emptyProbe,
         {Head(ok, {Length(0), "Content-Encoding: gzip"})},
         kSucceeds,
         kWhole,
         -1,
         &empty},
        {"an object measured empty whose reply brings bytes",
         0,
         emptyProbe,
         {Head(ok, {Length(3)}) + bytesOfAnEmptyObject},
         kSucceeds,
         kWhole,
         -1,
         &bytesOfAnEmptyObject},
    };
    HttpTestServer server;
    for (const auto& test : cases) {
        const QByteArray& theObject = test.object ? *test.object : object;
        const QByteArray held =
            test.changedAt >= 0 ? Changed(theObject.left(test.held), test.changedAt) : theObject.left(test.held);
        ExpectTheObjectOrWhatWasHeld(test.probe, test.replies, held, test.cut, test.succeeds, test.name, theObject,
                                     &server);
    }

    CFerrowHttp transfer;
    // A whole file answered to a resume keeps what is held up to where it differs from the file sent, then takes the
    // rest of that file.
    server.Serve("/whole", InTurn({probed, Head(ok, {Length(72)}) + object}));
    const std::wstring file = WidePath(TempPath("changed.bin"));
    for (const QByteArray& held : {QByteArray("0123456789"), object.left(5) + "zzzzz", object.left(30)}) {
        WriteFile(TempPath("changed.bin"), held);
        EXPECT_EQ(transfer.fw_get(server.Url("/whole").toUtf8().constData(), file.c_str(), false), CURLE_OK);
        EXPECT_TRUE(ReadFile(TempPath("changed.bin")) == object) << held.constData();
    }

    // The text form reads the same heads.
    const struct
    {
        QByteArray reply;
        bool succeeds;
    } texts[] = {
        {Head("http/1.1 200 OK", {Length(coded.size()), "Content-Encoding: gzip"}) + coded, true},
        {Head("http/1.1 404 Not Found", {Length(72)}) + object, false},
        {Head("HTTP/1.1 100 Continue", {"Content-Encoding: gzip"}) + Head(ok, {Length(72)}) + object, true},
        {Head(ok, {Length(72), "Content-Length: 80"}) + object, false},
        {Head(ok, {"Transfer-Encoding:", " chunked"}) + Chunked(object, 30), false},
    };
    for (const auto& test : texts) {
        server.Serve("/text", Raw(test.reply));
        std::string reply;
        EXPECT_EQ(transfer.fw_get(server.Url("/text").toUtf8().constData(), reply, false), test.succeeds ? 1 : 0)
            << test.reply.left(40).constData();
        EXPECT_TRUE(QByteArray::fromStdString(reply) == (test.succeeds ? object : QByteArray()))
            << test.reply.left(40).constData() << ": " << reply.size();
    }
}

namespace {

/// One reply head drawn at random around the object: mostly what a server of the object would send, with the
/// spellings, duplicates, folds, ranges and lengths at the limits that a peer may send around it, lengths that
/// disagree with the body, files changed since the bytes held were fetched, and empty objects.
struct DrawnReply
{
    QByteArray object;
    QByteArray held;
    QByteArray probe;
    QByteArray reply;
    /// The reply may end before the body it declares, so what came of it may stay.
    bool cut = false;
    /// The replies to the requests that follow it, as a refusal's: the object asked for from its start.
    QList<QByteArray> then;
};

/// A reply for an object of no bytes; nothing is held of it.
DrawnReply DrawEmptyReply(std::mt19937& random)
{
    const auto pick = [&random](const auto& choices) { return choices[random() % std::size(choices)]; };
    DrawnReply drawn;
    const bool measured = random() % 3 != 0;
    drawn.probe =
        measured ? ClosingHead("200 OK", {Length(0)})
                 : ClosingHead("200 OK",
                               {pick(std::array<QByteArray, 2>{"Transfer-Encoding: chunked", "X-Note: no length"})});
    const QByteArray refused = "HTTP/1.1 416 Range Not Satisfiable";
    const QByteArray ok = "HTTP/1.1 200 OK";
    const QByteArray gzipped = Gzip({});
    QList<QByteArray> replies = {
        Head(refused, {"Content-Range: bytes */0", Length(0)}),
        Head(refused, {Length(0)}),
        Head(refused, {"Content-Range: bytes */3", Length(0)}),
        Head(ok, {Length(0)}),
        Head(ok, {Length(gzipped.size()), "Content-Encoding: gzip"}) + gzipped,
        Head(ok, {Length(0), "Content-Encoding: gzip"}),
        Head(ok, {"Transfer-Encoding: chunked"}) + "0\r\n\r\n",
        Head(ok, {"Connection: close"}),
        Head("HTTP/1.1 404 Not Found", {Length(5)}) + "gone!",
    };
    // Bytes where the probe measured none: a reply that frames them, or runs past what the probe measured, is the
    // object as it is now.
    if (measured)
        replies << Head(ok, {Length(3)}) + "xyz" << Head(ok, {"Connection: close"}) + "xyz";
    drawn.reply = replies[int(random() % replies.size())];
    if (drawn.reply.endsWith("xyz"))
        drawn.object = "xyz";
    return drawn;
}

DrawnReply DrawReply(std::mt19937& random)
{
    const auto pick = [&random](const auto& choices) { return choices[random() % std::size(choices)]; };
    const auto chance = [&random](int in) { return random() % in == 0; };
    if (chance(10))
        return DrawEmptyReply(random);
    const QByteArray& object = TheObject();
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    DrawnReply drawn;
    drawn.object = object;
    // 75: a file longer than the object, which it holds at its start.
    const int held = pick(std::array{0, 10, 71, 72, 75});
    // The server's file may have changed since the bytes held were fetched: only a whole file sent can show it.
    const bool changed = held > 0 && held <= 72 && chance(4);
    drawn.held = changed ? Changed(object.left(held), int(random() % held)) : object.left(held);
    if (held > 72)
        drawn.held = object + "xyz";
    const int probeForm = int(random() % 9);
    // A probe of the coded representation measures nothing of the plain object.
    const bool measured = probeForm > 1 && probeForm < 8;
    const QByteArray coded = Gzip(object);
    drawn.probe =
        ClosingHead("200 OK", measured         ? QList<QByteArray>{Length(72)}
                              : probeForm == 0 ? QList<QByteArray>{}
                              : probeForm == 1 ? QList<QByteArray>{"Transfer-Encoding: chunked"}
                                               : QList<QByteArray>{Length(coded.size()), "Content-Encoding: gzip"});

    const QByteArray protocol = pick(std::array<QByteArray, 4>{"HTTP/1.1", "http/1.1", "HTTP/1.0", "Http/1.1"});
    // A refusal of anything to a file that the probe found complete adds nothing to it and passes.
    const int status = changed ? pick(std::array{200, 200, 203, held < 72 ? 404 : 200})
                               : pick(std::array{206, 206, 206, 200, 200, 203, 416, 404});
    QList<QByteArray> lines;
    QByteArray body;
    bool framed = true;
    // Bytes sent past the object would be more of it where a part's range runs past its end.
    bool endsWithTheObject = true;
    // A length other than the body's own is declared besides any that the body is framed by.
    bool declaredElsewhere = measured;
    if (status == 206) {
        const qint64 first = pick(std::array<qint64, 3>{held, held, held == 0 ? 1 : 0});
        const QByteArray complete = pick(std::array<QByteArray, 3>{"72", "*", "73"});
        qint64 last = pick(std::array<qint64, 4>{71, 71, 41, kLargest});
        // Without a probed size the client cannot tell where a part of unknown complete length should end.
        if (!measured && complete == "*" && last == 41)
            last = 71;
        const QByteArray range =
            "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + complete;
        lines << (chance(8) ? "Content-Range: bytes " + QByteArray::number(first) + "-x/72" : range);
        if (chance(6))
            lines << (chance(2) ? range : "Content-Range: bytes 0-71/72");
        body = object.mid(int(first), int(std::min<qint64>(last, 71) - first + 1));
        endsWithTheObject = last <= 71;
        drawn.cut = last == kLargest;
        declaredElsewhere = true;
    } else if (status == 416) {
        // A 416 naming the length held would make a shorter object of it, unless the probe measured the object.
        lines << pick(std::array<QByteArray, 4>{"Content-Range: bytes */72", "Content-Range: bytes */72",
                                                "Content-Range: bytes */80",
                                                measured ? "Content-Range: bytes */10" : ""});
        if (lines.last().isEmpty())
            lines.removeLast();
        const QByteArray ok = "HTTP/1.1 200 OK";
        // With nothing measured, a longer file is all that anyone can tell of the object; a whole file that ends short
        // of its length is none of it.
        drawn.then = {pick(std::array<QByteArray, 6>{
            Head(ok, {Length(72)}) + object, Head(ok, {Length(coded.size()), "Content-Encoding: gzip"}) + coded,
            measured ? Head(ok, {Length(80)}) + object : Head(ok, {Length(72)}) + object,
            Head(ok, {"Connection: close"}) + object, Head(ok, {Length(72)}) + object.left(40),
            Head("HTTP/1.1 404 Not Found", {Length(5)}) + "gone!"})};
        // Of the object, cut short: what came of it after bytes held of it may stay. So it may where the connection's
        // end frames it, short of a length that the refusal named.
        drawn.cut = (drawn.then.first().endsWith(object.left(40)) && !drawn.then.first().endsWith(object)) ||
                    drawn.then.first().contains("Connection: close") ||
                    drawn.then.first().startsWith(Head(ok, {Length(80)}));
    } else if (status == 404) {
        body = "<html>not here</html>";
    } else {
        body = object;
        if (chance(4)) {
            body = Gzip(object);
            lines << "Content-Encoding: gzip";
            if (chance(4))
                body = WithBadCheck(body);
        }
        if (chance(8)) {
            lines << "Content-Range: bytes 0-71/72";
            declaredElsewhere = true;
        }
    }

    const QByteArray length = QByteArray::number(body.size());
    bool chunked = false;
    bool declaredLonger = false;
    switch (random() % 13) {
    case 0:
        // Framed by the connection's end.
        framed = false;
        break;
    case 1:
        lines << Length(body.size() + 3);
        declaredLonger = true;
        break;
    case 2:
        lines << Length(body.size()) << Length(body.size());
        break;
    case 3:
        lines << "Content-Length: " + length + ", " + length;
        break;
    case 4:
        lines << Length(body.size() + 1) << Length(body.size());
        break;
    case 5:
        lines << "Content-Length: " + length + "x";
        break;
    case 6:
        lines << Length(kLargest);
        drawn.cut = true;
        break;
    case 7:
        // A fold of a field that frames the body, which libcurl reads from its first line alone.
        lines << (chance(2) ? "Content-Length:\r\n " + length : "Transfer-Encoding:\r\n chunked");
        chunked = lines.last().startsWith("Transfer");
        break;
    case 8:
        lines << "Transfer-Encoding: chunked";
        chunked = true;
        break;
    case 9:
        // A length beside the chunks, which frame the body: it must agree all the same.
        lines << "Transfer-Encoding: chunked"
              << Length(body.size() + pick(std::array{0, 0, -5, 3}) * (body.size() > 5 ? 1 : 0));
        chunked = true;
        break;
    case 10:
        // Shorter than the body, which ends at it: only another length declared tells. Where the probe's alone is
        // another, the body as its length frames it is the object as it is now.
        if (declaredElsewhere && body.size() > 5) {
            lines << Length(body.size() - 5);
            if ((status == 200 || status == 203) && !lines.contains("Content-Encoding: gzip") &&
                !lines.contains("Content-Range: bytes 0-71/72"))
                drawn.object = body.left(body.size() - 5);
        } else
            lines << Length(body.size());
        break;
    default:
        lines << Length(body.size());
        break;
    }
    if (chunked) {
        body = Chunked(body, 30);
    } else if (status == 206 && endsWithTheObject && chance(3)) {
        // Framed by a length that runs past the range, or by the connection's end.
        body += "xyz";
    } else if (!framed && declaredElsewhere && status != 206 && chance(4)) {
        // Runs past the probed size: the object as it is now, where nothing else declares a length.
        body += "xyz";
        if (status != 416 && status != 404 && !lines.contains("Content-Encoding: gzip") &&
            !lines.contains("Content-Range: bytes 0-71/72"))
            drawn.object = object + "xyz";
    } else if ((framed || declaredElsewhere) && body.size() > 5 && chance(5)) {
        // Ends early; framed by the connection's end, only another length declared tells.
        body.chop(5);
        drawn.cut = true;
    }
    drawn.cut = drawn.cut || (declaredLonger && !body.endsWith("xyz"));
    if (chance(6))
        lines.insert(int(random() % (lines.size() + 1)), "X-Note: one\r\n two");
    for (QByteArray& line : lines)
        if (chance(3))
            line = chance(2) ? line.toUpper() : line.toLower();
    lines << "Connection: close";

    if (chance(5))
        drawn.reply = Head("HTTP/1.1 100 Continue", {Length(5), "Content-Encoding: gzip"});
    drawn.reply += Head(protocol + ' ' + QByteArray::number(status) + " Status", lines) + body;
    return drawn;
}

} // namespace

TEST(HttpClient, RandomReplyHeadsPassOnlyWithTheObjectItself)
{
    constexpr int kCases = 400;
    const QByteArray fixed = qgetenv("AMBREL_HTTP_SEED");
    const unsigned seed = fixed.isEmpty() ? std::random_device()() : fixed.toUInt();
    SCOPED_TRACE("AMBREL_HTTP_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    HttpTestServer server;
    for (int i = 0; i < kCases; ++i) {
        const DrawnReply drawn = DrawReply(random);
        const std::string label = "case " + std::to_string(i) + ", " + std::to_string(drawn.held.size()) +
                                  " bytes held" + (drawn.object.startsWith(drawn.held) ? "" : ", changed") + ", " +
                                  drawn.reply.left(drawn.reply.indexOf("\r\n\r\n")).toStdString() +
                                  (drawn.then.isEmpty() ? "" : ", then " + drawn.then.first().left(40).toStdString());
        ExpectTheObjectOrWhatWasHeld(drawn.probe, QList<QByteArray>{drawn.reply} + drawn.then, drawn.held, drawn.cut,
                                     std::nullopt, label, drawn.object, &server);
    }
}

// A file that the old writer left longer than the object can never be resumed: its range starts past the end.
TEST(HttpClient, AFileLongerThanTheObjectIsFetchedWholeAndKeptWhereItMatches)
{
    const QByteArray& object = TheObject();
    HttpTestServer server;
    server.Serve("/file", Served(object, true));
    CFerrowHttp transfer;
    const std::wstring file = WidePath(TempPath("overlong.bin"));
    for (const QByteArray& held : {object + "xyz", object.left(30) + QByteArray(45, 'z'), QByteArray(80, 'z')}) {
        WriteFile(TempPath("overlong.bin"), held);
        EXPECT_EQ(transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), false), CURLE_OK)
            << held.size();
        EXPECT_TRUE(ReadFile(TempPath("overlong.bin")) == object) << ReadFile(TempPath("overlong.bin")).size();
        EXPECT_TRUE(server.Requests().last().Header("Range").isEmpty());
    }

    // Nor can a file held of an object that now has no bytes.
    server.Serve("/empty", Served({}, true));
    WriteFile(TempPath("overlong.bin"), "xyz");
    EXPECT_EQ(transfer.fw_get(server.Url("/empty").toUtf8().constData(), file.c_str(), false), CURLE_OK);
    EXPECT_TRUE(ReadFile(TempPath("overlong.bin")).isEmpty());

    // What a callback holds cannot be taken back.
    CHttp http;
    Collected collected;
    EXPECT_EQ(http.DownloadFile(server.Url("/file"), DonwloadFileParam{Collect, &collected, 75}), HTTP_FAILED);
    EXPECT_TRUE(collected.bytes.isEmpty());
}

// A file already complete asks for an empty range, and the server's answer, whatever its status, leaves the file as it
// is unless it shows the object to be another: then it brings the object whole, or the download fails.
TEST(HttpClient, ACompleteFileStaysWhateverStatusAnswersItUnlessTheReplyShowsAnotherObject)
{
    const QByteArray& object = TheObject();
    const QByteArray probed = ClosingHead("200 OK", {Length(72)});
    const QByteArray part = "HTTP/1.1 206 Partial Content";
    const auto range = [](const char* span) { return QByteArray("Content-Range: bytes ") + span; };
    constexpr int kChanged = 5;
    const struct
    {
        const char* name;
        QByteArray reply;
        /// The file held differs from the object from this byte on; -1 when it is the object.
        int changedAt;
        /// For the file; a callback cannot tell what it holds, so it takes what a file of the object would.
        std::optional<bool> succeeds;
    } cases[] = {
        {"a page of 500", Head("HTTP/1.1 500 Internal Server Error", {Length(5)}) + "oops!", -1, true},
        {"a page of 404", Head("HTTP/1.1 404 Not Found", {Length(5)}) + "gone!", -1, true},
        {"the whole file", Head("HTTP/1.1 200 OK", {Length(72)}) + object, -1, true},
        {"the whole file as a part", Head(part, {range("0-71/72"), Length(72)}) + object, -1, true},
        {"its start as a part", Head(part, {range("0-9/72"), Length(10)}) + object.left(10), -1, true},
        {"its end as a part", Head(part, {range("60-71/72"), Length(12)}) + object.mid(60), -1, true},
        {"a part of unknown complete length", Head(part, {range("20-29/*"), Length(10)}) + object.mid(20, 10), -1,
         true},
        {"the changed whole file as a part", Head(part, {range("0-71/72"), Length(72)}) + object, kChanged, true},
        {"a part that shows the file changed", Head(part, {range("0-9/72"), Length(10)}) + object.left(10), kChanged,
         std::nullopt},
        {"a part of an object of another length", Head(part, {range("0-9/80"), Length(10)}) + object.left(10), -1,
         false},
        {"a part longer than its range", Head(part, {range("0-9/72"), Length(12)}) + object.left(12), -1, false},
        {"a part cut short", Head(part, {range("0-9/72"), Length(10)}) + object.left(4), -1, false},
    };
    HttpTestServer server;
    for (const auto& test : cases) {
        const QByteArray held = test.changedAt >= 0 ? Changed(object, test.changedAt) : object;
        ExpectTheObjectOrWhatWasHeld(probed, {test.reply}, held, false, test.succeeds, test.name, object, &server);
    }
}

// A server that compresses its replies ranges the body that it sends, or, as a widely used default has it, ranges the
// plain bytes and compresses only whole replies: the probe measures the compressed size, which is no length of what
// such a range counts. Either way the object comes whole, and the percent reads 100.
TEST(HttpClient, ADownloadFromAServerThatRangesItsCodedBodyOrItsPlainBytesIsTheObject)
{
    // Bytes that gzip makes longer, so that a range of the plain size asked of the coded body ends inside it.
    QByteArray noise;
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i)
        noise.append(char(random()));
    for (const bool plainRanges : {false, true}) {
        for (const QByteArray& text : {TheObject(), Prose(100000), noise, QByteArray()}) {
            for (const int held : {0, 10, int(text.size()) / 2, int(text.size())}) {
                if (held > text.size())
                    continue;
                const Downloaded got = DownloadBothWays(
                    [&] {
                        HttpReply reply = Served(text, true);
                        reply.gzipBody = Gzip(text);
                        reply.plainRanges = plainRanges;
                        return reply;
                    },
                    text.left(held));
                const std::string label = std::string(plainRanges ? "plain ranges, " : "coded ranges, ") +
                                          std::to_string(text.size()) + " bytes, " + std::to_string(held) + " held";
                EXPECT_EQ(got.code, CURLE_OK) << label;
                EXPECT_TRUE(got.file == text) << label << ": " << got.file.size();
                if (!text.isEmpty()) {
                    EXPECT_EQ(got.percent, 100) << label;
                }
                EXPECT_EQ(got.result, HTTP_SUCCESS) << label;
                EXPECT_TRUE(got.delivered == text.mid(held)) << label << ": " << got.delivered.size();
            }
        }
    }
}

// A reply refused, or found not to be the object, leaves the file as held, with `header` set too, however far it came.
// So does a good reply cut short before its first body byte: nothing of the object came to keep.
TEST(HttpClient, ARefusedReplyCutShortLeavesNoHeadInTheFile)
{
    const QByteArray& object = TheObject();
    const QByteArray probed = ClosingHead("200 OK", {Length(72)});
    HttpTestServer server;
    CFerrowHttp transfer;
    const QString path = TempPath("refused.bin");
    const std::wstring file = WidePath(path);
    for (const QByteArray& reply :
         {Head("HTTP/1.1 404 Not Found", {Length(72)}) + object.left(10), Head("HTTP/1.1 404 Not Found", {Length(72)}),
          Head("HTTP/1.1 200 OK", {"Content-Range: bytes 0-71/72", Length(40)}) + object.left(40),
          Head("HTTP/1.1 200 OK", {Length(3)}) + "abc", Head("HTTP/1.1 200 OK", {Length(72)}),
          ClosingHead("200 OK", {})}) {
        WriteFile(path, "held");
        server.Serve("/file", InTurn({probed, reply}));
        EXPECT_NE(transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), true), CURLE_OK);
        EXPECT_EQ(ReadFile(path), "held") << reply.left(30).constData();
    }
}

namespace {

/// A peer that answers the probe with `probe`, then sends `first` of the transfer's reply and the rest only once `go`
/// is set.
HttpReply Paused(const QByteArray& probe, const QByteArray& first, const QByteArray& rest,
                 std::shared_ptr<std::atomic<bool>> go)
{
    HttpReply reply;
    const auto served = std::make_shared<std::atomic<int>>(0);
    reply.script = [=](const auto& send) {
        if ((*served)++ == 0) {
            send(probe);
            return;
        }
        if (!send(first))
            return;
        for (int waited = 0; !*go && waited < 30000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        send(rest);
    };
    return reply;
}

} // namespace

// A cancel mid-way keeps what the download had written after the bytes held; a file that changed on the server, which
// goes beside the one held, is left as held.
TEST(HttpClient, ADownloadCancelledMidWayKeepsWhatItWroteOfTheObject)
{
    const QByteArray& object = TheObject();
    const QByteArray probed = ClosingHead("200 OK", {Length(72)});
    const struct
    {
        QByteArray held;
        QByteArray first;
        QByteArray rest;
        /// The bytes of the object that have come when the download is cancelled.
        int come;
        QByteArray kept;
    } cases[] = {
        {{}, Head("HTTP/1.1 200 OK", {Length(72)}) + object.left(30), object.mid(30), 30, object.left(30)},
        {object.left(10),
         Head("HTTP/1.1 206 Partial Content", {"Content-Range: bytes 10-71/72", Length(62)}) + object.mid(10, 30),
         object.mid(40), 40, object.left(40)},
        {object.left(10), Head("HTTP/1.1 200 OK", {Length(72)}) + object.left(40), object.mid(40), 40, object.left(40)},
        {Changed(object.left(30), 5), Head("HTTP/1.1 200 OK", {Length(72)}) + object.left(40), object.mid(40), 40,
         Changed(object.left(30), 5)},
    };
    for (const auto& test : cases) {
        HttpTestServer server;
        const auto go = std::make_shared<std::atomic<bool>>(false);
        server.Serve("/file", Paused(probed, test.first, test.rest, go));
        const QString path = TempPath("cancelled.bin");
        WriteFile(path, test.held);
        const std::wstring file = WidePath(path);
        CFerrowHttp transfer;
        CURLcode code = CURLE_OK;
        std::thread downloader(
            [&] { code = transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), false); });
        // The first bytes have been written.
        const int written = test.come * 100 / 72;
        for (int waited = 0; transfer.GetCurrentProcess() < written && waited < 30000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        transfer.CancelDownload();
        *go = true;
        downloader.join();
        EXPECT_EQ(code, CURLE_WRITE_ERROR) << test.held.size();
        EXPECT_TRUE(ReadFile(path) == test.kept) << test.held.size() << ": " << ReadFile(path).size();
    }
}

// A server that closes the connection at any byte of its reply, its head too: success only with the whole object,
// and otherwise the file as held or, once the reply proved to be the object's from there, what came of it.
TEST(HttpClient, AServerThatClosesEarlyAtAnyByteLeavesTheObjectOrWhatWasHeld)
{
    const QByteArray& object = TheObject();
    const QByteArray coded = Gzip(object);
    const QByteArray probed = ClosingHead("200 OK", {Length(72)});
    const QByteArray ok = "HTTP/1.1 200 OK";
    const struct
    {
        QByteArray held;
        QByteArray reply;
    } cases[] = {
        {object.left(10),
         Head("HTTP/1.1 206 Partial Content", {"Content-Range: bytes 10-71/72", Length(62)}) + object.mid(10)},
        {object.left(10), Head(ok, {Length(72)}) + object},
        {Changed(object.left(30), 5), Head(ok, {Length(72)}) + object},
        {{}, Head(ok, {"Transfer-Encoding: chunked"}) + Chunked(object, 30)},
        {object.left(10), Head(ok, {Length(coded.size()), "Content-Encoding: gzip"}) + coded},
        {{}, Head(ok, {}) + object},
    };
    HttpTestServer server;
    for (const auto& test : cases) {
        for (int end = 0; end <= test.reply.size(); ++end) {
            const bool whole = end == test.reply.size();
            ExpectTheObjectOrWhatWasHeld(
                probed, {test.reply.left(end)}, test.held, true, whole ? std::optional<bool>(true) : std::nullopt,
                std::to_string(end) + " bytes of " + test.reply.left(30).toStdString(), object, &server);
        }
    }
}

// A file that changed on the server goes beside the one held and replaces it only once it has come whole and sound.
TEST(HttpClient, AChangedFileReplacesTheOneHeldOnlyOnceItHasComeWhole)
{
    const QByteArray text = Prose(100000);
    const QByteArray coded = Gzip(text);
    const QByteArray badCheck = WithBadCheck(coded);
    const QByteArray held = Changed(text.left(30000), 5);
    const QByteArray probed = ClosingHead("200 OK", {Length(text.size())});
    const QByteArray ok = "HTTP/1.1 200 OK";
    const QByteArray gzip = "Content-Encoding: gzip";
    const QByteArray longer = text + "12345";
    const struct
    {
        const char* name;
        QByteArray reply;
        bool succeeds;
        const QByteArray* object = nullptr;
    } cases[] = {
        {"gzip-coded", Head(ok, {Length(coded.size()), gzip}) + coded, true},
        {"gzip-coded, failing its check at the end", Head(ok, {Length(badCheck.size()), gzip}) + badCheck, false},
        {"gzip-coded, cut short", Head(ok, {Length(coded.size()), gzip}) + coded.left(coded.size() / 2), false},
        {"plain", Head(ok, {Length(text.size())}) + text, true},
        {"plain, cut short", Head(ok, {Length(text.size())}) + text.left(60000), false},
        // The file changed again since the probe measured it.
        {"plain, longer than the probed size", Head(ok, {Length(longer.size())}) + longer, true, &longer},
    };
    HttpTestServer server;
    for (const auto& test : cases)
        ExpectTheObjectOrWhatWasHeld(probed, {test.reply}, held, true, test.succeeds, test.name,
                                     test.object ? *test.object : text, &server);
}

// The size probe measures the representation that the transfer asks for, a coded one too: the percent follows the
// bytes of the body as they come, not the decoded bytes written, which would pass the coded size long before its end.
TEST(HttpClient, TheProgressOfACodedDownloadFollowsTheCodedBytesReceived)
{
    const QByteArray text = Prose(823605);
    const QByteArray coded = Gzip(text);
    const QByteArray gzip = "Content-Encoding: gzip";
    const QByteArray probed = ClosingHead("200 OK", {Length(coded.size()), gzip});
    const QByteArray head = Head("HTTP/1.1 200 OK", {Length(coded.size()), gzip});
    const int quarter = coded.size() / 4;
    // Held decoded bytes count for nothing against the coded size: the coded body comes whole from its start.
    for (const QByteArray& held : {QByteArray(), text.left(1000), text.left(400000)}) {
        HttpTestServer server;
        const auto go = std::make_shared<std::atomic<bool>>(false);
        server.Serve("/file", Paused(probed, head + coded.left(quarter), coded.mid(quarter), go));
        const QString path = TempPath("coded.bin");
        WriteFile(path, held);
        const std::wstring file = WidePath(path);
        CFerrowHttp transfer;
        CURLcode code = CURLE_OK;
        std::thread downloader(
            [&] { code = transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), false); });
        // Most of the quarter of the coded body that comes before the pause has been taken.
        const bool came = WaitUntil([&] { return transfer.GetCurrentProcess() >= 20; });
        const int percent = transfer.GetCurrentProcess();
        *go = true;
        downloader.join();
        EXPECT_TRUE(came) << held.size();
        EXPECT_GE(percent, 15) << held.size();
        EXPECT_LE(percent, 25) << held.size();
        EXPECT_EQ(code, CURLE_OK) << held.size();
        EXPECT_EQ(transfer.GetCurrentProcess(), 100) << held.size();
        EXPECT_TRUE(ReadFile(path) == text) << held.size();
    }
}

namespace {

/// A reply that brings `object` to a request that `selects` takes, and `other` to every other, both served by range,
/// as a server does that chooses what it sends by a cookie, a host, a language or a credential.
std::function<HttpReply(const HttpExchange&)> Selected(const QByteArray& object, const QByteArray& other,
                                                       std::function<bool(const HttpExchange&)> selects)
{
    return [=](const HttpExchange& request) { return Served(selects(request) ? object : other, true); };
}

} // namespace

// The size probe is the transfer's own request: what selects the object selects it for the probe too, or the probe
// measures another reply and the range asked of the object is another's.
TEST(HttpClient, TheSizeProbeCarriesWhatSelectsTheObject)
{
    const QByteArray& object = TheObject();
    const QByteArray login(353, 'L');
    HttpTestServer server;
    server.Serve("/login", [] {
        HttpReply reply = Reply(200, "welcome");
        reply.headers = {"Set-Cookie: session=42; Path=/"};
        return reply;
    }());
    const auto cookie = [](const HttpExchange& request) { return request.Header("Cookie").contains("session=42"); };
    const QString jar = TempPath("jar.txt");
    const struct
    {
        const char* name;
        std::function<bool(const HttpExchange&)> selects;
        std::function<void(CFerrowHttp&)> set;
        QString user;
    } cases[] = {
        {"a cookie set", cookie, [](CFerrowHttp& transfer) { transfer.fw_setCookie("session", "42"); }, {}},
        {"a cookie line", cookie, [](CFerrowHttp& transfer) { transfer.fw_appendHeader("Cookie: session=42"); }, {}},
        {"a host line",
         [](const HttpExchange& request) { return request.Header("Host") == "media.example"; },
         [](CFerrowHttp& transfer) { transfer.fw_appendHeader("Host: media.example"); },
         {}},
        {"a cookie that the server set before",
         cookie,
         [&](CFerrowHttp& transfer) {
             QFile::remove(jar);
             transfer.fw_setCookieFile(jar.toUtf8().constData());
             std::string welcome;
             transfer.fw_get(server.Url("/login").toUtf8().constData(), welcome, false);
         },
         {}},
        {"a cookie of the cookie file",
         cookie,
         [&](CFerrowHttp& transfer) {
             WriteFile(jar, "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\t42\n");
             transfer.fw_setCookieFile(jar.toUtf8().constData());
         },
         {}},
        {"credentials in the address",
         [](const HttpExchange& request) { return request.Header("Authorization") == "Basic dXNlcjpzZWNyZXQ="; },
         [](CFerrowHttp&) {}, "user:secret@"},
    };
    const std::wstring file = WidePath(TempPath("selected.bin"));
    for (const auto& test : cases) {
        server.ServeChosen("/file", Selected(object, login, test.selects));
        const QByteArray url = server.Url("/file").replace("://", "://" + test.user).toUtf8();
        for (const int held : {0, 10, 36, 72}) {
            const std::string label = std::string(test.name) + ", " + std::to_string(held) + " held";
            WriteFile(TempPath("selected.bin"), object.left(held));
            CFerrowHttp transfer;
            test.set(transfer);
            EXPECT_EQ(transfer.fw_get(url.constData(), file.c_str(), false), CURLE_OK) << label;
            EXPECT_TRUE(ReadFile(TempPath("selected.bin")) == object) << label;
            EXPECT_EQ(transfer.GetCurrentProcess(), 100) << label;
        }
    }

    // The client's own lines choose a variant and go past a cache that holds an older copy.
    const struct
    {
        const char* name;
        std::function<bool(const HttpExchange&)> selects;
    } own[] = {
        {"its language", [](const HttpExchange& request) { return request.Header("Accept-Language") == "zh-CN"; }},
        {"past a cache", [](const HttpExchange& request) { return request.Header("Cache-Control") == "no-cache"; }},
    };
    for (const auto& test : own) {
        server.ServeChosen("/file", Selected(object, login, test.selects));
        for (const int held : {0, 36}) {
            CHttp http;
            Collected collected;
            EXPECT_EQ(http.DownloadFile(server.Url("/file"), DonwloadFileParam{Collect, &collected, held}),
                      HTTP_SUCCESS)
                << test.name << ", " << held;
            EXPECT_TRUE(collected.bytes == object.mid(held)) << test.name << ", " << held;
        }
    }
}

// A finished download reads 100 percent, however little its probe measured of it.
TEST(HttpClient, TheProgressOfAFinishedDownloadReadsAHundred)
{
    const QByteArray text = Prose(40000);
    const QList<QByteArray> chunked = {"Transfer-Encoding: chunked"};
    const QList<QByteArray> onTheFly = chunked + QList<QByteArray>{"Content-Encoding: gzip"};
    const struct
    {
        const char* name;
        QByteArray probe;
        QByteArray reply;
    } cases[] = {
        {"compressed on the fly", ClosingHead("200 OK", onTheFly),
         Head("HTTP/1.1 200 OK", onTheFly) + Chunked(Gzip(text))},
        {"chunked", ClosingHead("200 OK", chunked), Head("HTTP/1.1 200 OK", chunked) + Chunked(text)},
        {"closed at its end", ClosingHead("200 OK", {}), ClosingHead("200 OK", {}) + text},
    };
    for (const auto& test : cases) {
        for (const int held : {0, 1000}) {
            const Downloaded got = DownloadBothWays([&] { return InTurn({test.probe, test.reply}); }, text.left(held));
            EXPECT_EQ(got.code, CURLE_OK) << test.name << ", " << held;
            EXPECT_TRUE(got.file == text) << test.name << ", " << held;
            EXPECT_EQ(got.percent, 100) << test.name << ", " << held;
        }
    }
}

// A 416 names the object's length, not its bytes: a file that it does not show complete, held longer than the object
// too, is mended only by the object itself, asked for from its start, where the probe measured that length or none.
// One that names another length than the probe measured shows neither to be the object's.
TEST(HttpClient, AFileHeldLongerThanARefusalNamesIsMendedByTheObjectFromItsStart)
{
    const QByteArray& object = TheObject();
    const QByteArray probed = ClosingHead("200 OK", {Length(72)});
    const QByteArray longer = ClosingHead("200 OK", {Length(100)});
    const QByteArray chunkedProbe = ClosingHead("200 OK", {"Transfer-Encoding: chunked"});
    const QByteArray refused = Head("HTTP/1.1 416 Range Not Satisfiable", {"Content-Range: bytes */72", Length(0)});
    const QByteArray whole = Head("HTTP/1.1 200 OK", {Length(72)}) + object;
    const QByteArray over = object + "zzzzzz";
    const QByteArray other = Changed(object, 5) + "zzzzzz";
    const struct
    {
        const char* name;
        QByteArray probe;
        QByteArray held;
        QList<QByteArray> replies;
        bool succeeds;
        /// The probe's, the transfer's and the object's from its start.
        int requests;
    } cases[] = {
        {"a part of the object, measured at its length", probed, object.left(50), {refused, whole}, true, 3},
        // The refusal's length is the server's latest reading, the probe's an earlier one.
        {"the object and more, measured longer", longer, over, {refused, whole}, true, 3},
        {"the object and more, unmeasured", chunkedProbe, over, {refused, whole}, true, 3},
        {"another file, unmeasured", chunkedProbe, other, {refused, whole}, true, 3},
        {"refused again", probed, object.left(50), {refused}, false, 3},
        {"refused again, unmeasured", chunkedProbe, over, {refused}, false, 3},
        // Measured shorter than what is held, the object is asked for whole at once: a refusal of that mends nothing.
        {"refused when asked for whole", probed, over, {refused}, false, 2},
    };
    HttpTestServer server;
    CFerrowHttp transfer;
    const QString path = TempPath("longer.bin");
    const std::wstring file = WidePath(path);
    for (const auto& test : cases) {
        QList<QByteArray> turns = {test.probe};
        turns += test.replies;
        server.Serve("/file", InTurn(turns));
        server.ClearRequests();
        WriteFile(path, test.held);
        const CURLcode code = transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), false);
        EXPECT_EQ(code == CURLE_OK, test.succeeds) << test.name << ": " << code;
        EXPECT_TRUE(ReadFile(path) == (test.succeeds ? object : test.held))
            << test.name << ": " << ReadFile(path).size();
        const QList<HttpExchange> requests = server.Requests();
        ASSERT_EQ(requests.size(), test.requests) << test.name;
        if (test.requests == 3) {
            EXPECT_TRUE(requests.last().Header("Range").isEmpty())
                << test.name << ": " << requests.last().Header("Range").constData();
        }

        // What a callback holds cannot be taken back: one that holds more than the object fails.
        server.Serve("/file", InTurn(turns));
        CHttp http;
        Collected collected;
        const bool taken = test.succeeds && test.held.size() <= object.size();
        EXPECT_EQ(http.DownloadFile(server.Url("/file"), DonwloadFileParam{Collect, &collected, test.held.size()}),
                  taken ? HTTP_SUCCESS : HTTP_FAILED)
            << test.name;
        EXPECT_TRUE(collected.bytes == (taken ? object.mid(test.held.size()) : QByteArray())) << test.name;
    }
}

// The size probe asks with HEAD, which a server neither makes the object for nor counts as its use: a download is one
// HEAD and one GET, a size alone one HEAD.
TEST(HttpClient, TheSizeProbeAsksWithHeadAndTheDownloadWithGet)
{
    const QByteArray& object = TheObject();
    HttpTestServer server;
    server.Serve("/file", Served(object, true));
    const QByteArray url = server.Url("/file").toUtf8();
    const auto methods = [&server] {
        QList<QByteArray> sent;
        for (const HttpExchange& request : server.Requests())
            sent << request.method;
        return sent;
    };
    for (const int held : {0, 36}) {
        server.ClearRequests();
        WriteFile(TempPath("probed.bin"), object.left(held));
        const std::wstring file = WidePath(TempPath("probed.bin"));
        CFerrowHttp transfer;
        EXPECT_EQ(transfer.fw_get(url.constData(), file.c_str(), false), CURLE_OK) << held;
        EXPECT_EQ(methods(), (QList<QByteArray>{"HEAD", "GET"})) << held;
        EXPECT_TRUE(ReadFile(TempPath("probed.bin")) == object) << held;

        server.ClearRequests();
        Collected collected;
        CHttp http;
        EXPECT_EQ(http.DownloadFile(server.Url("/file"), DonwloadFileParam{Collect, &collected, held}), HTTP_SUCCESS);
        EXPECT_EQ(methods(), (QList<QByteArray>{"HEAD", "GET"})) << held;
    }
    server.ClearRequests();
    CFerrowHttp transfer;
    EXPECT_EQ(transfer.GetDownloadFileSize(url.constData()), object.size());
    EXPECT_EQ(methods(), QList<QByteArray>{"HEAD"});
}

// A cancel ends a download while it passes over an error page's body and while its size probe waits: within a
// bounded time, whatever the server goes on sending or holding back.
TEST(HttpClient, ACancelEndsADownloadWhileItPassesOverAnErrorPageOrItsProbeWaits)
{
    const QByteArray probed = ClosingHead("200 OK", {Length(72)});
    const auto sent = std::make_shared<std::atomic<qint64>>(0);
    // An error page that declares 100 GiB and stops at 1 GiB, so that a cancel that is missed shows in what was sent.
    const HttpReply flood = Flood(ClosingHead("404 Not Found", {Length(100 * 1024 * kMiB)}), 1024 * kMiB, sent);
    HttpReply errorPage;
    const auto served = std::make_shared<std::atomic<int>>(0);
    errorPage.script = [=](const auto& send) {
        if ((*served)++ == 0)
            send(probed);
        else
            flood.script(send);
    };
    HttpReply heldProbe = Reply(200, "late");
    // Longer than the bound below, shorter than the test's time limit, so that a probe that the cancel misses shows.
    heldProbe.stallMs = 20000;
    HttpTestServer server;
    server.Serve("/error", errorPage);
    server.Serve("/held", heldProbe);

    const QString path = TempPath("cancelled-waiting.bin");
    const std::wstring file = WidePath(path);
    for (const char* served : {"/error", "/held"}) {
        server.ClearRequests();
        WriteFile(path, "held");
        CFerrowHttp transfer;
        std::atomic<int> code{-1};
        std::thread downloader(
            [&] { code = transfer.fw_get(server.Url(served).toUtf8().constData(), file.c_str(), false); });
        const bool started = WaitUntil(
            [&] { return std::string(served) == "/error" ? *sent >= 4 * kMiB : !server.Requests().isEmpty(); });
        transfer.CancelDownload();
        const qint64 sentAtCancel = *sent;
        const auto cancelled = std::chrono::steady_clock::now();
        const bool ended = WaitUntil([&] { return code != -1; }, 8000);
        const auto tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled).count();
        downloader.join();
        ASSERT_TRUE(started) << served;
        EXPECT_TRUE(ended) << served << ": the download went on after the cancel";
        EXPECT_EQ(code, CURLE_WRITE_ERROR) << served;
        EXPECT_EQ(ReadFile(path), "held") << served;
        std::cout << served << ": ended " << tookMs << " ms after the cancel, " << (*sent - sentAtCancel) / kMiB
                  << " MiB sent after it\n";
        // What the socket buffers hold is all that may go after it.
        EXPECT_LT(*sent - sentAtCancel, 64 * kMiB) << served;
#ifndef AMBREL_SANITIZED
        EXPECT_LT(tookMs, 3000) << served;
#endif
        // Nothing more is asked for once the probe has been ended.
        if (std::string(served) == "/held") {
            EXPECT_EQ(server.Requests().size(), 1);
        }
    }
}

namespace {

/// Runs `download` as a user who may not write the folder `locked`: as itself with the folder made read-only, or,
/// when the test runs as root, whom no mode stops, in a child that has become nobody. Its result, or -1.
int AsAUserWhoMayNotWrite(const QString& locked, const std::function<int()>& download)
{
    constexpr mode_t kReadOnlyFolder = 0555;
    ::chmod(QFile::encodeName(locked).constData(), kReadOnlyFolder);
    if (::geteuid() != 0)
        return download();
    constexpr uid_t kNobody = 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(dropped ? download() : 255);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

} // namespace

// A file that changed on the server, in a folder where no file can be made beside it, is written in place; a reply
// cut short then leaves what came of the object, and never the bytes found wrong.
TEST(HttpClient, AChangedFileInAFolderThatMayNotBeWrittenIsWrittenInPlace)
{
    const QByteArray text = Prose(100000);
    const QByteArray held = Changed(text.left(30000), 5);
    const QByteArray probed = ClosingHead("200 OK", {Length(text.size())});
    const QByteArray head = Head("HTTP/1.1 200 OK", {Length(text.size())});
    const struct
    {
        const char* name;
        QByteArray reply;
        bool succeeds;
    } cases[] = {
        {"the whole changed file", head + text, true},
        {"the whole changed file, cut short", head + text.left(60000), false},
    };
    // A folder of its own that anyone may enter, as the scratch folder may not be.
    QByteArray root = QFile::encodeName(QDir::tempPath()) + "/ambrel-locked-XXXXXX";
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    ::chmod(root.constData(), 0755);
    const QString locked = QFile::decodeName(root) + "/locked";
    const QString path = locked + "/changed.bin";
    HttpTestServer server;
    for (const auto& test : cases) {
        ::chmod(QFile::encodeName(locked).constData(), 0755);
        WriteFile(path, held);
        ::chmod(QFile::encodeName(path).constData(), 0666);
        server.Serve("/file", InTurn({probed, test.reply}));
        const QByteArray url = server.Url("/file").toUtf8();
        const int code = AsAUserWhoMayNotWrite(locked, [&] {
            CFerrowHttp transfer;
            const std::wstring file = WidePath(path);
            return int(transfer.fw_get(url.constData(), file.c_str(), false));
        });
        const QByteArray got = ReadFile(path);
        EXPECT_EQ(code == CURLE_OK, test.succeeds) << test.name << ": " << code;
        if (test.succeeds)
            EXPECT_TRUE(got == text) << test.name << ": " << got.size();
        else
            EXPECT_TRUE(text.startsWith(got) && got.size() >= 5) << test.name << ": " << got.size();
        EXPECT_EQ(QDir(locked).entryList(QDir::Files), QStringList{"changed.bin"}) << test.name;
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    QDir(QFile::decodeName(root)).removeRecursively();
}

namespace {

/// A handler on Python's own http.server, as such servers are written: it serves a folder with HTTP/1.1 connections
/// kept alive, and answers "/moved/<status>/<name>" with a redirect to "/<name>" whose short page follows the head,
/// framed by nothing (none to HEAD, as the module's own error pages). It prints the port it listens on.
constexpr const char* kPythonServer = R"(
import http.server, os, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def moved(self, head):
        parts = self.path.split("/", 3)
        self.send_response(int(parts[2]))
        self.send_header("Location", "/" + parts[3])
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        if not head:
            self.wfile.write(b"<html><body>Moved</body></html>\n")
    def do_GET(self):
        return self.moved(False) if self.path.startswith("/moved/") else super().do_GET()
    def do_HEAD(self):
        return self.moved(True) if self.path.startswith("/moved/") else super().do_HEAD()
    def log_message(self, *arguments):
        pass
os.chdir(sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

} // namespace

// Python's http.server writes a redirect's page after its head on a connection it keeps: a size probe that left the
// page unread took it for the next reply's status line and sized the object as nothing.
TEST(HttpClient, AnObjectBehindARedirectOfPythonsHttpServerIsSizedAndComesWhole)
{
    const QString folder = TempPath("python-site");
    QDir().mkpath(folder);
    const QByteArray object = Pattern(70000);
    WriteFile(folder + "/object.bin", object);
    QProcess python;
    python.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", kPythonServer, folder});
    ASSERT_TRUE(python.waitForReadyRead(10000)) << python.readAllStandardError().toStdString();
    const int port = python.readLine().trimmed().toInt();
    ASSERT_GT(port, 0);
    for (const int status : {301, 302, 307, 308}) {
        const QByteArray url =
            "http://127.0.0.1:" + QByteArray::number(port) + "/moved/" + QByteArray::number(status) + "/object.bin";
        CFerrowHttp transfer;
        EXPECT_EQ(transfer.GetDownloadFileSize(url.constData()), object.size()) << status;
        for (const int held : {0, 35000}) {
            const QString path = TempPath("moved.bin");
            WriteFile(path, object.left(held));
            const std::wstring file = WidePath(path);
            EXPECT_EQ(transfer.fw_get(url.constData(), file.c_str(), false), CURLE_OK) << status << ", " << held;
            EXPECT_TRUE(ReadFile(path) == object) << status << ", " << held << ": " << ReadFile(path).size();
            EXPECT_EQ(transfer.GetCurrentProcess(), 100) << status << ", " << held;
        }
    }
    python.kill();
    python.waitForFinished();
}

namespace {

/// What a download into a file and one into a callback made of `/file`, whose reply the server chooses by the request,
/// as a server that answers HEAD otherwise than GET does; the transfers give up on a peer silent for `stalledSeconds`.
Downloaded DownloadBothWaysChosen(HttpTestServer& server, const std::function<HttpReply(const HttpExchange&)>& choose,
                                  const QByteArray& held, int stalledSeconds = 30)
{
    constexpr int kConnectMs = 10000;
    constexpr int kLowSpeed = 512;
    Downloaded out;
    server.ServeChosen("/file", choose);
    const QString path = TempPath("chosen.bin");
    WriteFile(path, held);
    const std::wstring file = WidePath(path);
    CFerrowHttp transfer;
    transfer.fw_setTimeOut(kConnectMs, kLowSpeed, stalledSeconds);
    out.code = transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), false);
    out.file = ReadFile(path);
    out.percent = transfer.GetCurrentProcess();

    CHttp http;
    http.setTimeOut(kConnectMs, kLowSpeed, stalledSeconds);
    Collected collected;
    out.result = http.DownloadFile(server.Url("/file"), DonwloadFileParam{Collect, &collected, held.size()});
    out.delivered = collected.bytes;
    return out;
}

} // namespace

// A HEAD only measures: whatever a peer makes of it, a body after its head, a head that never comes, a redirect that
// never ends, another coding or length than the GET's, the GET that follows brings the object as that GET has it.
TEST(HttpClient, AHostileAnswerToTheSizeProbeLeavesTheDownloadTheObjectOfTheGet)
{
    const QByteArray object = Prose(70000);
    const QByteArray coded = Gzip(object);
    // The GET's reply: the object whole, by its length, or gzip-coded by its length.
    const auto plainGet = [&](const QByteArray& body) { return Served(body, true); };
    const auto gzipGet = [&](const QByteArray& body) {
        HttpReply reply = Reply(200, Gzip(body));
        reply.headers = {"Content-Encoding: gzip"};
        return reply;
    };
    const auto raw = [](const QByteArray& bytes) { return Raw(bytes); };
    const auto stalled = [] {
        HttpReply reply = Reply(200);
        reply.script = [](const auto& send) {
            // The status line, then nothing, for longer than the transfer waits for a stalled peer, or until the
            // server stops.
            send("HTTP/1.1 200 OK\r\n");
            for (int waited = 0; waited < 3000 && send({}); waited += 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        return reply;
    };
    const struct
    {
        const char* name;
        std::function<HttpReply()> head;
        std::function<HttpReply(const QByteArray&)> get;
    } cases[] = {
        {"a HEAD answered with a body of another object",
         [&] { return raw(Head("HTTP/1.1 200 OK", {Length(300)}) + Prose(300)); }, plainGet},
        {"a HEAD answered with a body that never ends",
         [] {
             return Flood(Head("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"}), -1,
                          std::make_shared<std::atomic<qint64>>(0), true);
         },
         plainGet},
        {"a HEAD whose head never ends", stalled, plainGet},
        {"a HEAD redirected to itself without end",
         [&] {
             return raw(Head("HTTP/1.1 302 Found", {"Location: /file", Length(5)}) + "moved");
         },
         plainGet},
        {"a HEAD of a gzip-coded body before a plain GET",
         [&] {
             return raw(Head("HTTP/1.1 200 OK", {"Content-Encoding: gzip", Length(coded.size())}));
         },
         plainGet},
        {"a plain HEAD before a gzip-coded GET", [&] { return raw(Head("HTTP/1.1 200 OK", {Length(object.size())})); },
         gzipGet},
    };
    for (const auto& test : cases) {
        // The GET's object as it is at that request: as the HEAD measured it, and made anew longer and shorter.
        for (const QByteArray& made : {object, object + "!", object.left(object.size() - 1)}) {
            for (const int held : {0, 35000}) {
                const QString label = QString("%1, %2 bytes made, %3 held").arg(test.name).arg(made.size()).arg(held);
                HttpTestServer server;
                const auto choose = [&](const HttpExchange& request) {
                    return request.method == "HEAD" ? test.head() : test.get(made);
                };
                const auto began = std::chrono::steady_clock::now();
                const Downloaded got = DownloadBothWaysChosen(server, choose, made.left(held), 1);
                const auto tookMs =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
                        .count();
                EXPECT_EQ(got.code, CURLE_OK) << label.toStdString();
                EXPECT_TRUE(got.file == made) << label.toStdString() << ": " << got.file.size() << " bytes";
                EXPECT_EQ(got.percent, 100) << label.toStdString();
                EXPECT_EQ(got.result, HTTP_SUCCESS) << label.toStdString();
                EXPECT_TRUE(got.delivered == made.mid(held)) << label.toStdString() << ": " << got.delivered.size();
                // Two probes that wait a second each for the silent peer, and the transfers.
                EXPECT_LT(tookMs, 8000) << label.toStdString();
            }
        }
    }
}

// A server that refuses HEAD, as one whose links are signed for GET alone does, leaves the size to the GET: its own
// length, or the complete length of its part, is what the percent counts against while the body comes.
TEST(HttpClient, ThePercentOfADownloadWhoseHeadIsRefusedFollowsTheLengthOfItsGet)
{
    const QByteArray object = Prose(70000);
    constexpr int kHeld = 14000;
    const struct
    {
        const char* name;
        int held;
        QByteArray head;
        int percentAtHalf;
    } cases[] = {
        {"a whole reply by its length", 0, Head("HTTP/1.1 200 OK", {Length(object.size())}), 50},
        {"a part with its complete length", kHeld,
         Head("HTTP/1.1 206 Partial Content",
              {"Content-Range: bytes 14000-69999/70000", Length(object.size() - kHeld)}),
         (kHeld + (object.size() - kHeld) / 2) * 100 / object.size()},
    };
    for (const auto& test : cases) {
        for (const int refusal : {403, 405}) {
            const QByteArray body = object.mid(test.held);
            const auto release = std::make_shared<std::atomic<bool>>(false);
            HttpReply held;
            held.script = [=](const auto& send) {
                if (!send(test.head + body.left(body.size() / 2)))
                    return;
                // The rest once the percent has been read with half the body come.
                for (int waited = 0; !*release && waited < 10000; waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                send(body.mid(body.size() / 2));
            };
            HttpTestServer server;
            server.ServeChosen("/file", [&](const HttpExchange& request) {
                return request.method == "HEAD" ? Reply(refusal, "<html>no</html>") : held;
            });
            const QString path = TempPath("refused-head.bin");
            WriteFile(path, object.left(test.held));
            const std::wstring file = WidePath(path);
            CFerrowHttp transfer;
            std::atomic<int> code{-1};
            std::thread downloader(
                [&] { code = transfer.fw_get(server.Url("/file").toUtf8().constData(), file.c_str(), false); });
            // The rest is held back, so the percent can go no further than half the body.
            const bool atHalf = WaitUntil([&] { return transfer.GetCurrentProcess() == test.percentAtHalf; }, 5000);
            const int percentAtHalf = transfer.GetCurrentProcess();
            *release = true;
            downloader.join();
            EXPECT_TRUE(atHalf) << test.name << ", " << refusal << ": " << percentAtHalf << " percent";
            EXPECT_EQ(code, CURLE_OK) << test.name << ", " << refusal;
            EXPECT_TRUE(ReadFile(path) == object) << test.name << ", " << refusal;
            EXPECT_EQ(transfer.GetCurrentProcess(), 100) << test.name << ", " << refusal;
        }
    }
}
