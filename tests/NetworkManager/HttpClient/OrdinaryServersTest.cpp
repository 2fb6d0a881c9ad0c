#include "NetworkManager/HttpClient/FerrowHttp.h"
#include "NetworkManager/HttpClient/Http.h"
#include "OrdinaryHttpServer.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

// Every ordinary server and every ordinary use brings the object whole, into a file and into a callback, whatever part
// of it is held: the oracle is the object's own bytes.

namespace {

using Style = OrdinaryHttpServer::Style;

/// The lines that CHttp sends with a download; a file is downloaded here the way it downloads into a callback.
const char* const kDownloadLines[] = {"Accept: */*",
                                      "Pragma: no-cache",
                                      "Cache-Control: no-cache",
                                      "Connection: Keep-Alive",
                                      "Accept-Encoding: gzip, deflate",
                                      "Accept-Language: zh-CN",
                                      "User-Agent: Mozilla/4.0 (compatible)"};

struct Object
{
    const char* name;
    QByteArray bytes;
};

/// Words that pack about as well as a page of prose.
QByteArray Text(int size)
{
    std::mt19937 random(47);
    QByteArray text;
    while (text.size() < size)
        text += "record" + QByteArray::number(int(random() % 4000)) + (random() % 9 == 0 ? ".\n" : " ");
    text.resize(size);
    return text;
}

QByteArray RandomBytes(int size)
{
    std::mt19937 random(53);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

const QList<Object>& Objects()
{
    static const QList<Object> objects = {
        {"empty", {}},
        {"small", "Camera 12 left the recording schedule at 02:14:09; the guard confirmed it.\n"},
        {"text", Text(40000)},
        {"random", RandomBytes(5000)},
    };
    return objects;
}

/// What the target holds of the object before the download, as a resumed download has it.
enum class Held
{
    Nothing,
    Some,
    Half,
    /// All but the last byte.
    AllButOne,
    /// A length drawn from a fixed seed.
    Drawn,
    All,
    /// Half of the object, one byte of it wrong: only a client that is sent the whole file can see it.
    Wrong,
    /// More bytes than the object, one of them wrong.
    Longer,
};

const char* Name(Held held)
{
    switch (held) {
    case Held::Nothing:
        return "held 0";
    case Held::Some:
        return "held some";
    case Held::Half:
        return "held half";
    case Held::AllButOne:
        return "held all but one";
    case Held::Drawn:
        return "held drawn";
    case Held::All:
        return "held all";
    case Held::Wrong:
        return "held half, wrong";
    case Held::Longer:
        return "held longer, wrong";
    }
    return "";
}

QByteArray HeldBytes(const QByteArray& object, Held held)
{
    const int some = std::min<int>(object.size(), 10);
    switch (held) {
    case Held::Nothing:
        return {};
    case Held::Some:
        return object.left(some);
    case Held::Half:
        return object.left(object.size() / 2);
    case Held::AllButOne:
        return object.left(object.size() - 1);
    case Held::Drawn: {
        std::mt19937 random(uint32_t(object.size()));
        return object.left(object.isEmpty() ? 0 : int(random() % uint32_t(object.size())));
    }
    case Held::All:
        return object;
    case Held::Wrong: {
        QByteArray bytes = object.left(object.size() / 2);
        if (!bytes.isEmpty())
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
        return bytes;
    }
    case Held::Longer: {
        QByteArray bytes = object + "\n-- trailing --\n";
        bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x20);
        return bytes;
    }
    }
    return {};
}

/// How the caller asks for the object.
struct Use
{
    /// Lines appended to the wrapper's header list beside the download's own.
    QList<QByteArray> lines;
    /// Set with fw_setCookie, name and value.
    QByteArray cookieName;
    QByteArray cookieValue;
    /// Only the wrapper can carry it: the callback is set on the wrapper as CHttp sets it.
    bool throughWrapper() const { return !lines.isEmpty() || !cookieName.isEmpty(); }
};

struct Collected
{
    QByteArray bytes;
};

uint64_t Collect(void* data, uint64_t size, uint64_t count, void* user)
{
    static_cast<Collected*>(user)->bytes.append(static_cast<const char*>(data), int(size * count));
    return size * count;
}

void Prepare(CFerrowHttp& transfer, const Use& use)
{
    transfer.fw_cleanHeader();
    for (const char* line : kDownloadLines)
        transfer.fw_appendHeader(line);
    for (const QByteArray& line : use.lines)
        transfer.fw_appendHeader(line.constData());
    if (!use.cookieName.isEmpty())
        transfer.fw_setCookie(use.cookieName.constData(), use.cookieValue.constData());
}

std::string Describe(const QByteArray& got, const QByteArray& wanted)
{
    int at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at])
        ++at;
    std::ostringstream text;
    text << got.size() << " bytes of " << wanted.size() << ", first wrong at " << at;
    return text.str();
}

/// What went wrong with the download into a file that held `held`; empty when it brought the object, which `sent`
/// tells once the download is over.
std::string IntoFile(const QString& url, const Use& use, const std::function<QByteArray()>& sent,
                     const QByteArray& held)
{
    const QString path = TempPath("ordinary.bin");
    WriteFile(path, held);
    const std::wstring file = path.toStdWString();
    CFerrowHttp transfer;
    Prepare(transfer, use);
    const CURLcode code = transfer.fw_get(url.toUtf8().constData(), file.c_str(), false);
    const int percent = transfer.GetCurrentProcess();
    const QByteArray bytes = ReadFile(path);
    const QByteArray object = sent();
    std::ostringstream fault;
    if (code != CURLE_OK)
        fault << "code " << int(code) << "; ";
    if (bytes != object)
        fault << "file " << Describe(bytes, object) << "; ";
    // An empty object has no share to count.
    if (!object.isEmpty() && percent != 100)
        fault << "percent " << percent << "; ";
    return fault.str();
}

/// What went wrong with the download into a callback that holds `held` bytes of the object.
std::string IntoCallback(const QString& url, const Use& use, const std::function<QByteArray()>& sent, qint64 held)
{
    Collected collected;
    HTTP_ERROR result = HTTP_FAILED;
    if (use.throughWrapper()) {
        // As CHttp::DownloadFile does it, with what only the wrapper carries.
        CFerrowHttp transfer;
        Prepare(transfer, use);
        transfer.fw_setGetCallback(Collect, &collected);
        transfer.fw_setContinueDownloadPosition(held);
        const CURLcode code = transfer.fw_get(url.toUtf8().constData(), static_cast<const wchar_t*>(nullptr), false);
        result = code == CURLE_OK ? HTTP_SUCCESS : code == CURLE_WRITE_ERROR ? HTTP_WRITE_ABORTED : HTTP_FAILED;
    } else {
        CHttp http;
        result = http.DownloadFile(url, DonwloadFileParam{Collect, &collected, held});
    }
    const QByteArray object = sent();
    std::ostringstream fault;
    if (result != HTTP_SUCCESS)
        fault << "result " << int(result) << "; ";
    if (collected.bytes != object.mid(int(held)))
        fault << "callback " << Describe(collected.bytes, object.mid(int(held))) << "; ";
    return fault.str();
}

/// A server as it is met, and how it is used.
struct Server
{
    const char* name;
    /// A resumed download is sent the whole file, so the client can compare what it holds.
    bool sendsWholeToResume;
    /// Publishes the object at the path.
    std::function<void(OrdinaryHttpServer&, const QByteArray& path, const QByteArray& object)> publish;
    Use use;
    /// The page is made anew for each request: what is held is of an earlier one, and what must come is the page of
    /// the request that brought it.
    bool madePerRequest = false;
    /// The link is spent by its use: every case gets one of its own.
    bool linkPerCase = false;
    /// The path that the download asks, for one that leads to the object's; empty for the object's own.
    std::function<QByteArray(const QByteArray& path)> entry = {};
    /// The size probe measures the object's length, with the use's lines as a download sends them.
    bool measured = false;
};

/// Every object at every holding, into a file and into a callback; each case that does not bring the object fails
/// with its name and what it got.
void DownloadEveryObject(const Server& served)
{
    OrdinaryHttpServer server;
    int links = 0;
    for (const Object& object : Objects()) {
        const QByteArray path = "/objects/" + QByteArray(object.name) + ".bin";
        served.publish(server, path, object.bytes);
        const QByteArray entry = served.entry ? served.entry(path) : path;
        const QByteArray earlier = served.madePerRequest ? OrdinaryHttpServer::MadeAt(0, object.bytes) : object.bytes;
        const auto sent = [&] { return served.madePerRequest ? server.LastSent(path) : object.bytes; };
        if (served.measured) {
            CFerrowHttp transfer;
            Prepare(transfer, served.use);
            const QByteArray link = served.linkPerCase ? entry + "?link=" + QByteArray::number(++links) : entry;
            EXPECT_EQ(transfer.GetDownloadFileSize(server.Url(link).toUtf8().constData()), object.bytes.size())
                << "CASE " << served.name << " / " << object.name << " / size";
        }
        for (const Held held : {Held::Nothing, Held::Some, Held::Half, Held::AllButOne, Held::Drawn, Held::All,
                                Held::Wrong, Held::Longer}) {
            const QByteArray heldBytes = HeldBytes(earlier, held);
            // An empty object holds nothing but nothing, or more than itself.
            if (earlier.isEmpty() && held != Held::Nothing && held != Held::Longer)
                continue;
            if (held == Held::Wrong && !served.sendsWholeToResume)
                continue;
            const std::string label = std::string(served.name) + " / " + object.name + " / " + Name(held) + " (" +
                                      std::to_string(heldBytes.size()) + ") / ";
            const auto url = [&] {
                return server.Url(served.linkPerCase ? entry + "?link=" + QByteArray::number(++links) : entry);
            };
            const std::string file = IntoFile(url(), served.use, sent, heldBytes);
            EXPECT_TRUE(file.empty()) << "CASE " << label << "file: " << file;
            // What a callback holds is the object's, and never more than it.
            if (held != Held::Wrong && held != Held::Longer) {
                const std::string callback = IntoCallback(url(), served.use, sent, heldBytes.size());
                EXPECT_TRUE(callback.empty()) << "CASE " << label << "callback: " << callback;
            }
        }
    }
}

Server OfStyle(const char* name, Style style, bool sendsWholeToResume)
{
    return {name,
            sendsWholeToResume,
            [style](OrdinaryHttpServer& server, const QByteArray& path, const QByteArray& object) {
                server.Publish(path, style, object);
            },
            {}};
}

using Login = OrdinaryHttpServer::Login;

/// How a server may ask a client to show who it is, and how the client shows it.
struct Gate
{
    const char* name;
    Login login;
    Use use;
};

const QList<Gate>& Gates()
{
    static const QByteArray credentials = "Basic " + QByteArray("operator:5f2c9a").toBase64();
    static const QList<Gate> gates = {
        {"no login", {}, {}},
        {"basic authentication", {credentials, {}}, {{"Authorization: " + credentials}, {}, {}}},
        {"session cookie", {{}, "session=5f2c9a"}, {{}, "session", "5f2c9a"}},
    };
    return gates;
}

/// The server published behind each login, and used with it.
void DownloadBehindEachLogin(Server served, const std::function<void(OrdinaryHttpServer&, const QByteArray& path,
                                                                     const QByteArray& object, const Login&)>& publish)
{
    const std::string name = served.name;
    for (const Gate& gate : Gates()) {
        const std::string label = name + ", " + gate.name;
        served.name = label.c_str();
        served.use = gate.use;
        served.publish = [&](OrdinaryHttpServer& server, const QByteArray& path, const QByteArray& object) {
            publish(server, path, object, gate.login);
        };
        DownloadEveryObject(served);
    }
}

Server Named(const char* name, bool sendsWholeToResume)
{
    return {name, sendsWholeToResume, {}, {}};
}

/// Another object than the one asked for, of a length of its own.
QByteArray Another(const QByteArray& object, const char* what)
{
    return QByteArray(what) + ": " + QByteArray::number(object.size()) + " bytes elsewhere\n" + object.left(20);
}

} // namespace

TEST(OrdinaryServers, AStaticFileWithRangesComesWhole)
{
    Server served = OfStyle("static with ranges", Style::StaticRanges, false);
    served.measured = true;
    DownloadEveryObject(served);
}

TEST(OrdinaryServers, AStaticFileFromAServerThatIgnoresAReversedRangeComesWhole)
{
    DownloadEveryObject(OfStyle("static with ranges, reversed ignored", Style::StaticRangesLenient, false));
}

TEST(OrdinaryServers, AStaticFileWithoutRangesComesWhole)
{
    DownloadEveryObject(OfStyle("static without ranges", Style::StaticWithoutRanges, true));
}

TEST(OrdinaryServers, AChunkedReplyComesWhole)
{
    DownloadEveryObject(OfStyle("chunked", Style::Chunked, true));
}

TEST(OrdinaryServers, AFileCompressedOnTheFlyComesWhole)
{
    DownloadEveryObject(OfStyle("compressed on the fly", Style::GzipOnTheFly, true));
}

TEST(OrdinaryServers, APrecompressedFileRangedInItsCompressedBytesComesWhole)
{
    DownloadEveryObject(OfStyle("precompressed, ranges of the compressed bytes", Style::Precompressed, true));
}

TEST(OrdinaryServers, AServerThatCompressesWholeRepliesAndRangesPlainBytesSendsTheFileWhole)
{
    DownloadEveryObject(OfStyle("compressing whole replies, plain ranges", Style::GzipWholePlainRanges, false));
}

TEST(OrdinaryServers, AnHttp10ReplyEndedByTheConnectionComesWhole)
{
    DownloadEveryObject(OfStyle("HTTP/1.0 closing", Style::Http10Closing, true));
}

TEST(OrdinaryServers, AServerWhose416NamesNoLengthSendsTheFileWhole)
{
    DownloadEveryObject(OfStyle("416 without Content-Range", Style::RangeRefusedBare, false));
}

TEST(OrdinaryServers, AFileBehindALoginComesWithTheCookieSet)
{
    Server served{"cookie set",
                  false,
                  [](OrdinaryHttpServer& server, const QByteArray& path, const QByteArray& object) {
                      server.PublishForCookie(path, Style::StaticRanges, object, "session=5f2c9a");
                  },
                  {{}, "session", "5f2c9a"}};
    DownloadEveryObject(served);
}

TEST(OrdinaryServers, AFileBehindALoginComesWithACookieLine)
{
    Server served{"cookie line",
                  false,
                  [](OrdinaryHttpServer& server, const QByteArray& path, const QByteArray& object) {
                      server.PublishForCookie(path, Style::StaticRanges, object, "session=5f2c9a");
                  },
                  {{"Cookie: session=5f2c9a"}, {}, {}}};
    DownloadEveryObject(served);
}

TEST(OrdinaryServers, AFileOfAVirtualHostComesFromThatHost)
{
    Server served{"virtual host",
                  false,
                  [](OrdinaryHttpServer& server, const QByteArray& path, const QByteArray& object) {
                      server.PublishForHost(path, Style::StaticRanges, object, "archive.example",
                                            Another(object, "default site"));
                  },
                  {{"Host: archive.example"}, {}, {}}};
    DownloadEveryObject(served);
}

TEST(OrdinaryServers, TheVariantOfTheClientsLanguageComesWhole)
{
    Server served{"language",
                  false,
                  [](OrdinaryHttpServer& server, const QByteArray& path, const QByteArray& object) {
                      server.PublishInLanguages(path, Style::StaticRanges,
                                                {{"en", Another(object, "english")}, {"zh-CN", object}}, "en");
                  },
                  {}};
    DownloadEveryObject(served);
}

TEST(OrdinaryServers, TheCurrentFileComesPastACacheHoldingAnOlderCopy)
{
    Server served{"cache",
                  false,
                  [](OrdinaryHttpServer& server, const QByteArray& path, const QByteArray& object) {
                      server.PublishBehindCache(path, Style::StaticRanges, object, Another(object, "older copy"));
                  },
                  {}};
    DownloadEveryObject(served);
}

// A page that the server makes anew for each request, as a camera's snapshot or a generated export: the size probe
// measured an earlier page, and the reply brings the one of its own request, framed by its length, its chunks or the
// close, behind either login too. A close-framed page at least as long as the probe measured is the page.
TEST(OrdinaryServers, APageMadeForEachRequestComesAsItsRequestMadeIt)
{
    using Head = OrdinaryHttpServer::Head;
    const struct
    {
        const char* name;
        Style style;
        Head head;
    } framings[] = {
        {"made per request, framed by its length", Style::StaticWithoutRanges, Head::AsGet},
        {"made per request, chunked", Style::Chunked, Head::AsGet},
        {"made per request, ended by the close", Style::Http10Closing, Head::AsGet},
        {"made per request, ended by the close, measured by HEAD", Style::Http10Closing, Head::Measured},
        {"made per request, compressed on the fly, its HEAD plain", Style::GzipOnTheFly, Head::Uncompressed},
    };
    for (const auto& framing : framings) {
        Server served = Named(framing.name, true);
        served.madePerRequest = true;
        DownloadBehindEachLogin(served, [&](OrdinaryHttpServer& server, const QByteArray& path,
                                            const QByteArray& object, const Login& login) {
            server.PublishMadePerRequest(path, framing.style, object, login, framing.head);
        });
    }
}

// The connection's close cannot show that a page ended early: one shorter than its HEAD measured fails with 18 as a
// cut one does, whatever made it short, and what came of it stays for the next try; a file changed since what was
// held was fetched stays as held.
TEST(OrdinaryServers, AClosedFramedPageMadeShorterThanItsHeadMeasuredFailsAndKeepsWhatCame)
{
    OrdinaryHttpServer server;
    const QByteArray base = Objects().value(2).bytes;
    int paths = 0;
    for (const Gate& gate : Gates()) {
        for (const Held held : {Held::Nothing, Held::Half, Held::All}) {
            const QByteArray heldBytes = HeldBytes(OrdinaryHttpServer::MadeAt(0, base, true), held);
            const std::string label = std::string(gate.name) + " / " + Name(held);

            const QByteArray path = "/made/" + QByteArray::number(++paths);
            server.PublishMadePerRequest(path, Style::Http10Closing, base, gate.login,
                                         OrdinaryHttpServer::Head::Measured, true);
            const QString file = TempPath("shrinking.bin");
            WriteFile(file, heldBytes);
            const std::wstring wide = file.toStdWString();
            CFerrowHttp transfer;
            Prepare(transfer, gate.use);
            EXPECT_EQ(transfer.fw_get(server.Url(path).toUtf8().constData(), wide.c_str(), false), CURLE_PARTIAL_FILE)
                << label;
            // The HEAD was the first request, the GET the second.
            const QByteArray sent = server.LastSent(path);
            EXPECT_TRUE(sent == OrdinaryHttpServer::MadeAt(2, base, true)) << label << ": " << sent.size();
            EXPECT_TRUE(ReadFile(file) == (heldBytes.isEmpty() ? sent : heldBytes))
                << label << ": " << ReadFile(file).size();

            Collected collected;
            CFerrowHttp receiver;
            Prepare(receiver, gate.use);
            receiver.fw_setGetCallback(Collect, &collected);
            receiver.fw_setContinueDownloadPosition(heldBytes.size());
            EXPECT_EQ(
                receiver.fw_get(server.Url(path).toUtf8().constData(), static_cast<const wchar_t*>(nullptr), false),
                CURLE_PARTIAL_FILE)
                << label;
            EXPECT_TRUE(collected.bytes == server.LastSent(path).mid(heldBytes.size())) << label;
        }
    }
}

// A link that serves its object once is spent only by the download itself: the size probe is no use of it.
TEST(OrdinaryServers, ALinkServedOnceComesWhole)
{
    Server served = Named("served once", false);
    served.linkPerCase = true;
    served.measured = true;
    DownloadBehindEachLogin(served,
                            [](OrdinaryHttpServer& server, const QByteArray& path, const QByteArray& object,
                               const Login& login) { server.PublishOnce(path, Style::StaticRanges, object, login); });
}

// HEAD measures the object, as servers answer it: refused, without a length, with none, or with another's. Whatever it
// says, the object comes whole, and an empty file is never taken for it.
TEST(OrdinaryServers, AStaticFileComesWholeHoweverItsServerAnswersHead)
{
    using Head = OrdinaryHttpServer::Head;
    const struct
    {
        const char* name;
        Head head;
    } heads[] = {
        {"HEAD refused with 405", Head::Refused405},         {"HEAD refused with 403", Head::Refused403},
        {"HEAD refused with 404", Head::Refused404},         {"HEAD without a length", Head::NoLength},
        {"HEAD with a length of 0", Head::ZeroLength},       {"HEAD with a longer length", Head::LongerLength},
        {"HEAD with a shorter length", Head::ShorterLength},
    };
    for (const auto& answer : heads)
        DownloadBehindEachLogin(Named(answer.name, false), [&](OrdinaryHttpServer& server, const QByteArray& path,
                                                               const QByteArray& object, const Login& login) {
            server.PublishWithHead(path, Style::StaticRanges, object, answer.head, login);
        });
}

// A redirect on the same server whose short page follows its head on a kept-alive connection is followed, and the
// object it leads to is sized as any other.
TEST(OrdinaryServers, AnObjectBehindARedirectWithABodyComesWhole)
{
    for (const int status : {301, 302, 307, 308}) {
        const std::string name = "moved with " + std::to_string(status);
        Server served = Named(name.c_str(), false);
        served.measured = true;
        served.entry = [status](const QByteArray& path) { return "/moved/" + QByteArray::number(status) + path; };
        DownloadBehindEachLogin(served, [status](OrdinaryHttpServer& server, const QByteArray& path,
                                                 const QByteArray& object, const Login& login) {
            server.PublishWithHead(path, Style::StaticRanges, object, OrdinaryHttpServer::Head::AsGet, login);
            server.PublishMoved("/moved/" + QByteArray::number(status) + path, status, path, login);
        });
    }
}
