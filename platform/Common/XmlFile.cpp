#include "Common/XmlFile.h"

#include "kalp/Log.h"

#include <sstream>

namespace Common {

XmlLoad LoadXml(const QString& path, pugi::xml_document& document, const char* rootName)
{
    document.reset();
    if (!FileExists(path))
        return XmlLoad::Missing;

    const std::optional<QByteArray> content = ReadWholeFile(path);
    if (content && document.load_buffer(content->constData(), content->size()) &&
        (!rootName || qstrcmp(document.document_element().name(), rootName) == 0))
        return XmlLoad::Loaded;

    KALP_LOG(Error, "Cannot read %s as XML", qUtf8Printable(path));
    document.reset();
    return XmlLoad::Damaged;
}

bool SaveXml(const QString& path, const pugi::xml_document& document, FileAccess access)
{
    std::ostringstream text;
    document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    return SaveAtomically(path, QByteArray::fromStdString(text.str()), access);
}

pugi::xml_node StartXml(pugi::xml_document& document, const char* rootName)
{
    document.reset();
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    return document.append_child(rootName);
}

} // namespace Common
