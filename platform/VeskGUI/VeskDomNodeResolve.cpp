/*
 * Reads, edits and writes XML through pugixml. A handle pairs a shared document with one node:
 * LoadXML or CreateRootNode starts a document, and the calls that return another handle go through
 * HandleTo, which shares it. Null pugixml nodes accept calls without effect, so lookups can be
 * chained without a test after each.
 */
#include "VeskGUI/VeskDomNodeResolve.h"

#include "Common/XmlFile.h"

#include <algorithm>

namespace VeskGUI {
namespace {

bool IsElement(pugi::xml_node node)
{
    return node.type() == pugi::node_element;
}

} // namespace

bool VeskDomNodeResolve::LoadXML(const QString& path)
{
    // A new document is made rather than the old one reused, so handles copied earlier keep
    // theirs.
    m_document = std::make_shared<pugi::xml_document>();
    Common::LoadXml(path, *m_document);
    // Success is judged by whether there is a root element, not by the loader's result.
    m_node = m_document->document_element();
    return !m_node.empty();
}

bool VeskDomNodeResolve::CreateRootNode(const QString& name)
{
    m_document = std::make_shared<pugi::xml_document>();
    m_node = name.isEmpty() ? pugi::xml_node() : Common::StartXml(*m_document, qUtf8Printable(name));
    return !m_node.empty();
}

bool VeskDomNodeResolve::SaveXML(const QString& path) const
{
    // The node is tested first because a fresh handle has no document to dereference.
    return m_node && Common::SaveXml(path, *m_document);
}

int VeskDomNodeResolve::GetChildNodeCount() const
{
    return static_cast<int>(std::count_if(m_node.begin(), m_node.end(), IsElement));
}

VeskDomNodeResolve VeskDomNodeResolve::GetChild(int index) const
{
    // The index falls only on elements. For index 1 among a comment, `a` and `b`, the comment is
    // skipped, `a` lowers it to 0 and `b` matches. A negative index or one past the end gives a
    // null handle.
    return HandleTo(m_node.find_child([&index](pugi::xml_node child) { return IsElement(child) && index-- == 0; }));
}

VeskDomNodeResolve VeskDomNodeResolve::FindChildByNodeName(const QString& name) const
{
    return HandleTo(m_node.child(qUtf8Printable(name)));
}

VeskDomNodeResolve VeskDomNodeResolve::CreateChildNode(const QString& name)
{
    return HandleTo(name.isEmpty() ? pugi::xml_node() : m_node.append_child(qUtf8Printable(name)));
}

QString VeskDomNodeResolve::GetNodeName() const
{
    return QString::fromUtf8(m_node.name());
}

QString VeskDomNodeResolve::GetNodeValue() const
{
    return QString::fromUtf8(m_node.text().get());
}

bool VeskDomNodeResolve::SetNodeValue(const QString& text)
{
    return m_node.text().set(qUtf8Printable(text));
}

QString VeskDomNodeResolve::GetAttribute(const QString& name, const QString& defaultValue) const
{
    const pugi::xml_attribute attribute = m_node.attribute(qUtf8Printable(name));
    // An attribute that is present but empty gives an empty string, not the default.
    return attribute ? QString::fromUtf8(attribute.value()) : defaultValue;
}

bool VeskDomNodeResolve::SetAttribute(const QString& name, const QString& value)
{
    if (name.isEmpty())
        return false;
    pugi::xml_attribute attribute = m_node.attribute(qUtf8Printable(name));
    // Appending without this test would give the element a second attribute of the same name.
    if (!attribute)
        attribute = m_node.append_attribute(qUtf8Printable(name));
    return attribute.set_value(qUtf8Printable(value));
}

VeskDomNodeResolve VeskDomNodeResolve::HandleTo(pugi::xml_node node) const
{
    VeskDomNodeResolve handle = *this;
    handle.m_node = node;
    return handle;
}

} // namespace VeskGUI
