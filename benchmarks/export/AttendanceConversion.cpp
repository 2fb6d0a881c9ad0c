// How fast extracted records become rows: 100,000 attendance records of one terminal, and 20,000 recognised faces of
// one recorder, pulled by the attendance extractor into the client's tables. Prints the times and rates.

#include "AttendanceConversion.h"

#include "System/Extraction/ExtractAttRecord.h"
#include "host/Host.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kAttendanceRecords = 100000;
constexpr int kFaces = 20000;
constexpr int kBatch = 1000;

/// The time of one extraction until its end, in milliseconds; infinite if it did not end.
double Extract(Ambrel::ExtractAttRecord& extractor, Ambrel::ExtractRecordType type, const QDateTime& begin,
               const QDateTime& end)
{
    // An event loop of its own: a test's wait sleeps between its checks, which would be measured with each page.
    QEventLoop loop;
    // Tells a finished extraction from a timeout, since both end the loop in the same way.
    bool finished = false;
    const auto connection = QObject::connect(&extractor, &Ambrel::ExtractAttRecord::sgnExtractFinish, [&] {
        finished = true;
        loop.quit();
    });
    // Gives up after ten minutes. It only quits the loop and leaves `finished` false, which makes
    // the result infinite. Bound to `loop`, the timer does nothing once this call has returned.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QString from = begin.toString("yyyy-MM-dd hh:mm:ss");
    QString to = end.toString("yyyy-MM-dd hh:mm:ss");
    QElapsedTimer timer;
    timer.start();
    extractor.SetExtractRecordType(type);
    // A result other than 0 means no start, so there is nothing to wait for. The end may also be
    // signalled during the start itself; a quit before exec has no effect, and the loop would then
    // wait for the timeout.
    if (extractor.StartExtractRecord(from, to) == 0 && !finished)
        loop.exec();
    // The lambda refers to locals of this call, and the caller uses the same extractor for a
    // second extraction.
    QObject::disconnect(connection);
    return finished ? static_cast<double>(timer.nsecsElapsed()) / 1e6 : qInf();
}

} // namespace

// Runs two extractions over the same two days, first a terminal's card records, then a recorder's
// faces. Both belong to one person, found by card number in the first and by user code in the
// second.
bool RunAttendanceConversion(host::Host& host)
{
    ULVOModel::_PERSON person;
    person.strCode = "U1";
    person.strCardNo = "CARD0001";
    host.Persons().AddPerson(person);

    const QDateTime end = QDateTime::currentDateTime();
    // Two days are 172800 seconds. The records lie one second apart from second 1 to 100000, the
    // faces from 10 to 20009, so all of them fall within the range.
    const QDateTime begin = end.addDays(-2);
    host::Device terminal{"Terminal", DeviceType::AttendanceTerminal};
    terminal.AddChannels(UnitType::Door, 4, "Door");
    const qint64 terminalId = host.Devices().Add(terminal);
    std::vector<ULVOLogic::tagAccessCardRec> records(kAttendanceRecords);
    for (int i = 0; i < kAttendanceRecords; ++i) {
        records[i].cardNo = "CARD0001";
        // Doors 0 to 3, matching the four door channels of the terminal.
        records[i].door = i % 4;
        records[i].success = true;
        records[i].time = begin.addSecs(1 + i).toMSecsSinceEpoch();
    }
    host.Logic().AccessRecords().AddRecords(terminalId, records);
    host.Logic().AccessRecords().SetBehaviour(terminalId, {kBatch, false, -1});

    Ambrel::ExtractAttRecord extractor;
    extractor.InitPtrInterfaceManager(nullptr);
    const double attendance = Extract(extractor, Ambrel::ExtractRecord_Attendance, begin, end);
    // Read before the faces are extracted, so that only the terminal's rows are counted.
    const size_t stored = host.Logic().AccessRecords().AttendanceRows().size();
    // Removed so that the second extraction is left with the recorder alone.
    host.Devices().Remove(terminalId);

    host::Device recorder{"Recorder", DeviceType::NetworkRecorder};
    recorder.faceRecognition = true;
    const qint64 recorderId = host.Devices().Add(recorder);
    host.Devices().Flush();
    // Names channel 0 of the recorder as an attendance point before its faces are extracted.
    host.Logic().AccessRecords().SetAttendancePoints({{recorderId, 0}});
    std::vector<host::IntelligentModule::FaceRecord> faces(kFaces);
    for (int i = 0; i < kFaces; ++i) {
        const QDateTime when = begin.addSecs(10 + i);
        faces[i].info.time = {when.date().year(), when.date().month(),  when.date().day(),
                              when.time().hour(), when.time().minute(), when.time().second()};
        faces[i].info.valid = 1;
        // Spells "U1", the code of the person added above.
        faces[i].info.userId[0] = 'U';
        faces[i].info.userId[1] = '1';
    }
    host.Sdk().Intelligent().AddFaceRecords(recorderId, faces);
    const double face = Extract(extractor, Ambrel::ExtractRecord_Attendance, begin, end);

    // The times are in milliseconds, hence the factor 1000: 100000 records in 2000 ms are 50000
    // per second. An extraction that did not end prints a rate of 0.
    std::printf("attendance_%d_ms=%.0f\nattendance_records_per_s=%.0f\nattendance_rows=%zu\nfaces_%d_ms=%.0f\n"
                "faces_per_s=%.0f\n",
                kAttendanceRecords, attendance, kAttendanceRecords / attendance * 1000, stored, kFaces, face,
                kFaces / face * 1000);
    // Each attendance record must have become exactly one row; fewer or more is a failure.
    return qIsFinite(attendance) && qIsFinite(face) && stored == static_cast<size_t>(kAttendanceRecords);
}
