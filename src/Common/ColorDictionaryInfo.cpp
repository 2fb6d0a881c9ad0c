#include "Common/ColorDictionaryInfo.h"

#include "Common/XmlFile.h"
#include "UICommonMdl/CommonFun.h"
#include "kalp/Log.h"

namespace {

std::vector<ColorDictionaryInfo> ReadTargetXml(const char* name)
{
    const QString path = UICommonMdl::CommonFun::GetSkinPath("Ambrel/xml", name) + ".xml";
    kalp::pugi::xml_document document;
    if (Common::LoadXml(path, document) == Common::XmlLoad::Missing)
        KALP_LOG(Error, "%s not exists", qUtf8Printable(path));

    // Every node from the first colour on counts as an entry, whatever its name.
    std::vector<ColorDictionaryInfo> entries;
    for (auto node = document.child(name).child("ColorInfo"); node; node = node.next_sibling()) {
        entries.push_back({node.attribute("id").as_int(), unsigned(node.attribute("idCode").as_int()),
                           node.attribute("strMemo").value(), node.attribute("strInName").value(),
                           node.attribute("strParam1").value(), node.attribute("strParam2").value()});
    }
    return entries;
}

std::vector<ColorDictionaryInfo> InitDictonaryInfo()
{
    KALP_LOG(Info, "read dictonary xml");
    return ReadTargetXml("ColorDictionary");
}

} // namespace

CColorDictionaryInfo::CColorDictionaryInfo(QObject* parent)
    : QObject(parent)
    , m_entries(InitDictonaryInfo())
{}

void CColorDictionaryInfo::GetColorDictionary(std::vector<ColorDictionaryInfo>& list) const
{
    list = m_entries;
}

int CColorDictionaryInfo::GetColorDictionaryByCode(unsigned int code, ColorDictionaryInfo& info) const
{
    for (const ColorDictionaryInfo& entry : m_entries) {
        if (entry.idCode == code) {
            info = entry;
            return 0;
        }
    }
    return -1;
}

int CColorDictionaryInfo::GetColorDictionaryByInName(std::string name, ColorDictionaryInfo& info) const
{
    for (const ColorDictionaryInfo& entry : m_entries) {
        if (entry.strInName == name) {
            info = entry;
            return 0;
        }
        if (entry.strInName == "Unknown") {
            info = entry;
            info.strInName = entry.strParam2;
        }
    }
    return -1;
}
