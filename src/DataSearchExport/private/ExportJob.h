#pragma once

#include "DataSearchExport/AiTextTranslator.h"
#include "DataSearchExport/CXlntExcelAPI.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace Ambrel {

class DataSearchExport;

/// One export, from its folder to the archive at the target path: a working folder of its own under
/// "<picture folder>/Export", holding the folder named by the stamp (workbook and picture copies) and the archive
/// until it moves. The working folder goes when the job ends, whatever the result; while it lives a lock file beside
/// it names its process, so that the next export clears what a killed one left. The caller's thread.
class ExportJob
{
public:
    /// The last row a sheet has.
    static constexpr int kLastSheetRow = 1048576;

    ExportJob(DataSearchExport& owner, const QString& targetPath);
    ~ExportJob();
    Q_DISABLE_COPY(ExportJob)

    /// Makes the working folder and the stamp folder in it; false, logged, when it cannot.
    bool MakeFolder();
    bool HasFolder() const { return !m_exportFolder.isEmpty(); }

    /// Copies a picture into the stamp folder once per source; a source of a name already taken gets a name of its
    /// own. Missing, empty or unreadable sources are left out.
    void CopyPicture(const std::string& source);

    /// Opens the workbook for `count` records; false, logged, when it cannot or they would not fit in its sheet.
    bool OpenWorkbook(int count);
    /// Row 1 in the header look, then the content look for the rows.
    void WriteTitles(const QStringList& titles);
    /// Starts the next record's row with its running number; false, logged, when the sheet has no row left.
    bool BeginRecord();
    void Text(const std::string& text);
    void Text(const QString& text) { Text(text.toStdString()); }
    /// A link to the picture's copy, or an empty cell when there is none.
    void Picture(const std::string& source);
    /// Records begun so far.
    int RecordCount() const { return m_records; }

    /// The channel's display name, asked of the device manager once per export.
    const std::string& ChannelName(qint64 deviceId, int channel);
    /// The alarm manager's name of an event type, once per export.
    const std::string& EventName(int type);
    AiTextTranslator& Translator() { return m_translator; }

    /// Saves the workbook, packs the stamp folder and moves the archive to the target; true only when the new
    /// archive is there.
    bool Finish();

private:
    bool Pack();
    bool Move();

    DataSearchExport& m_owner;
    QString m_targetPath;
    QString m_targetName;
    QString m_workFolder;
    std::unique_ptr<QLockFile> m_ownerLock; ///< Held while the working folder is in use.
    QString m_stamp;
    QString m_exportFolder;
    QString m_workbookPath;
    QString m_archivePath;

    std::unordered_map<std::string, std::string> m_copyBySource; ///< Empty: the copy failed.
    std::set<std::string> m_namesTaken;

    CXlntExcelAPI m_workbook;
    AiTextTranslator m_translator;
    int m_row = 1;
    int m_column = 1;
    int m_records = 0;

    std::map<std::pair<qint64, int>, std::string> m_channelNames;
    std::map<int, std::string> m_eventNames;
};

} // namespace Ambrel
