#include "DataSearch/DictionaryInfo.h"

#include "Common/GlobalDataCenter.h"
#include "Common/XmlFile.h"
#include "kalp/Log.h"

namespace DataSearch {
namespace {

constexpr char kFileName[] = "DataSearchDictionary.xml";
constexpr char kRoot[] = "DataSearchDictionary";

constexpr int kFound = 0;
constexpr int kNotFound = -1;

std::map<std::string, CDictionaryInfo::Table> ReadTables()
{
    const QString path = QString::fromStdString(Common::DataCenter().GetSystemConfDirPath() + kFileName);
    kalp::pugi::xml_document document;
    if (Common::LoadXml(path, document, kRoot) != Common::XmlLoad::Loaded)
        KALP_LOG(Error, "The attribute dictionary %s cannot be read", qUtf8Printable(path));

    std::map<std::string, CDictionaryInfo::Table> tables;
    for (auto table = document.child(kRoot).child("Table"); table; table = table.next_sibling("Table")) {
        CDictionaryInfo::Table& entries = tables[table.attribute("name").value()];
        qint64 id = 0;
        for (auto node = table.child("Entry"); node; node = node.next_sibling("Entry")) {
            DictionaryInfo info;
            info.nId = ++id;
            info.nCode = node.attribute("code").as_int();
            info.strInName = node.attribute("inName").value();
            info.strChinese = node.attribute("zh_cn").value();
            info.strEnglish = node.attribute("en").value();
            info.strSpanish = node.attribute("es").value();
            info.strFrench = node.attribute("fr").value();
            if (!info.strInName.empty())
                entries.codeByInName.emplace(info.strInName, info.nCode);
            entries.byCode.emplace(info.nCode, std::move(info));
        }
    }
    return tables;
}

} // namespace

CDictionaryInfo* CDictionaryInfo::GetInstance()
{
    static CDictionaryInfo instance;
    return &instance;
}

CDictionaryInfo::CDictionaryInfo()
    : m_tables(ReadTables())
{}

int CDictionaryInfo::ByCode(const char* table, qint64 code, DictionaryInfo& info) const
{
    const auto entries = m_tables.find(table);
    if (entries == m_tables.end())
        return kNotFound;
    const auto entry = entries->second.byCode.find(code);
    if (entry == entries->second.byCode.end())
        return kNotFound;
    info = entry->second;
    return kFound;
}

int CDictionaryInfo::ByInName(const char* table, const std::string& name, DictionaryInfo& info) const
{
    const auto entries = m_tables.find(table);
    if (entries == m_tables.end())
        return kNotFound;
    const auto code = entries->second.codeByInName.find(name);
    return code == entries->second.codeByInName.end() ? kNotFound : ByCode(table, code->second, info);
}

int CDictionaryInfo::GetGlassesTypeDictionaryByCode(qint64 code, DictionaryInfo& info) const
{
    return ByCode("GlassesType", code, info);
}

int CDictionaryInfo::GetEmotionTypeDictionaryByCode(qint64 code, DictionaryInfo& info) const
{
    return ByCode("EmotionType", code, info);
}

int CDictionaryInfo::GetClothesColorDictionaryByCode(qint64 code, DictionaryInfo& info) const
{
    return ByCode("ClothesColor", code, info);
}

int CDictionaryInfo::GetBagTypeDictionaryByCode(qint64 code, DictionaryInfo& info) const
{
    return ByCode("BagType", code, info);
}

int CDictionaryInfo::GetCarColorDictionaryByCode(qint64 code, DictionaryInfo& info) const
{
    return ByCode("CarColor", code, info);
}

int CDictionaryInfo::GetCarTypeDictionaryByCode(qint64 code, DictionaryInfo& info) const
{
    return ByCode("CarType", code, info);
}

int CDictionaryInfo::GetCarBrandDictionaryByCode(qint64 code, DictionaryInfo& info) const
{
    return ByCode("CarBrand", code, info);
}

int CDictionaryInfo::GetCarNumColorDictionaryByCode(qint64 code, DictionaryInfo& info) const
{
    return ByCode("CarNumColor", code, info);
}

int CDictionaryInfo::GetCarTypeDictionaryByInName(const std::string& name, DictionaryInfo& info) const
{
    return ByInName("CarType", name, info);
}

int CDictionaryInfo::GetCarBrandDictionaryByInName(const std::string& name, DictionaryInfo& info) const
{
    return ByInName("CarBrand", name, info);
}

int CDictionaryInfo::GetCarColorDictionaryByInName(const std::string& name, DictionaryInfo& info) const
{
    return ByInName("CarColor", name, info);
}

int CDictionaryInfo::GetCarNumColorDictionaryByInName(const std::string& name, DictionaryInfo& info) const
{
    return ByInName("CarNumColor", name, info);
}

} // namespace DataSearch
