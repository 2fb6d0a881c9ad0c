#include "SplitLayout/SplitXml.h"

namespace {

using kalp::pugi::xml_node;

constexpr char kLayoutElement[] = "Split";

template <typename Record>
struct Number
{
    const char* attribute;
    std::int32_t Record::*field;
};

constexpr Number<tagSplitInfo> kLayoutNumbers[] = {
    {"row", &tagSplitInfo::row}, {"col", &tagSplitInfo::col}, {"count", &tagSplitInfo::count}};

constexpr Number<tagCustomWnd> kSlotNumbers[] = {{"combine", &tagCustomWnd::combine},
                                                 {"x1", &tagCustomWnd::x1},
                                                 {"y1", &tagCustomWnd::y1},
                                                 {"x2", &tagCustomWnd::x2},
                                                 {"y2", &tagCustomWnd::y2}};

void ReadLayout(xml_node element, tagSplitInfo& layout)
{
    for (const auto& [attribute, field] : kLayoutNumbers)
        layout.*field = element.attribute(attribute).as_int();

    // The position of a child gives its slot, whatever its name and id say.
    xml_node child = element.first_child();
    for (int index = 0; child && index < tagSplitInfo::kMaxSlots; ++index, child = child.next_sibling()) {
        tagCustomWnd& slot = layout.wnd[index];
        slot.enable = child.attribute("enable").as_bool();
        for (const auto& [attribute, field] : kSlotNumbers)
            slot.*field = child.attribute(attribute).as_int();
    }
}

void WriteLayout(xml_node element, const tagSplitInfo& layout)
{
    for (const auto& [attribute, field] : kLayoutNumbers)
        element.append_attribute(attribute) = layout.*field;

    for (int index = 0; index < SplitLayout::SlotCount(layout); ++index) {
        const tagCustomWnd& slot = layout.wnd[index];
        xml_node child = element.append_child("Wnd");
        child.append_attribute("id") = index;
        child.append_attribute("enable") = slot.enable;
        for (const auto& [attribute, field] : kSlotNumbers)
            child.append_attribute(attribute) = slot.*field;
    }
}

} // namespace

void LoadSplitInfoXML(const xml_node& parent, tagSplitInfo* layouts, int count)
{
    if (!layouts || count < 1)
        return;

    layouts[0] = tagSplitInfo::Zeroed();
    xml_node element = parent.child(kLayoutElement);
    for (int index = 0; element && index < count; ++index, element = element.next_sibling(kLayoutElement))
        ReadLayout(element, layouts[index]);
}

void SaveSplitInfoXML(xml_node& parent, const tagSplitInfo* layouts, int count)
{
    for (int index = 0; layouts && index < count; ++index)
        WriteLayout(parent.append_child(kLayoutElement), layouts[index]);
}
