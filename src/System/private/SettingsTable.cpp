#include "System/private/SettingsTable.h"

#include "Encryption/EncCommonAPI.h"
#include "System/private/PathRules.h"
#include "UICommonMdl/IniFile.h"

namespace Settings {
namespace {

constexpr int kNoRetentionTime = -1;

/// Puts a stored value into a field.
struct Loader
{
    const QVariant& value;

    void operator()(int* field) const { *field = value.toInt(); }
    void operator()(qint64* field) const { *field = value.toLongLong(); }
    void operator()(bool* field) const { *field = value.toBool(); }
    void operator()(QString* field) const { *field = value.toString(); }
    void operator()(QStringList* field) const { *field = value.toString().split(','); }
    void operator()(NumericFlag flag) const { *flag.field = value.toInt() != 0; }
    void operator()(Folder folder) const { *folder.field = value.toString().replace('\\', '/'); }
    void operator()(SoundFile sound) const { *sound.field = PathRules::RelativeToApplication(value.toString()); }
    void operator()(Constant) const {}

    void operator()(Days days) const
    {
        bool isNumber = false;
        const int number = value.toString().toInt(&isNumber);
        *days.field = isNumber ? number : kNoRetentionTime;
    }

    void operator()(Secret secret) const
    {
        QByteArray plain;
        QByteArray installation;
        const bool isOurs = EncCommonAPI::FastUnEnc(value.toString().toUtf8(), plain, installation) == 0 &&
                            installation == EncCommonAPI::GetPCValue();
        *secret.field = isOurs ? QString::fromUtf8(plain.constData()) : QString();
    }
};

/// Gives the stored form of a field. Paths get their forward slashes in the field too.
struct Storer
{
    const QVariant& constant;

    QVariant operator()(const int* field) const { return *field; }
    QVariant operator()(const qint64* field) const { return *field; }
    QVariant operator()(const bool* field) const { return int(*field); }
    QVariant operator()(const QString* field) const { return *field; }
    QVariant operator()(const QStringList* field) const { return field->join(','); }
    QVariant operator()(NumericFlag flag) const { return int(*flag.field); }
    QVariant operator()(Days days) const { return *days.field; }
    QVariant operator()(Folder folder) const { return folder.field->replace('\\', '/'); }
    QVariant operator()(SoundFile sound) const { return sound.field->replace('\\', '/'); }
    QVariant operator()(Constant) const { return constant; }

    QVariant operator()(Secret secret) const
    {
        QByteArray cipher;
        if (!secret.field->isEmpty())
            EncCommonAPI::FastEnc(secret.field->toUtf8(), EncCommonAPI::GetPCValue(), cipher);
        return QString::fromLatin1(cipher);
    }
};

} // namespace

void Read(UICommonMdl::CIniFile& file, const Sections& sections)
{
    for (const Section& section : sections) {
        for (const Row& row : section.rows) {
            const QVariant value = row.use & kRead ? file.ReadValue(section.name, row.key, row.fallback) : row.fallback;
            std::visit(Loader{value}, row.field);
        }
    }
}

void Write(UICommonMdl::CIniFile& file, const Sections& sections)
{
    QMap<QString, QVariantMap> values;
    for (const Section& section : sections) {
        for (const Row& row : section.rows) {
            if (row.use & kWrite)
                values[section.name][row.key] = std::visit(Storer{row.fallback}, row.field);
        }
    }
    file.WriteSections(values);
}

void Reset(const Sections& sections)
{
    for (const Section& section : sections) {
        for (const Row& row : section.rows) {
            if (row.use & kReset)
                std::visit(Loader{row.resetValue.isValid() ? row.resetValue : row.fallback}, row.field);
        }
    }
}

} // namespace Settings
