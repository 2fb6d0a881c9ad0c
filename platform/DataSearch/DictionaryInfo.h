#pragma once

#include <QtGlobal>

#include <map>
#include <memory>
#include <string>

namespace DataSearch {

/// One entry of an attribute dictionary. Texts are UTF-8.
struct DictionaryInfo
{
    qint64 nId = 0;
    int nCode = 0;
    std::string strChinese; ///< For "zh_cn".
    std::string strEnglish; ///< For "en".
    std::string strInName;  ///< The name that devices report.
    std::string strMemo;    ///< Not shown.
    std::string strSpanish; ///< For "es".
    std::string strFrench;  ///< For "fr".
};

/// The attribute dictionaries of intelligent records: eight tables by code, four of them also by the name that
/// devices report. Read once from "DataSearchDictionary.xml" of the system configuration folder. Each lookup fills
/// the entry and gives 0, or gives -1 and leaves it as it was. Callable from any thread.
class CDictionaryInfo
{
public:
    static CDictionaryInfo* GetInstance();

    int GetGlassesTypeDictionaryByCode(qint64 code, DictionaryInfo& info) const;
    int GetEmotionTypeDictionaryByCode(qint64 code, DictionaryInfo& info) const;
    int GetClothesColorDictionaryByCode(qint64 code, DictionaryInfo& info) const;
    int GetBagTypeDictionaryByCode(qint64 code, DictionaryInfo& info) const;
    int GetCarColorDictionaryByCode(qint64 code, DictionaryInfo& info) const;
    int GetCarTypeDictionaryByCode(qint64 code, DictionaryInfo& info) const;
    int GetCarBrandDictionaryByCode(qint64 code, DictionaryInfo& info) const;
    int GetCarNumColorDictionaryByCode(qint64 code, DictionaryInfo& info) const;

    int GetCarTypeDictionaryByInName(const std::string& name, DictionaryInfo& info) const;
    int GetCarBrandDictionaryByInName(const std::string& name, DictionaryInfo& info) const;
    int GetCarColorDictionaryByInName(const std::string& name, DictionaryInfo& info) const;
    int GetCarNumColorDictionaryByInName(const std::string& name, DictionaryInfo& info) const;

    struct Table
    {
        std::map<qint64, DictionaryInfo> byCode;
        std::map<std::string, qint64> codeByInName;
    };

private:
    CDictionaryInfo();

    int ByCode(const char* table, qint64 code, DictionaryInfo& info) const;
    int ByInName(const char* table, const std::string& name, DictionaryInfo& info) const;

    std::map<std::string, Table> m_tables;
};

} // namespace DataSearch
