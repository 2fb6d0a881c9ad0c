#pragma once

#include "Common/Export.h"
#include "JorvSdk/SearchRecords.h"
#include "ULVOModel/DataSearchRecords.h"

#include <boost/shared_ptr.hpp>

#include <QObject>
#include <QString>

#include <vector>

namespace Ambrel {

class ExportJob;

/// Writes search results into one ".xlsx" workbook with their pictures beside it, packs both into one archive with
/// the archiver and moves the archive to the target path. The platform exports take the records given, or, given
/// none, every record of the search database that matches the condition, page by page. An export runs on the caller's
/// thread and blocks it, also while the archiver runs; exports may run at once, each in a folder of its own.
///
/// Each export gives true only when the new archive lies at the target path; an existing target is left as it was
/// and fails the export. SgnProgress carries 5, 10, ... 95 during the platform exports.
class AMBREL_EXPORT DataSearchExport : public QObject
{
    Q_OBJECT

public:
    DataSearchExport();
    ~DataSearchExport() override;

    bool ExportBehaviorAnalysisExcelFile(QString targetPath, ULVOModel::BehaviorAnalysisParam condition,
                                         std::vector<ULVOModel::tagBehaviorAnalysisData> records);
    bool ExportVehicleExcelFile(QString targetPath, ULVOModel::QueryVehicleDataParam condition,
                                std::vector<ULVOModel::tagVehicleData> records);
    bool ExportFaceFeatureExcelFile(QString targetPath, ULVOModel::tagFaceFeatureSearchCondition condition,
                                    std::vector<ULVOModel::FaceFeatureData> records);
    bool ExportBodyFeatureExcelFile(QString targetPath, ULVOModel::tagBodyFeatureSearchCondition condition,
                                    std::vector<ULVOModel::BodyFeatureData> records);

    /// Records that a search on devices found; an empty pointer is skipped.
    bool ExportDevVehicleFeatureExcelFile(QString targetPath,
                                          std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryVehicle>> records);
    bool ExportDevBodyFeatureExcelFile(QString targetPath,
                                       std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryHuman>> records);
    bool ExportDevFaceFeatureExcelFile(QString targetPath,
                                       std::vector<boost::shared_ptr<JorvSdk::tagFaceData>> records);

signals:
    void SgnProgress(int percent);

private:
    friend class ExportJob;
    struct Kinds;

    template <typename Kind, typename Condition, typename Record>
    bool ExportFromPlatform(const QString& targetPath, Condition& condition, std::vector<Record>& records);
    template <typename Kind, typename Record>
    bool ExportFromDevices(const QString& targetPath, const std::vector<boost::shared_ptr<Record>>& records);

    template <typename Kind, typename Records>
    bool PackageRecords(ExportJob& job, const Records& records);
    // The export folder and the copies of the given records' pictures.
    bool PackageFileNamePath(ExportJob& job, const std::vector<ULVOModel::tagBehaviorAnalysisData>& records);
    bool PackageVehicleFileNamePath(ExportJob& job, const std::vector<ULVOModel::tagVehicleData>& records);
    bool PackageFaceFeatureFileNamePath(ExportJob& job, const std::vector<ULVOModel::FaceFeatureData>& records);
    bool PackageBodyFeatureFileNamePath(ExportJob& job, const std::vector<ULVOModel::BodyFeatureData>& records);
    bool PackageDevFaceFeatureFileNamePath(ExportJob& job,
                                           const std::vector<boost::shared_ptr<JorvSdk::tagFaceData>>& records);
    bool
    PackageDevVehicleFeatureFileNamePath(ExportJob& job,
                                         const std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryVehicle>>& records);
    bool PackageDevBodyFeatureFileNamePath(ExportJob& job,
                                           const std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryHuman>>& records);

    /// The folder base/name, made with its parents where missing.
    bool CreateDir(const std::string& base, const std::string& name, QString& path);

    // Column titles by 0-based index; empty outside the export's columns.
    QString GetInfoTypeStrBehaviorAnalysis(int column);
    QString GetInfoTypeStrVehicle(int column);
    QString GetInfoTypeStr_FaceFeature(int column);
    QString GetInfoTypeStr_BodyFeature(int column);
};

} // namespace Ambrel
