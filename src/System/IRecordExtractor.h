#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Ambrel {

enum ExtractRecordType
{
    ExtractRecord_Attendance = 0,
    ExtractRecord_AccessControl = 1,
    ExtractRecord_Both = 2,
};

/// What the extraction missions need of whoever pulls records from devices. It is made, called and destroyed on the
/// mission thread, which runs an event loop. Times are local, as "yyyy-MM-dd hh:mm:ss".
class IRecordExtractor
{
public:
    virtual ~IRecordExtractor() = default;

    virtual void SetExtractRecordType(ExtractRecordType type) = 0;
    virtual void SetIsExtractPic(bool withPictures) = 0;

    /// Starts on every device of the chosen record type and returns at once.
    virtual int StartExtractRecord(QString& start, QString& end) = 0;

    /// Starts each device where its last extraction ended, or at `start` if it has had none.
    virtual int StartExtractRecordByDevID(QString& start, std::vector<qint64> devices) = 0;

    virtual bool ExtractRuning() = 0;
};

/// Gives an extractor that already has its host interfaces.
using RecordExtractorFactory = std::function<std::unique_ptr<IRecordExtractor>()>;

} // namespace Ambrel
