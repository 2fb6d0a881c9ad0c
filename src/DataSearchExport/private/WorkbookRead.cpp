#include "DataSearchExport/private/Workbook.h"

#include <QDateTime>
#include <QString>

#include <pugixml.hpp>
#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

// Reads what the export writes and what spreadsheet programs save: shared and inline strings, numbers, date styles,
// merges, widths and the active sheet.
namespace Ambrel::Xlsx {
namespace {

constexpr int kFirstCustomNumberFormat = 164;
// The largest sheet a workbook can have; references past it are no cells.
constexpr int kLastColumn = 16384;
constexpr long long kLastRow = 1048576;
// The built-in number formats that show dates or times.
const std::set<int> kDateFormats = {14, 15, 16, 17, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32, 33,
                                    34, 35, 36, 45, 46, 47, 50, 51, 52, 53, 54, 55, 56, 57, 58};

struct Archive
{
    explicit Archive(const std::string& path)
        : zip(zip_open(path.c_str(), ZIP_RDONLY, nullptr), &zip_discard)
    {}

    std::optional<std::string> Read(const std::string& name) const
    {
        if (!zip)
            return std::nullopt;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(zip.get(), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(zip.get(), name.c_str(), 0),
                                                                     &zip_fclose);
        if (!file)
            return std::nullopt;
        std::string bytes(size_t(stat.size), '\0');
        zip_uint64_t done = 0;
        while (done < stat.size) {
            const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, stat.size - done);
            if (n <= 0)
                return std::nullopt;
            done += zip_uint64_t(n);
        }
        return bytes;
    }

    std::unique_ptr<zip_t, void (*)(zip_t*)> zip;
};

bool Parse(const std::optional<std::string>& bytes, pugi::xml_document& document)
{
    return bytes && document.load_buffer(bytes->data(), bytes->size());
}

/// All the text of an element, its runs joined.
std::string TextOf(const pugi::xml_node& node)
{
    std::string text;
    for (const pugi::xpath_node& t : node.select_nodes(".//*[local-name()='t']"))
        text += t.node().text().get();
    return text;
}

bool IsDateCode(const std::string& code)
{
    bool quoted = false;
    bool bracket = false;
    for (const char c : code) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '[')
            bracket = true;
        else if (c == ']')
            bracket = false;
        else if (!quoted && !bracket && std::string("dmyhsDMYHS").find(c) != std::string::npos)
            return true;
    }
    return false;
}

/// Row and column from 1 of a reference such as "B3"; nothing for a malformed one.
std::optional<std::pair<int, int>> ParseReference(const std::string& reference)
{
    int column = 0;
    size_t at = 0;
    for (; at < reference.size() && std::isalpha(static_cast<unsigned char>(reference[at])); ++at) {
        column = column * 26 + (std::toupper(static_cast<unsigned char>(reference[at])) - 'A' + 1);
        if (column > kLastColumn)
            return std::nullopt;
    }
    if (column == 0 || at == reference.size())
        return std::nullopt;
    const long long row = std::strtoll(reference.c_str() + at, nullptr, 10);
    return row > 0 && row <= kLastRow ? std::optional(std::pair{int(row), column}) : std::nullopt;
}

std::string NumberText(double value)
{
    return QString::number(value, 'g', 15).toStdString();
}

std::string Resolve(const std::string& target)
{
    if (!target.empty() && target.front() == '/')
        return target.substr(1);
    return "xl/" + target;
}

} // namespace

bool Load(const std::string& path, Workbook& workbook)
{
    const Archive archive(path);
    pugi::xml_document book;
    pugi::xml_document relations;
    if (!Parse(archive.Read("xl/workbook.xml"), book) || !Parse(archive.Read("xl/_rels/workbook.xml.rels"), relations))
        return false;
    std::map<std::string, std::string> targets;
    for (const pugi::xml_node& relation : relations.document_element().children())
        targets[relation.attribute("Id").value()] = relation.attribute("Target").value();

    std::vector<std::string> shared;
    pugi::xml_document strings;
    if (Parse(archive.Read("xl/sharedStrings.xml"), strings))
        for (const pugi::xml_node& item : strings.document_element().children("si"))
            shared.push_back(TextOf(item));

    std::map<int, bool> customDates;
    std::vector<bool> dateStyles;
    pugi::xml_document styles;
    if (Parse(archive.Read("xl/styles.xml"), styles)) {
        for (const pugi::xml_node& format : styles.document_element().child("numFmts").children("numFmt"))
            customDates[format.attribute("numFmtId").as_int()] = IsDateCode(format.attribute("formatCode").value());
        for (const pugi::xml_node& xf : styles.document_element().child("cellXfs").children("xf")) {
            const int id = xf.attribute("numFmtId").as_int();
            dateStyles.push_back(id >= kFirstCustomNumberFormat ? customDates[id] : kDateFormats.count(id) > 0);
        }
    }

    Workbook loaded;
    loaded.sheets.clear();
    loaded.active = book.document_element().child("bookViews").child("workbookView").attribute("activeTab").as_int(0);
    for (const pugi::xml_node& entry : book.document_element().child("sheets").children("sheet")) {
        Sheet sheet;
        sheet.title = entry.attribute("name").value();
        pugi::xml_document page;
        const std::string target = targets[entry.attribute("r:id").value()];
        if (!Parse(archive.Read(Resolve(target)), page))
            return false;
        const pugi::xml_node root = page.document_element();
        if (const pugi::xml_node format = root.child("sheetFormatPr")) {
            sheet.defaultRowHeight = format.attribute("defaultRowHeight").as_double(15);
            sheet.defaultColumnWidth = format.attribute("defaultColWidth").as_double(8.43);
        }
        for (const pugi::xml_node& column : root.child("cols").children("col"))
            for (int c = column.attribute("min").as_int();
                 c <= column.attribute("max").as_int() && c > 0 && c <= kLastColumn; ++c)
                sheet.widths[c] = column.attribute("width").as_double();
        for (const pugi::xml_node& row : root.child("sheetData").children("row")) {
            for (const pugi::xml_node& c : row.children("c")) {
                const auto at = ParseReference(c.attribute("r").value());
                if (!at)
                    continue;
                Cell cell;
                const std::string type = c.attribute("t").value();
                const std::string value = c.child("v").text().get();
                const int style = c.attribute("s").as_int(0);
                if (type == "s") {
                    const size_t index = size_t(std::atol(value.c_str()));
                    cell.text = index < shared.size() ? shared[index] : std::string();
                } else if (type == "inlineStr") {
                    cell.text = TextOf(c.child("is"));
                } else if (type == "str") {
                    cell.text = value;
                } else if (type == "b") {
                    cell.text = value == "1" ? "TRUE" : "FALSE";
                } else if (!value.empty()) {
                    const double number = std::atof(value.c_str());
                    if (style >= 0 && size_t(style) < dateStyles.size() && dateStyles[size_t(style)]) {
                        cell.isDate = true;
                        cell.serial = number;
                        cell.text = IsoDateTime(number);
                    } else {
                        cell.text = NumberText(number);
                    }
                }
                sheet.cells[*at] = cell;
            }
        }
        for (const pugi::xml_node& merge : root.child("mergeCells").children("mergeCell")) {
            const std::string range = merge.attribute("ref").value();
            const size_t colon = range.find(':');
            const auto first = ParseReference(range.substr(0, colon));
            const auto last = colon == std::string::npos ? first : ParseReference(range.substr(colon + 1));
            if (first && last)
                sheet.merges.push_back({first->first, first->second, last->first, last->second});
        }
        loaded.sheets.push_back(std::move(sheet));
    }
    if (loaded.sheets.empty())
        return false;
    if (loaded.active < 0 || size_t(loaded.active) >= loaded.sheets.size())
        loaded.active = 0;
    workbook = std::move(loaded);
    return true;
}

std::string IsoDateTime(double serial)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const qint64 seconds = qint64(std::llround(serial * 86400.0));
    return epoch.addSecs(seconds).toString("yyyy-MM-dd'T'hh:mm:ss'Z'").toStdString();
}

} // namespace Ambrel::Xlsx
