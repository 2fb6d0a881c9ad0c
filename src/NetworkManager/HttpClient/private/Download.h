#pragma once

#include <curl/curl.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class ContentDecoder;
class QSaveFile;
namespace HeaderFields {
struct ReplyHead;
}

/// One download's bookkeeping, from its size probe to the file that it leaves: the bytes held, the range that it asks
/// for, the judgement of the reply against every length that the probe and the reply's head declare, and the file
/// beside the one held that a changed file goes to until it has come whole. It succeeds only with the object; a
/// failure leaves the file as held, or what came of a body that proved to be the object's and ended early.
///
/// Lives on the thread of the transfer, which owns it for one download; the progress figures that it moves are the
/// transfer wrapper's, which other threads read meanwhile.
class Download
{
public:
    enum class Into
    {
        Nothing,
        File,
        Callback
    };
    /// libcurl's write-callback form, the caller's receiver of a download without a file.
    using Receiver = uint64_t (*)(void* data, uint64_t size, uint64_t count, void* userData);

    /// What the download borrows of the transfer wrapper: the handle, the reply as the wrapper reads it, the fault that
    /// ends the transfer, and the figures and cancel flag that other threads share.
    struct Wrapper
    {
        CURL* handle;
        const HeaderFields::ReplyHead& head;
        const ContentDecoder& decoder;
        CURLcode& fault;
        std::atomic<int64_t>& total;
        std::atomic<int64_t>& current;
        std::atomic<int64_t>& last;
        std::atomic<int64_t>& start;
        const std::atomic<bool>& cancel;
    };

    /// Into a file: `file` open for reading and appending at `path`, `held` its length. Into a receiver: `held` bytes
    /// that the caller holds already.
    Download(const Wrapper& wrapper, Into into, FILE* file, QString path, Receiver receiver, void* receiverData,
             int64_t held);
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    /// The size of the object that the request configured on `handle` brings, measured with a copy of it that asks for
    /// no body; -1 when the server gives none, or the probe fails or `stop` ends it. `representation`: the content
    /// codings of what it measured.
    static int64_t Probe(CURL* handle, curl_xferinfo_callback stop, void* stopData, std::string& representation);
    /// Probes the configured request for this download.
    void Measure(curl_xferinfo_callback stop, void* stopData);
    /// The byte range to ask for, empty for the whole object.
    std::string Range();

    /// Whether the body goes to a file or a receiver, which the download judges, or nowhere.
    bool Receives() const { return m_into != Into::Nothing; }
    /// A download into a file that CancelDownload has stopped.
    bool Cancelled() const;
    /// Judges the reply at its first body byte, or at its end when it has none.
    void Judge();
    /// Whether `size` bytes of the body, `before` of it having come, go on: false when the body stops here. `passOver`:
    /// the body is an error page's, taken and dropped; otherwise `take` of the bytes go to be decoded.
    bool Admit(uint64_t before, size_t size, size_t& take, bool& passOver);
    /// The body, as it comes before decoding, has come this far.
    void BodyCame(uint64_t through);
    /// The file writer and the receiver's writer of the decoded body: the count of bytes taken.
    size_t ToFile(const char* data, size_t size);
    size_t ToReceiver(const char* data, size_t size);
    /// A head that the request asks for, as sent.
    bool WriteHead(const char* data, size_t size);
    /// After a reply that leaves what is held incomplete: true when the object is to be asked for again, with
    /// `range` (empty: whole, from its start); the download is then ready for it.
    bool AskAgain(long status, std::string& range);
    /// The download's result from the transfer's: the reply judged once it has ended and the file made the object
    /// or left as held. `transferCode`: what libcurl made of the transfer; `bodyBytes`: the bytes of the body as they
    /// came; `status`: the status of a transfer that succeeded.
    CURLcode Conclude(CURLcode result, CURLcode transferCode, uint64_t bodyBytes, long status);

private:
    /// The size that the probe measured of the plain object; -1 when it measured none, or a coded one.
    int64_t PlainProbedSize() const;
    /// Sets the figures of a download into a file to count from this offset.
    void CountFrom(int64_t offset);
    void BeginJudgement();
    bool ExpectBody(uint64_t length, const char* declared);
    CURLcode EndDownload(uint64_t bodyBytes, bool& cut);
    bool CloseFramed() const;
    bool AcceptBlock(size_t size, uint64_t& skip);
    bool KeepHeld(const char* data, size_t size, size_t& same);
    bool StartSideFile(int64_t same);
    bool StartInPlace(int64_t same);
    bool WriteToFile(const char* data, size_t size);
    bool FinishFile();
    void RestoreFile();

    const Wrapper m_wrapper;
    const Into m_into;
    FILE* const m_file;
    const QString m_path;
    const Receiver m_receiver;
    void* const m_receiverData;
    /// What the download held when it began.
    const int64_t m_held;

    /// The content codings of the representation that the size probe measured.
    std::string m_probeRepresentation;
    /// The download's request asks for a range, and where it ends; -1 for an open one.
    bool m_rangeAsked = false;
    int64_t m_rangeEnd = -1;
    /// The reply is a part that ends where the range did, of a longer object than the probe measured.
    bool m_restAfterPart = false;
    /// The body that the close frames is to be at least this long, as the probe measured it; -1 for no floor.
    int64_t m_closeFloor = -1;
    /// The reply is the whole object, of at least this many decoded bytes: the bytes held, and one more where the
    /// probe found them short of the object.
    bool m_wholeChecked = false;
    uint64_t m_wholeAtLeast = 0;
    bool m_judged = false;
    /// The reply is an error page.
    bool m_dropBody = false;
    /// A refusal that leaves the file held as the whole object.
    bool m_answeredComplete = false;
    /// Bytes of a whole file or a part that the bytes held stand for, still to be passed over or compared.
    uint64_t m_skipBytes = 0;
    /// The reply is a part of the file held, which it must match.
    bool m_partOfHeld = false;
    /// The body is coded as the size probe measured it: the progress figures count its bytes as they come.
    bool m_progressInBody = false;
    /// The file that replaces the file held when the server's file proves to be another.
    std::unique_ptr<QSaveFile> m_sideFile;
    /// Where the file sent began to be written over the file held, in place of a file beside it; -1 when it is not.
    int64_t m_inPlaceFrom = -1;
    /// The length of the body before decoding that the head and the probe agree on, when they declare one.
    bool m_bodyKnown = false;
    uint64_t m_bodyLength = 0;
    /// Decoded bytes of the body so far, those of the whole file passed over too.
    uint64_t m_objectBytes = 0;
};
