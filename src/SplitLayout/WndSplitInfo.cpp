#include "Common/XmlFile.h"
#include "SplitLayout/SplitXml.h"
#include "kalp/Log.h"

#include <QFile>

#include <algorithm>

namespace {

using kalp::pugi::xml_document;
using kalp::pugi::xml_node;

constexpr char kRootElement[] = "WndSplit";

using Layouts = std::array<tagSplitInfo, WndSplitInfo::kMaxLayouts>;

struct Section
{
    const char* element;
    std::int32_t WndSplitInfo::*count;
    Layouts WndSplitInfo::*layouts;
};

constexpr Section kSections[] = {{"NormalSplit", &WndSplitInfo::normalCount, &WndSplitInfo::normal},
                                 {"CustomSplit", &WndSplitInfo::customCount, &WndSplitInfo::custom},
                                 {"SpecialSplit", &WndSplitInfo::specialCount, &WndSplitInfo::special}};

int ClampedCount(int count)
{
    return std::clamp(count, 0, WndSplitInfo::kMaxLayouts);
}

bool IsIntactFile(const char* path)
{
    WndSplitInfo stored;
    return stored.Load(path) && std::all_of(std::begin(kSections), std::end(kSections), [&](const Section& section) {
               const auto& layouts = stored.*section.layouts;
               return std::all_of(layouts.begin(), layouts.end(), SplitLayout::IsWithinBounds);
           });
}

/// The layouts to write. One that is out of bounds goes as the empty layout: its original stays in the damaged
/// file set aside, and a file written here must not be judged damaged, and set aside, at every later save.
Layouts Writable(const Layouts& layouts, int count, const char* element)
{
    Layouts writable = layouts;
    for (int index = 0; index < count; ++index) {
        if (!SplitLayout::IsWithinBounds(writable[index])) {
            KALP_LOG(Warning, "Saving the out-of-bounds layout %d of %s as an empty one", index, element);
            writable[index] = tagSplitInfo::Zeroed();
        }
    }
    return writable;
}

} // namespace

bool WndSplitInfo::Load(const char* path)
{
    xml_document document;
    if (Common::LoadXml(QFile::decodeName(path), document) != Common::XmlLoad::Loaded)
        return false;

    WndSplitInfo loaded;
    for (const Section& section : kSections) {
        const xml_node element = document.child(kRootElement).child(section.element);
        if (!element)
            return false;
        loaded.*section.count = ClampedCount(element.attribute("count").as_int());
        LoadSplitInfoXML(element, (loaded.*section.layouts).data(), kMaxLayouts);
    }
    *this = loaded;
    return true;
}

bool WndSplitInfo::Save(const char* path) const
{
    xml_document document;
    xml_node root = Common::StartXml(document, kRootElement);
    root.append_attribute("version") = "1.0";
    for (const Section& section : kSections) {
        const int count = ClampedCount(this->*section.count);
        xml_node element = root.append_child(section.element);
        element.append_attribute("count") = count;
        SaveSplitInfoXML(element, Writable(this->*section.layouts, count, section.element).data(), count);
    }

    const QString fileName = QFile::decodeName(path);
    if (Common::FileExists(fileName) && !IsIntactFile(path) && !Common::SetDamagedFileAside(fileName))
        return false;
    return Common::SaveXml(fileName, document);
}
