// How exporting stored vehicle records grows with their number: 10,000 and then 100,000 records, one in ten with a
// picture of its own, exported from the search database into an archive. Prints the times, their ratio and the
// process's peak memory; then the time and the memory that reading the workbook of 100,000 rows back takes, and the
// time that a workbook of 200,000 rows takes to write with a three-cell merge in each against the same rows unmerged
// (the argument "merges" runs that alone).

#include "AttendanceConversion.h"
#include "DataSearchExport/CXlntExcelAPI.h"
#include "DataSearchExport/DataSearchExport.h"
#include "System/qsystem.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "host/Host.h"
#include "host/common/Allocator.h"
#include "support/ProcessFigures.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

#include <malloc.h>
#include <time.h>

namespace {

constexpr int kFew = 10000;
constexpr int kMany = 100000;
constexpr int kPictureEvery = 10;
constexpr int kPictureBytes = 2048;
constexpr int kBatch = 10000;
constexpr int kChannels = 16;
constexpr qint64 kDevice = 1;

/// Stores the records numbered from `first` up to `last`, excluded, in batches.
bool Store(int first, int last, const QString& pictures)
{
    const QDateTime start(QDate(2026, 12, 1), QTime(0, 0));
    const QByteArray picture(kPictureBytes, 'p');
    for (int batchStart = first; batchStart < last; batchStart += kBatch) {
        std::vector<ULVOModel::tagVehicleData> rows;
        for (int number = batchStart; number < std::min(last, batchStart + kBatch); ++number) {
            ULVOModel::tagVehicleData row;
            row.strDeviceId = std::to_string(kDevice);
            row.strChannelNo = std::to_string(number % kChannels);
            row.strTime = start.addSecs(number).toString("yyyy-MM-dd hh:mm:ss").toStdString();
            row.strPlateNumber = "P" + std::to_string(number);
            row.nVehicleColor = number % 13;
            row.nVehicleType = number % 10;
            row.nVehicleBrand = number % 16;
            row.nPlateColor = number % 6;
            if (number % kPictureEvery == 0) {
                const QString path = QString("%1/car-%2.jpg").arg(pictures).arg(number);
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size())
                    return false;
                row.strScenePicPath = path.toStdString();
            }
            rows.push_back(std::move(row));
        }
        if (ULVOModel::DataSearchDBManager::GetInstance()->WriteDataSearchData({}, rows, {}, {}) != 0)
            return false;
    }
    return true;
}

/// The time of one export of every stored record, in milliseconds; infinite if it failed.
double Export(const QString& target)
{
    QElapsedTimer timer;
    timer.start();
    Ambrel::DataSearchExport exporter;
    if (!exporter.ExportVehicleExcelFile(target, {}, {}) || !QFileInfo(target).isFile())
        return qInf();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

/// The processor time this thread has spent, in milliseconds.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Reading
{
    /// Infinite if it failed.
    double ms = qInf();
    /// On the reading thread, which is all the reading takes: what the other work of the machine changes least.
    double cpuMs = 0;
    /// What the process grew by at its peak while reading.
    qint64 peakKb = 0;
};

/// Reads back the workbook that an export packed into `archive`.
Reading ReadBack(const QString& archive, const QString& folder)
{
    QProcess unpack;
    unpack.start("7z", {"x", "-y", "-o" + folder, archive});
    if (!unpack.waitForFinished(-1) || unpack.exitCode() != 0)
        return {};
    QString workbook;
    for (const QFileInfo& stamp : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QFileInfo& file : QDir(stamp.filePath()).entryInfoList({"*.xlsx"}, QDir::Files))
            workbook = file.filePath();
    }
    // What the export freed goes back first, and the peak starts again from here, so that only the reading counts.
    malloc_trim(0);
    QFile peak("/proc/self/clear_refs");
    if (!peak.open(QIODevice::WriteOnly) || peak.write("5") != 1)
        return {};
    peak.close();
    const qint64 before = ResidentKb();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ThreadCpuMs();
    CXlntExcelAPI reader;
    const bool read = !workbook.isEmpty() && reader.OpenExcel(QFile::encodeName(workbook).toStdString(), false) &&
                      reader.GetRowCout() == kMany + 1;
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return {read ? ms : qInf(), ThreadCpuMs() - cpuStart, PeakResidentKb() - before};
}

constexpr int kMergedRows = 200000;

enum class Rows
{
    /// Each row's text in its first cell alone.
    Text,
    /// The text and two empty cells, the cells that a merge of three holds, unmerged.
    ThreeCells,
    /// The three cells merged.
    Merged
};

/// The time to fill and save a workbook of `kMergedRows` rows, in milliseconds; infinite if it failed.
double WriteRows(const QString& path, Rows rows)
{
    QElapsedTimer timer;
    timer.start();
    CXlntExcelAPI writer;
    if (!writer.OpenExcel(QFile::encodeName(path).toStdString(), true))
        return qInf();
    writer.SetCellContextProperty();
    for (int row = 1; row <= kMergedRows; ++row) {
        const std::string text = "row " + std::to_string(row);
        if (rows == Rows::Merged) {
            if (!writer.SetMergeCellValue(row, 1, row, 3, text))
                return qInf();
            continue;
        }
        writer.SetCellValue(row, 1, text);
        if (rows == Rows::ThreeCells) {
            writer.SetCellValue(row, 2, "");
            writer.SetCellValue(row, 3, "");
        }
    }
    return writer.Save() ? static_cast<double>(timer.nsecsElapsed()) / 1e6 : qInf();
}

/// Prints the times of the three kinds of rows; false if one failed.
bool WriteMergedRows(const QString& folder)
{
    const double text = WriteRows(folder + "/text.xlsx", Rows::Text);
    const double cells = WriteRows(folder + "/cells.xlsx", Rows::ThreeCells);
    const double merged = WriteRows(folder + "/merged.xlsx", Rows::Merged);
    std::printf("write_%d_text_ms=%.0f\nwrite_%d_cells_ms=%.0f\nwrite_%d_merged_ms=%.0f\nmerged_ratio=%.2f\n"
                "merged_to_text_ratio=%.2f\n",
                kMergedRows, text, kMergedRows, cells, kMergedRows, merged, merged / cells, merged / text);
    return qIsFinite(text) && qIsFinite(cells) && qIsFinite(merged);
}

} // namespace

int main(int argc, char** argv)
{
    // As a host does before its threads start, so that memory is measured as a host would see it.
    host::KeepFewAllocatorArenas();
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    host::Host host;
    host::Device recorder{"Recorder"};
    recorder.id = kDevice;
    recorder.type = DeviceType::NetworkRecorder;
    recorder.AddChannels(UnitType::Video, kChannels);
    host.Devices().Add(recorder);
    QSystem::GetInstance()->InitAmbrel(host.Modules());
    QSystem::GetInstance()->m_stProductSettings.m_strLanguageCode = "en";

    const QString pictures = Sandbox::Folder() + "/pictures";
    const QString targets = Sandbox::Folder() + "/targets";
    QDir().mkpath(pictures);
    QDir().mkpath(targets);
    // "merges" writes the rows of merges and their unmerged counterparts alone.
    if (QApplication::arguments().value(1) == "merges")
        return WriteMergedRows(targets) ? 0 : 1;

    if (!Store(0, kFew, pictures))
        return 1;
    const double few = Export(targets + "/few.zip");
    if (!Store(kFew, kMany, pictures))
        return 1;
    const double many = Export(targets + "/many.zip");

    std::printf("export_%d_ms=%.0f\nexport_%d_ms=%.0f\nexport_ratio=%.1f\npictures=%d\npeak_rss_mb=%.0f\n", kFew, few,
                kMany, many, many / few, kMany / kPictureEvery, static_cast<double>(PeakResidentKb()) / 1024);
    const Reading reading = ReadBack(targets + "/many.zip", Sandbox::Folder() + "/unpacked");
    std::printf("read_%d_ms=%.0f\nread_%d_cpu_ms=%.0f\nread_peak_mb=%.0f\n", kMany, reading.ms, kMany, reading.cpuMs,
                static_cast<double>(reading.peakKb) / 1024);
    const bool wrote = WriteMergedRows(targets);
    const bool converted = RunAttendanceConversion(host);
    QSystem::DelInstance();
    return qIsFinite(many) && qIsFinite(few) && qIsFinite(reading.ms) && wrote && converted ? 0 : 1;
}
