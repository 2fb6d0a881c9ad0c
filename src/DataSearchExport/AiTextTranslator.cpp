#include "DataSearchExport/AiTextTranslator.h"

#include "Common/LocalTime.h"
#include "DataSearch/DictionaryInfo.h"
#include "DataSearchExport/private/DictionaryText.h"

#include <QDateTime>

namespace Ambrel {
namespace {

struct CodeText
{
    qint64 code;
    const char* text;
};

using Lookup = int (DataSearch::CDictionaryInfo::*)(qint64, DataSearch::DictionaryInfo&) const;

constexpr CodeText kGenders[] = {{0, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Male")},
                                 {1, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Female")}};
constexpr CodeText kMasks[] = {{2, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Wear mask")},
                               {3, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "No Mask")}};
constexpr CodeText kBeards[] = {{2, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Bearded")},
                                {3, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "No beard")}};
constexpr CodeText kCoats[] = {{2, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Long Sleeve")},
                               {3, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Short sleeve")}};
constexpr CodeText kTrousers[] = {{2, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Trousers")},
                                  {3, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Shorts")},
                                  {4, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Skirt")}};
constexpr CodeText kHats[] = {{2, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Not Have")},
                              {3, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Have")}};
constexpr CodeText kPersonTypes[] = {{0, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Normal User")},
                                     {1, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "BlockList User")},
                                     {2, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Visitor User")},
                                     {3, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Patrol User")},
                                     {4, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "VIP User")},
                                     {6, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Other User")}};

// Lower bounds, highest first.
constexpr CodeText kAgeGroups[] = {{60, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Old age(>60)")},
                                   {40, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Middle age(40-59)")},
                                   {20, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Youth(20-39)")},
                                   {14, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Juvenile(14-19)")},
                                   {7, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Children(7-13)")},
                                   {0, QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Child(0-6)")}};

constexpr char kUnknown[] = QT_TRANSLATE_NOOP("Ambrel::AiTextTranslator", "Unknown");

template <size_t N>
std::string Fixed(const CodeText (&table)[N], qint64 code, const char* otherwise)
{
    for (const CodeText& entry : table)
        if (entry.code == code)
            return AiTextTranslator::tr(entry.text).toStdString();
    return otherwise ? AiTextTranslator::tr(otherwise).toStdString() : std::string();
}

std::string Dictionary(Lookup lookup, int code)
{
    DataSearch::DictionaryInfo entry;
    if ((DataSearch::CDictionaryInfo::GetInstance()->*lookup)(qint64(code), entry) != 0)
        return AiTextTranslator::tr(kUnknown).toStdString();
    return GetDictionaryTextByLanguage(entry).toStdString();
}

} // namespace

AiTextTranslator::AiTextTranslator() = default;
AiTextTranslator::~AiTextTranslator() = default;

std::string AiTextTranslator::TransGender(int gender)
{
    return Fixed(kGenders, gender, kUnknown);
}

std::string AiTextTranslator::TransAgeGroup(int age)
{
    for (const CodeText& group : kAgeGroups)
        if (age >= group.code)
            return tr(group.text).toStdString();
    return tr(kUnknown).toStdString();
}

std::string AiTextTranslator::TransGlasses(int glasses)
{
    return Dictionary(&DataSearch::CDictionaryInfo::GetGlassesTypeDictionaryByCode, glasses);
}

std::string AiTextTranslator::TransMask(int mask)
{
    return Fixed(kMasks, mask, kUnknown);
}

std::string AiTextTranslator::TransEmotion(int emotion)
{
    return Dictionary(&DataSearch::CDictionaryInfo::GetEmotionTypeDictionaryByCode, emotion);
}

std::string AiTextTranslator::TransBeard(int beard)
{
    return Fixed(kBeards, beard, kUnknown);
}

std::string AiTextTranslator::TransTimestamp(qint64 seconds)
{
    const quint32 low = quint32(quint64(seconds) & 0xFFFFFFFFu);
    return QDateTime::fromSecsSinceEpoch(qint64(low), Qt::LocalTime).toString(Common::kLocalTimeFormat).toStdString();
}

std::string AiTextTranslator::TransFileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AiTextTranslator::TransCoat(int coat)
{
    return Fixed(kCoats, coat, kUnknown);
}

std::string AiTextTranslator::TransCoatColor(int color)
{
    return Dictionary(&DataSearch::CDictionaryInfo::GetClothesColorDictionaryByCode, color);
}

std::string AiTextTranslator::TransTrousers(int trousers)
{
    return Fixed(kTrousers, trousers, kUnknown);
}

std::string AiTextTranslator::TransTrousersColor(int color)
{
    return Dictionary(&DataSearch::CDictionaryInfo::GetClothesColorDictionaryByCode, color);
}

std::string AiTextTranslator::TransHat(int hat)
{
    return Fixed(kHats, hat, kUnknown);
}

std::string AiTextTranslator::TransBag(int bag)
{
    return Dictionary(&DataSearch::CDictionaryInfo::GetBagTypeDictionaryByCode, bag);
}

std::string AiTextTranslator::TransPersonType(qint64 type)
{
    return Fixed(kPersonTypes, type, nullptr);
}

} // namespace Ambrel
