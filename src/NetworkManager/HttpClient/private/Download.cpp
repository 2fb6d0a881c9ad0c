#include "NetworkManager/HttpClient/private/Download.h"

#include "NetworkManager/HttpClient/private/ContentDecoder.h"
#include "NetworkManager/HttpClient/private/CurlOption.h"
#include "NetworkManager/HttpClient/private/HeaderFields.h"
#include "kalp/Log.h"

#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

using HeaderFields::IsGoodStatus;
using HeaderFields::ReplyHead;

namespace {

constexpr long kPartialStatus = 206;
constexpr long kRangeNotSatisfiable = 416;
// What a changed file copies of the bytes held at a time.
constexpr int64_t kCopyBlock = 1024 * 1024;

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

Download::Download(const Wrapper& wrapper, Into into, FILE* file, QString path, Receiver receiver, void* receiverData,
                   int64_t held)
    : m_wrapper(wrapper)
    , m_into(into)
    , m_file(file)
    , m_path(std::move(path))
    , m_receiver(receiver)
    , m_receiverData(receiverData)
    , m_held(held)
{
    BeginJudgement();
}

// A file beside the one held that was not committed is removed.
Download::~Download() = default;

int64_t Download::Probe(CURL* handle, curl_xferinfo_callback stop, void* stopData, std::string& representation)
{
    representation.clear();
    // The transfer's own request, every header, cookie, credential, proxy, time-out and redirect rule of it, only
    // without its body: a probe that went without what selects the object would measure another reply. It asks with
    // HEAD: a GET, even one whose body is left unread, has the server make the object, spends a link that serves once,
    // and leaves a redirect's body on the connection for the next reply.
    CURL* probe = curl_easy_duphandle(handle);
    if (!probe)
        return -1;
    SetCurlOption(probe, CURLOPT_CUSTOMREQUEST, "CUSTOMREQUEST", static_cast<const void*>(nullptr));
    SetCurlOption(probe, CURLOPT_NOBODY, "NOBODY", 1L);
    SetCurlOption(probe, CURLOPT_RANGE, "RANGE", static_cast<const void*>(nullptr));
    SetCurlOption(probe, CURLOPT_WRITEFUNCTION, "WRITEFUNCTION", reinterpret_cast<const void*>(Discard));
    SetCurlOption(probe, CURLOPT_WRITEDATA, "WRITEDATA", static_cast<const void*>(nullptr));
    SetCurlOption(probe, CURLOPT_HEADERFUNCTION, "HEADERFUNCTION", reinterpret_cast<const void*>(Discard));
    SetCurlOption(probe, CURLOPT_HEADERDATA, "HEADERDATA", static_cast<const void*>(nullptr));
    SetCurlOption(probe, CURLOPT_NOPROGRESS, "NOPROGRESS", 0L);
    SetCurlOption(probe, CURLOPT_XFERINFOFUNCTION, "PROGRESSFUNCTION", reinterpret_cast<const void*>(stop));
    SetCurlOption(probe, CURLOPT_XFERINFODATA, "PROGRESSDATA", stopData);
    // The copy knows the cookies of the cookie file but not those that replies gave the handle since; and it must not
    // write the file when it goes.
    curl_easy_setopt(probe, CURLOPT_COOKIEJAR, nullptr);
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &cookies) == CURLE_OK) {
        for (const curl_slist* line = cookies; line; line = line->next)
            curl_easy_setopt(probe, CURLOPT_COOKIELIST, line->data);
        curl_slist_free_all(cookies);
    }

    int64_t size = -1;
    if (curl_easy_perform(probe) == CURLE_OK) {
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(probe, CURLINFO_RESPONSE_CODE, &status);
        if (IsGoodStatus(status) && curl_easy_getinfo(probe, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            size = length;
        std::vector<std::string> codings;
        curl_header* coding = nullptr;
        for (size_t index = 0;
             curl_easy_header(probe, "Content-Encoding", index, CURLH_HEADER, -1, &coding) == CURLHE_OK; ++index)
            codings.emplace_back(coding->value);
        representation = ContentDecoder::Representation(codings);
    }
    curl_easy_cleanup(probe);
    return size;
}

void Download::Measure(curl_xferinfo_callback stop, void* stopData)
{
    m_wrapper.total = Probe(m_wrapper.handle, stop, stopData, m_probeRepresentation);
    // The figures count the coded bytes that come against a coded size, and the decoded bytes held for none of them,
    // from now on, not only from the reply's first byte.
    if (!m_probeRepresentation.empty())
        CountFrom(0);
}

void Download::CountFrom(int64_t offset)
{
    if (m_into != Into::File)
        return;
    m_wrapper.start = offset;
    m_wrapper.current = offset;
    m_wrapper.last = offset;
}

std::string Download::Range()
{
    const int64_t total = m_wrapper.total;
    // What is held counts decoded bytes: a coded representation is asked for whole, and what is held found in it. So
    // is a file longer than the object, whose range would start past the end. A coded size bounds no range either:
    // a server that compresses whole replies answers a range in plain bytes.
    const bool coded = !m_probeRepresentation.empty();
    const bool overlong = m_into == Into::File && !coded && total >= 0 && m_held > total;
    const bool codedResume = m_held > 0 && coded;
    std::string range;
    m_rangeEnd = -1;
    if (!overlong && !codedResume) {
        if (total > 0 && !coded)
            m_rangeEnd = total - 1;
        range = std::to_string(m_held) + '-' + (m_rangeEnd >= 0 ? std::to_string(m_rangeEnd) : std::string());
    }
    m_rangeAsked = !range.empty();
    return range;
}

int64_t Download::PlainProbedSize() const
{
    return m_probeRepresentation.empty() ? int64_t(m_wrapper.total) : -1;
}

bool Download::Cancelled() const
{
    return m_into == Into::File && m_wrapper.cancel;
}

bool Download::Admit(uint64_t before, size_t size, size_t& take, bool& passOver)
{
    if (!m_judged)
        Judge();
    passOver = m_dropBody;
    take = size;
    if (m_wrapper.fault != CURLE_OK)
        return false;
    // An error page passed over is no reason to go on after a cancel.
    if (m_dropBody)
        return !Cancelled();
    // No byte past the length that the head and the probe declare reaches the file or the receiver.
    if (m_bodyKnown && before + size > m_bodyLength) {
        take = size_t(before < m_bodyLength ? m_bodyLength - before : 0);
        KALP_LOG(Warning, "A download's body of %llu bytes brings more", static_cast<unsigned long long>(m_bodyLength));
        m_wrapper.fault = CURLE_RANGE_ERROR;
    }
    return true;
}

void Download::BodyCame(uint64_t through)
{
    // A coded body comes whole from its start, the bytes held among it.
    if (m_progressInBody)
        m_wrapper.current = int64_t(through);
}

bool Download::WriteHead(const char* data, size_t size)
{
    switch (m_into) {
    case Into::File:
        return !m_wrapper.cancel && m_file && WriteToFile(data, size);
    case Into::Callback:
        return m_receiver(const_cast<char*>(data), 1, size, m_receiverData) == size;
    case Into::Nothing:
        break;
    }
    return true;
}

bool Download::AskAgain(long status, std::string& range)
{
    if (m_into == Into::Nothing)
        return false;
    if (!m_judged)
        Judge();
    const ReplyHead& head = m_wrapper.head;
    // A part that ends where a probe of another length bounded the range: the rest of the object, as long as the part
    // names it, is asked for with an open range.
    if (m_restAfterPart) {
        m_wrapper.total = head.rangeComplete;
        BeginJudgement();
        range = std::to_string(m_held) + '-';
        m_rangeAsked = true;
        m_rangeEnd = -1;
        return true;
    }
    // A 416 names the object's length, not its bytes: a file that it does not show complete, one held longer than
    // the object among them, and one held as long as a length that only the probe measured, is mended only by the
    // object's own bytes, asked for from its start. The length that a refusal names is the server's latest reading.
    const bool named = head.rangeGiven && head.rangeReadable && head.rangeUnsatisfied;
    if (status != kRangeNotSatisfiable || !m_dropBody || m_answeredComplete || !m_rangeAsked)
        return false;
    if (m_file)
        RestoreFile();
    const int64_t probed = PlainProbedSize();
    m_rangeAsked = false;
    m_rangeEnd = -1;
    BeginJudgement();
    if (named && m_probeRepresentation.empty())
        m_wrapper.total = head.rangeComplete;
    else if (probed < 0)
        m_wrapper.total = -1;
    range.clear();
    return true;
}

CURLcode Download::Conclude(CURLcode result, CURLcode transferCode, uint64_t bodyBytes, long status)
{
    // A body found to be the object's from the bytes held on, that ended early, stays for the next try to resume from,
    // as a cancelled one does; every other failure leaves what was held.
    const bool continued = m_into != Into::Nothing && m_judged && !m_dropBody && m_wrapper.fault == CURLE_OK;
    bool cut = continued && (transferCode != CURLE_OK || (result == CURLE_BAD_CONTENT_ENCODING && CloseFramed()));
    if (result == CURLE_OK && m_into != Into::Nothing)
        result = EndDownload(bodyBytes, cut);
    const int64_t total = m_wrapper.total;
    const bool answeredComplete = m_into == Into::Nothing ? m_held == total && m_held > 0 : m_answeredComplete;
    if (result == CURLE_OK && !answeredComplete && !IsGoodStatus(status))
        result = CURLE_FAILED_INIT;
    if (m_file) {
        if (result == CURLE_OK && !FinishFile())
            result = CURLE_WRITE_ERROR;
        // The object has come whole, however little of its size the probe and the reply told.
        if (result == CURLE_OK)
            m_wrapper.total = int64_t(m_wrapper.current);
        if (result != CURLE_OK && (!cut || m_sideFile))
            RestoreFile();
        m_sideFile.reset();
    }
    return result;
}

void Download::BeginJudgement()
{
    m_wrapper.start = m_held;
    m_wrapper.current = m_held;
    m_wrapper.last = m_held;
    m_judged = false;
    m_dropBody = false;
    m_answeredComplete = false;
    m_partOfHeld = false;
    m_progressInBody = false;
    m_skipBytes = 0;
    m_inPlaceFrom = -1;
    m_bodyKnown = false;
    m_bodyLength = 0;
    m_objectBytes = 0;
    m_closeFloor = -1;
    m_wholeChecked = false;
    m_wholeAtLeast = 0;
    m_restAfterPart = false;
}

bool Download::ExpectBody(uint64_t length, const char* declared)
{
    if (m_bodyKnown && m_bodyLength != length) {
        KALP_LOG(Warning, "A download's reply declares %llu bytes by its %s where %llu were declared",
                 static_cast<unsigned long long>(length), declared, static_cast<unsigned long long>(m_bodyLength));
        m_wrapper.fault = CURLE_RANGE_ERROR;
        return false;
    }
    m_bodyKnown = true;
    m_bodyLength = length;
    return true;
}

void Download::Judge()
{
    const ReplyHead& head = m_wrapper.head;
    m_judged = true;
    long status = 0;
    curl_easy_getinfo(m_wrapper.handle, CURLINFO_RESPONSE_CODE, &status);
    const int64_t held = m_held;
    const int64_t total = m_wrapper.total;
    if (!IsGoodStatus(status)) {
        // An error page is not the file. A refused range says how long the whole object is: the download was complete
        // when that is what is held, and it agrees with the probe. A refusal of anything to a file that the probe
        // found complete adds nothing to it.
        m_dropBody = true;
        if (status == kRangeNotSatisfiable) {
            const bool named = head.rangeGiven && head.rangeReadable && head.rangeUnsatisfied;
            const int64_t complete = named ? head.rangeComplete : -1;
            // The length named counts plain bytes, a coded size others.
            const int64_t probed = PlainProbedSize();
            const int64_t length = complete >= 0 ? complete : probed;
            // Only a range asked for can be refused: a refusal of the whole object says nothing of the file.
            // An empty file is complete only where the server itself names no bytes: the probe may have been told
            // 0 by a server that says nothing of a HEAD.
            m_answeredComplete = m_rangeAsked && (!head.rangeGiven || named) && length >= 0 && length == held &&
                                 (complete < 0 || probed < 0 || complete == probed) && (held > 0 || complete == 0);
        } else {
            m_answeredComplete = m_rangeAsked && held == PlainProbedSize() && held > 0;
        }
        return;
    }
    const bool plain = m_wrapper.decoder.IsPlain();
    // Where the probe found what is held short of the object, a whole file no longer than it cannot make it
    // complete; where it found it complete, a shorter one cannot make it shorter.
    const int64_t probedPlain = PlainProbedSize();
    m_wholeAtLeast = held > 0 && probedPlain >= held ? uint64_t(held) + (probedPlain > held ? 1 : 0) : 0;
    // The probe's size counts the bytes of the representation that it measured: those of this body when it is of the
    // same one, its decoded bytes when the probe measured the plain one. It is an earlier reading of an object that
    // may be made anew for each request: it bounds the range asked for and tells whether what is held is complete,
    // and a reply that frames itself is the object as it is for that reply.
    const bool measured = total >= 0;
    const bool sameRepresentation = m_wrapper.decoder.Representation() == m_probeRepresentation;
    const int64_t probedBody = measured && sameRepresentation ? total : -1;
    // The remote size then counts coded bytes, and so must what the progress figures hold of them: the coded body
    // comes whole from its start, and the decoded bytes held count for none of them.
    m_progressInBody = m_into == Into::File && !plain && probedBody >= 0;
    CountFrom(m_progressInBody ? 0 : m_held);
    const bool partGiven = head.rangeGiven && head.rangeReadable && !head.rangeUnsatisfied;
    // A probe of a coded representation measured none of what a reply of another brings: the figures take the
    // object's length from the reply, as libcurl framed it, or from a range's complete length. One of the plain
    // object bounds nothing of a coded body, whose coding frames the object as it is for this reply.
    if (measured && !sameRepresentation && !m_probeRepresentation.empty()) {
        curl_off_t framed = -1;
        curl_easy_getinfo(m_wrapper.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &framed);
        m_wrapper.total = !plain                     ? -1
                          : partGiven                ? head.rangeComplete
                          : status == kPartialStatus ? -1
                                                     : int64_t(framed);
    }
    // A reply that names the whole length of what the probe measured names it as it is now; the figures follow it.
    // So does a plain one where the probe measured nothing, as a HEAD refused by a server that serves only GET.
    if ((measured && sameRepresentation) || (!measured && plain)) {
        if (partGiven && head.rangeComplete >= 0)
            m_wrapper.total = head.rangeComplete;
        else if (!head.rangeGiven && status != kPartialStatus && head.declaredLength >= 0)
            m_wrapper.total = head.declaredLength;
    }
    // libcurl frames the body by a transfer coding and not by the length beside it, which must agree all the same.
    if (head.declaredLength >= 0 && !ExpectBody(uint64_t(head.declaredLength), "length"))
        return;
    const bool wholeRange =
        partGiven && head.rangeFirst == 0 && head.rangeComplete >= 0 && head.rangeLast == head.rangeComplete - 1;
    // A file already complete asks for nothing: a part of an object as long as the file held is of that file, and
    // keeps it as long as its bytes are those held; the whole object as a part is a whole file.
    const int64_t partObject = head.rangeComplete >= 0 ? head.rangeComplete : probedBody;
    const bool ofFileHeld =
        status == kPartialStatus && plain && partGiven && held > 0 && partObject == held && head.rangeLast < held;
    if (ofFileHeld && !wholeRange) {
        m_partOfHeld = true;
        m_skipBytes = uint64_t(held - head.rangeFirst);
        ExpectBody(uint64_t(head.rangeLast - head.rangeFirst) + 1, "range");
        return;
    }
    if (status == kPartialStatus && !ofFileHeld && !(held == 0 && (wholeRange || !head.rangeGiven))) {
        // The bytes of a coded body from the middle on decode to nothing that joins the plain bytes held, and a coded
        // part from the start is of a range asked for in the bytes of another representation.
        if (!plain) {
            KALP_LOG(Warning, "A download was answered with part of a coded body");
            m_wrapper.fault = held > 0 ? CURLE_BAD_CONTENT_ENCODING : CURLE_RANGE_ERROR;
            return;
        }
        // A part that ends where a probe of another length bounded the range is passed over, and the rest asked for.
        if (partGiven && head.rangeFirst == held && m_rangeEnd >= 0 && head.rangeLast == m_rangeEnd &&
            head.rangeComplete > head.rangeLast + 1) {
            m_dropBody = true;
            m_restAfterPart = true;
            return;
        }
        // libcurl does not check the part against the range asked for: one from elsewhere would be joined at the
        // wrong place, one that stops before the end would pass for the whole, and one that runs past the range asked
        // for is of another reading of the object. A part of unknown complete length must end where the request asked
        // it to.
        const int64_t end = head.rangeComplete >= 0 ? head.rangeComplete : probedBody;
        const bool misplaced = !partGiven || head.rangeFirst != held || (end > 0 && head.rangeLast != end - 1) ||
                               (m_rangeEnd >= 0 && head.rangeLast > m_rangeEnd);
        if (misplaced) {
            KALP_LOG(Warning, "A download's part is not the rest of the file from byte %lld",
                     static_cast<long long>(held));
            m_wrapper.fault = CURLE_RANGE_ERROR;
            return;
        }
        // First and last lie in 0 to 2^63 - 1, so their distance and one more fit unsigned.
        ExpectBody(uint64_t(head.rangeLast - head.rangeFirst) + 1, "range");
        return;
    }
    if (head.rangeGiven &&
        (!partGiven || head.rangeFirst != 0 || (head.rangeComplete >= 0 && head.rangeLast != head.rangeComplete - 1))) {
        // A whole file comes with no range but its whole: the head contradicts itself, and its body has no place.
        KALP_LOG(Warning, "A download's reply of status %ld names part of the file", status);
        m_wrapper.fault = CURLE_RANGE_ERROR;
        return;
    }
    if (partGiven && !ExpectBody(uint64_t(head.rangeLast) + 1, "range"))
        return;
    // A body that the connection's close alone frames cannot show that it ended early: one shorter than the probe
    // measured fails, and what came stays for the next try.
    if (probedBody >= 0 && !m_bodyKnown && CloseFramed())
        m_closeFloor = probedBody;
    // The server sends the whole file: the bytes held are passed over, those of a file compared on the way, so that
    // it keeps them unless the file sent shows them to be of another.
    m_skipBytes = uint64_t(held);
    m_wholeChecked = true;
}

bool Download::CloseFramed() const
{
    const ReplyHead& head = m_wrapper.head;
    return !head.transferCoded && head.declaredLength < 0;
}

CURLcode Download::EndDownload(uint64_t bodyBytes, bool& cut)
{
    if (!m_judged)
        Judge();
    if (m_wrapper.fault != CURLE_OK)
        return m_wrapper.fault;
    // A part passed over for the rest of the object is none of it.
    if (m_dropBody)
        return m_restAfterPart ? CURLE_RANGE_ERROR : CURLE_OK;
    // libcurl frames a body by its Content-Length, its chunks or the connection's end, and holds it to no other
    // length declared; one that ends before them came to an end early when the connection's end framed it.
    const bool shortBody =
        (m_bodyKnown && bodyBytes < m_bodyLength) || (m_closeFloor >= 0 && bodyBytes < uint64_t(m_closeFloor));
    // A coded body of no bytes is no coding of anything: it stands for an empty object, not for one that the probe
    // measured plain and longer.
    const bool emptyCoding = !m_wrapper.decoder.IsPlain() && bodyBytes == 0 && PlainProbedSize() > 0;
    if (shortBody || emptyCoding) {
        KALP_LOG(Warning, "A download's reply ended at %llu bytes of its body, %llu decoded, short of what it declared",
                 static_cast<unsigned long long>(bodyBytes), static_cast<unsigned long long>(m_objectBytes));
        // A coding that came to its end says the body did too; with no body byte there is nothing of the object to
        // keep, only a head that `header` may have written.
        cut = bodyBytes > 0 && CloseFramed() && (m_wrapper.decoder.IsPlain() || !m_wrapper.decoder.Ended());
        return CURLE_PARTIAL_FILE;
    }
    if (m_wholeChecked && m_objectBytes < m_wholeAtLeast) {
        KALP_LOG(Warning, "A download's whole file of %llu bytes would leave the %lld held short of the %lld probed",
                 static_cast<unsigned long long>(m_objectBytes), static_cast<long long>(m_held),
                 static_cast<long long>(PlainProbedSize()));
        return CURLE_RANGE_ERROR;
    }
    // The whole file sent is shorter than what a receiver holds, so what it holds is not the start of this file; a
    // file becomes the whole file sent, once it has proved to be its start.
    if (m_skipBytes > 0 && m_into == Into::Callback && !m_partOfHeld) {
        KALP_LOG(Warning, "A download's whole file is shorter than the %lld bytes held",
                 static_cast<long long>(m_held));
        return CURLE_RANGE_ERROR;
    }
    return CURLE_OK;
}

bool Download::AcceptBlock(size_t size, uint64_t& skip)
{
    skip = 0;
    if (m_skipBytes >= size) {
        m_skipBytes -= size;
        return false;
    }
    skip = m_skipBytes;
    m_skipBytes = 0;
    return true;
}

size_t Download::ToFile(const char* data, size_t size)
{
    if (m_wrapper.cancel)
        return 0;
    if (!m_file)
        return std::numeric_limits<size_t>::max();
    m_objectBytes += size;
    size_t skip = 0;
    if (m_skipBytes > 0 && !KeepHeld(data, size, skip))
        return 0;
    const size_t wanted = size - skip;
    // A short write (a full disk) ends the transfer with an error rather than a hole in the file.
    if (wanted > 0 && !WriteToFile(data + skip, wanted))
        return 0;
    if (!m_progressInBody)
        m_wrapper.current += int64_t(wanted);
    return size;
}

bool Download::WriteToFile(const char* data, size_t size)
{
    if (m_sideFile)
        return m_sideFile->write(data, qint64(size)) == qint64(size);
    return std::fwrite(data, 1, size, m_file) == size;
}

bool Download::KeepHeld(const char* data, size_t size, size_t& same)
{
    const int64_t at = m_held - int64_t(m_skipBytes);
    const size_t span = size_t(std::min<uint64_t>(size, m_skipBytes));
    std::string mine(span, '\0');
    const bool read = fseeko(m_file, at, SEEK_SET) == 0 && std::fread(mine.data(), 1, span, m_file) == span;
    same = read ? size_t(std::mismatch(mine.begin(), mine.end(), data).first - mine.begin()) : 0;
    // Writing follows reading only after a seek.
    if (fseeko(m_file, 0, SEEK_END) != 0)
        return false;
    if (same == span) {
        m_skipBytes -= span;
        return true;
    }
    // A part cannot make the file that it shows to have changed.
    if (m_partOfHeld) {
        KALP_LOG(Warning, "A download's part differs from the file held at byte %lld",
                 static_cast<long long>(at + same));
        m_wrapper.fault = CURLE_RANGE_ERROR;
        return false;
    }
    // The file changed on the server: it goes beside the one held, which it replaces only once it has come whole.
    return StartSideFile(at + int64_t(same));
}

bool Download::StartSideFile(int64_t same)
{
    m_skipBytes = 0;
    m_sideFile = std::make_unique<QSaveFile>(m_path);
    if (!m_sideFile->open(QIODevice::WriteOnly)) {
        m_sideFile.reset();
        return StartInPlace(same);
    }
    // The bytes held that the file sent agrees with, and any head that came before them with `header`.
    const auto copy = [this](int64_t from, int64_t to) {
        std::string block(size_t(std::min<int64_t>(to - from, kCopyBlock)), '\0');
        for (int64_t at = from; at < to;) {
            const size_t wanted = size_t(std::min<int64_t>(to - at, int64_t(block.size())));
            if (fseeko(m_file, at, SEEK_SET) != 0 || std::fread(block.data(), 1, wanted, m_file) != wanted ||
                m_sideFile->write(block.data(), qint64(wanted)) != qint64(wanted))
                return false;
            at += int64_t(wanted);
        }
        return true;
    };
    if (std::fflush(m_file) != 0 || fseeko(m_file, 0, SEEK_END) != 0)
        return false;
    const int64_t end = ftello(m_file);
    if (!copy(0, same) || !copy(m_held, end) || fseeko(m_file, 0, SEEK_END) != 0)
        return false;
    if (!m_progressInBody) {
        m_wrapper.current = same + (end - m_held);
        m_wrapper.last = int64_t(m_wrapper.current);
    }
    return true;
}

bool Download::StartInPlace(int64_t same)
{
    // A folder that may not be written, the file in it writable: the file sent is written over the one held from
    // where they differ, as no file can go beside it. What was held from there on is of another file anyway.
    KALP_LOG(Warning, "No file can be made beside %s: the changed file is written in place",
             m_path.toUtf8().constData());
    if (std::fflush(m_file) != 0 || fseeko(m_file, 0, SEEK_END) != 0)
        return false;
    // Any head that came before the body with `header` follows the bytes that stay.
    std::string heads(size_t(ftello(m_file) - m_held), '\0');
    if (fseeko(m_file, m_held, SEEK_SET) != 0 || std::fread(heads.data(), 1, heads.size(), m_file) != heads.size() ||
        ftruncate(fileno(m_file), same) != 0 || fseeko(m_file, 0, SEEK_END) != 0 ||
        std::fwrite(heads.data(), 1, heads.size(), m_file) != heads.size())
        return false;
    m_inPlaceFrom = same;
    if (!m_progressInBody) {
        m_wrapper.current = same + int64_t(heads.size());
        m_wrapper.last = int64_t(m_wrapper.current);
    }
    return true;
}

bool Download::FinishFile()
{
    if (m_sideFile)
        return m_sideFile->commit();
    // The whole file sent proved to be the start of a longer file held, which becomes it.
    if (m_skipBytes > 0 && !m_partOfHeld) {
        const int64_t length = m_held - int64_t(m_skipBytes);
        if (std::fflush(m_file) != 0 || ftruncate(fileno(m_file), length) != 0)
            return false;
        m_wrapper.current = length;
        m_wrapper.last = length;
    }
    return true;
}

void Download::RestoreFile()
{
    if (m_sideFile)
        m_sideFile->cancelWriting();
    // Of a file written in place, the bytes that agreed with the file sent are left.
    const int64_t held = m_inPlaceFrom >= 0 ? m_inPlaceFrom : m_held;
    if (std::fflush(m_file) == 0 && ftruncate(fileno(m_file), held) == 0 && !m_progressInBody) {
        m_wrapper.current = held;
        m_wrapper.last = held;
    }
}

size_t Download::ToReceiver(const char* data, size_t size)
{
    m_objectBytes += size;
    uint64_t skip = 0;
    if (!AcceptBlock(size, skip))
        return size;
    const uint64_t wanted = size - skip;
    const uint64_t taken = m_receiver(const_cast<char*>(data) + skip, 1, wanted, m_receiverData);
    return taken == wanted ? size : 0;
}
