#pragma once

#include "Common/FileUtil.h"
#include "kalp/Pugi.h"

namespace Common {

enum class XmlLoad
{
    Loaded,
    Missing,
    Damaged ///< Unreadable, malformed or with another root. Set it aside before writing to its path.
};

/// Reads the file into the document, which is empty unless Loaded. With a root name, any other root is damage.
XmlLoad LoadXml(const QString& path, kalp::pugi::xml_document& document, const char* rootName = nullptr);

/// Writes the document as indented UTF-8, atomically.
[[nodiscard]] bool SaveXml(const QString& path, const kalp::pugi::xml_document& document,
                           FileAccess access = FileAccess::Usual);

/// Starts a document with the UTF-8 declaration, and gives its root element.
kalp::pugi::xml_node StartXml(kalp::pugi::xml_document& document, const char* rootName);

} // namespace Common
