#pragma once

#include <QString>

#include <pugixml.hpp>

#include <memory>

namespace VeskGUI {

/// A handle to one element of an XML document. Copies refer to the same element and keep the document alive.
/// A null handle has an empty name and no children, and refuses every change.
class VeskDomNodeResolve
{
public:
    /// On success the handle stands for the file's root element; on failure it is null.
    bool LoadXML(const QString& path);
    /// Starts a new document; the handle stands for its root element.
    bool CreateRootNode(const QString& name);
    /// Writes the whole document; a failure leaves an existing file as it was.
    bool SaveXML(const QString& path) const;

    int GetChildNodeCount() const;
    VeskDomNodeResolve GetChild(int index) const;
    VeskDomNodeResolve FindChildByNodeName(const QString& name) const;
    VeskDomNodeResolve CreateChildNode(const QString& name);

    QString GetNodeName() const;
    QString GetNodeValue() const;
    bool SetNodeValue(const QString& text);
    QString GetAttribute(const QString& name, const QString& defaultValue = {}) const;
    bool SetAttribute(const QString& name, const QString& value);

private:
    VeskDomNodeResolve HandleTo(pugi::xml_node node) const;

    std::shared_ptr<pugi::xml_document> m_document;
    pugi::xml_node m_node;
};

} // namespace VeskGUI
