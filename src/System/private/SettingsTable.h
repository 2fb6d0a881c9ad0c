#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <variant>
#include <vector>

namespace UICommonMdl {
class CIniFile;
}

/// Describes an INI section as rows that are bound to the fields of a record, and reads, writes and resets by them.
namespace Settings {

/// A flag that is read as a number, so that "true" is false.
struct NumericFlag
{
    bool* field;
};

/// A retention time. A text that is no number loads as -1: the usual 0 would let everything expire.
struct Days
{
    int* field;
};

/// Held and stored with forward slashes.
struct Folder
{
    QString* field;
};

/// Stored with forward slashes, and loaded relative to the application folder where it lies inside it.
struct SoundFile
{
    QString* field;
};

/// Stored enciphered with the per-installation value. One from another installation loads as empty.
struct Secret
{
    QString* field;
};

/// No field: the row's default is what gets written.
struct Constant
{
};

/// A plain flag is stored as 0 or 1, a list as one text with commas.
using Field =
    std::variant<int*, qint64*, bool*, QString*, QStringList*, NumericFlag, Days, Folder, SoundFile, Secret, Constant>;

/// The operations that a row takes part in. Reading gives a row without kRead its default, whatever the file holds.
enum Use : unsigned
{
    kRead = 1,
    kWrite = 2,
    kReset = 4,
    kReadWrite = kRead | kWrite,
    kAll = kRead | kWrite | kReset,
};

struct Row
{
    QString key;
    Field field;
    QVariant fallback = {};
    unsigned use = kReadWrite;
    QVariant resetValue = {}; ///< Only where it differs from `fallback`.
};

struct Section
{
    QString name;
    std::vector<Row> rows;
};

using Sections = std::vector<Section>;

/// Bounds the numbered lists, whose length comes from a file.
constexpr int kMaxListLength = 1000;

void Read(UICommonMdl::CIniFile& file, const Sections& sections);

/// Flushes the file once and logs a failure. Of two rows with one key the later wins.
void Write(UICommonMdl::CIniFile& file, const Sections& sections);

void Reset(const Sections& sections);

inline QString NumberedKey(const char* name, int number)
{
    return QLatin1String(name) + QString::number(number);
}

} // namespace Settings
