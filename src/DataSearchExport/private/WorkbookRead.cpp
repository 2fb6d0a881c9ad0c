#include "DataSearchExport/private/CappedArchive.h"
#include "DataSearchExport/private/Workbook.h"

#include <QDateTime>
#include <QString>
#include <QXmlStreamReader>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// Reads what the export writes and what spreadsheet programs save: shared and inline strings, numbers, error results,
// date styles in either count of days, merges, widths and the active sheet. Each part is parsed as it inflates, and
// what the workbook will hold is counted as it grows, so that no file can make the reader hold much more than its caps.
namespace Ambrel::Xlsx {
namespace {

constexpr int kFirstCustomNumberFormat = 164;
// The largest sheet a workbook can have; references past it are no cells.
constexpr int kLastColumn = 16384;
constexpr long long kLastRow = 1048576;
// The built-in number formats that show dates or times.
const std::set<int> kDateFormats = {14, 15, 16, 17, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32, 33,
                                    34, 35, 36, 45, 46, 47, 50, 51, 52, 53, 54, 55, 56, 57, 58};
// A workbook may count its dates from 1904 instead of 1900: the days between the two counts.
constexpr double kDays1904 = 1462;

// What an allocation costs beyond its bytes, and the text a string holds without one.
constexpr qint64 kAllocationCost = 32;
constexpr size_t kInlineText = 15;

qint64 Cost(const std::string& text)
{
    return text.size() > kInlineText ? qint64(text.capacity()) + kAllocationCost : 0;
}

qint64 Cost(const Cell& cell)
{
    return qint64(sizeof(std::pair<const std::pair<int, int>, Cell>)) + kAllocationCost + Cost(cell.text) +
           Cost(cell.link);
}

/// Visits every child element of the current one; what `visit` leaves unread of a child is skipped. False when
/// `visit` stopped it.
bool Children(QXmlStreamReader& xml, const std::function<bool()>& visit)
{
    while (xml.readNextStartElement()) {
        if (!visit())
            return false;
        if (xml.isStartElement())
            xml.skipCurrentElement();
    }
    return !xml.hasError();
}

/// Visits the first child element of each of these names; the others are skipped.
bool FirstChildren(QXmlStreamReader& xml, const std::function<bool(const QStringRef&)>& visit)
{
    std::set<QString> seen;
    return Children(xml, [&] {
        const QStringRef name = xml.qualifiedName();
        return !seen.insert(name.toString()).second || visit(name);
    });
}

std::string Utf8(const QStringRef& text)
{
    return text.toUtf8().toStdString();
}

int AsInt(const QStringRef& text, int otherwise)
{
    return text.isEmpty() ? otherwise : int(std::strtol(Utf8(text).c_str(), nullptr, 10));
}

double AsDouble(const QStringRef& text, double otherwise)
{
    return text.isEmpty() ? otherwise : std::strtod(Utf8(text).c_str(), nullptr);
}

/// Appends the text directly inside the current element, its child elements passed over, and ends on its end.
bool AppendText(QXmlStreamReader& xml, std::string& text)
{
    for (int depth = 0; !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            if (depth == 0) {
                const QByteArray bytes = xml.text().toUtf8();
                text.append(bytes.constData(), size_t(bytes.size()));
            }
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

/// All the text of the current element, the runs of its "t" elements, whatever their prefix, joined, its phonetic
/// runs left out; ends on its end. A loop, not a descent, since a few bytes of markup can nest far deeper than the
/// stack goes.
bool TextOf(QXmlStreamReader& xml, std::string& text)
{
    int depth = 0;
    int run = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringRef name = xml.qualifiedName();
            const QStringRef local = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
            // A phonetic run spells out how the text reads; it is shown above the text, never as part of it.
            if (run == 0 && local == QLatin1String("rPh")) {
                xml.skipCurrentElement();
                break;
            }
            ++depth;
            if (run == 0 && local == QLatin1String("t"))
                run = depth;
            break;
        }
        case QXmlStreamReader::Characters:
            // The text directly inside a run; what its child elements hold is not part of it.
            if (run != 0 && depth == run) {
                const QByteArray bytes = xml.text().toUtf8();
                text.append(bytes.constData(), size_t(bytes.size()));
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 0)
                return true;
            if (depth == run)
                run = 0;
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// The UTF-16 unit of an escape "_xHHHH_" at `at`; nothing where there is none.
std::optional<char16_t> EscapeAt(const std::string& text, size_t at)
{
    constexpr size_t kLength = 7;
    if (at + kLength > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + kLength - 1] != '_')
        return std::nullopt;
    int unit = 0;
    for (size_t i = at + 2; i < at + kLength - 1; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return std::nullopt;
        unit = unit * 16 + digit;
    }
    return char16_t(unit);
}

/// Decodes the escapes "_xHHHH_" by which a workbook stores the characters that XML cannot hold as they are (a
/// carriage return among them) and, as "_x005F_", an underscore that would start one. Escapes of what no text can
/// hold, a NUL, half a surrogate pair or a non-character, stay as written.
void DecodeEscapes(std::string& text)
{
    constexpr size_t kLength = 7;
    size_t at = text.find("_x");
    if (at == std::string::npos)
        return;
    std::string decoded = text.substr(0, at);
    while (at < text.size()) {
        const auto unit = EscapeAt(text, at);
        if (!unit) {
            decoded += text[at++];
            continue;
        }
        char32_t c = *unit;
        size_t length = kLength;
        if (c >= 0xD800 && c <= 0xDBFF) {
            const auto low = EscapeAt(text, at + kLength);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
                length += kLength;
            }
        }
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
            decoded.append(text, at, length);
        else
            decoded += QString::fromUcs4(&c, 1).toStdString();
        at += length;
    }
    text = std::move(decoded);
}

/// Whether a number format shows a date or a time: a date code outside quotes, colours and conditions, and not
/// escaped by a backslash or taken as the character that "_" pads with or "*" repeats.
bool IsDateCode(const std::string& code)
{
    bool quoted = false;
    bool bracket = false;
    for (size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '[')
            bracket = true;
        else if (c == ']')
            bracket = false;
        else if (bracket)
            continue;
        else if (c == '\\' || c == '_' || c == '*')
            ++at;
        else if (std::string("dmyhsDMYHS").find(c) != std::string::npos)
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

/// The serial of a date stored as an ISO text ("2026-12-28T10:15:30", a day alone or a time alone), as the clock on
/// the wall reads it; nothing for a text that is none.
std::optional<double> IsoSerial(const std::string& value)
{
    const QString text = QString::fromStdString(value);
    // A day reads from the start of a text that goes on with its time, too.
    QDate day = text.contains(QLatin1Char('T')) ? QDate() : QDate::fromString(text, Qt::ISODate);
    QTime time(0, 0);
    if (!day.isValid()) {
        const QDateTime both = QDateTime::fromString(text, Qt::ISODateWithMs);
        day = both.isValid() ? both.date() : QDate(1899, 12, 30);
        time = both.isValid() ? both.time() : QTime::fromString(text, Qt::ISODateWithMs);
    }
    if (!time.isValid())
        return std::nullopt;
    constexpr double kMsPerDay = 86400000.0;
    return double(QDate(1899, 12, 30).daysTo(day)) + time.msecsSinceStartOfDay() / kMsPerDay;
}

// The count of days from 1900 holds a 29 February 1900 that never was, serial 60: the serials before it name the day
// after the one that the days since 1899-12-30 give. A serial below 1 is a time alone, of no day.
constexpr double kPhantomDay = 60;

/// The days since 1899-12-30 of a serial of the count from 1900.
double DaysOfSerial(double serial)
{
    return serial >= 1 && serial < kPhantomDay ? serial + 1 : serial;
}

/// The serial of the count from 1900 of days since 1899-12-30, as it is written back.
double CountedSerial(double days)
{
    const double day = std::floor(days);
    return day > 0 && day <= kPhantomDay ? days - 1 : days;
}

std::string NumberText(double value)
{
    return QString::number(value, 'g', 15).toStdString();
}

/// The part that a relation's target names: an absolute target from the package's root, a relative one from the
/// folder of the part that holds the relation, with its "." and ".." segments resolved. Nothing for a target that
/// leaves the package.
std::optional<std::string> Resolve(const std::string& folder, const std::string& target)
{
    const bool absolute = !target.empty() && target.front() == '/';
    const std::string path = absolute ? target : folder + "/" + target;
    std::vector<std::string> segments;
    for (size_t from = 0; from <= path.size();) {
        const size_t to = std::min(path.find('/', from), path.size());
        const std::string segment = path.substr(from, to - from);
        from = to + 1;
        if (segment == "..") {
            if (segments.empty())
                return std::nullopt;
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
    }
    std::string part;
    for (const std::string& segment : segments)
        part += (part.empty() ? "" : "/") + segment;
    return part;
}

struct SheetEntry
{
    std::string title;
    std::string relation;
};

/// What the cells of every sheet look up.
struct Lookups
{
    std::vector<std::string> shared;
    std::vector<bool> dateStyles;
    /// Dates count their days from 1904 instead of 1900.
    bool count1904 = false;
};

bool ReadCell(QXmlStreamReader& xml, const Lookups& lookups, Sheet& sheet, CappedArchive& package)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const auto at = ParseReference(Utf8(attributes.value("r")));
    const std::string type = Utf8(attributes.value("t"));
    const int style = AsInt(attributes.value("s"), 0);
    std::string value;
    std::string inlineText;
    bool valueSeen = false;
    bool inlineSeen = false;
    if (!Children(xml, [&] {
            if (xml.qualifiedName() == QLatin1String("v") && !valueSeen) {
                valueSeen = true;
                return AppendText(xml, value);
            }
            if (xml.qualifiedName() == QLatin1String("is") && !inlineSeen) {
                inlineSeen = true;
                return TextOf(xml, inlineText);
            }
            return true;
        }))
        return false;
    if (!at)
        return true;
    // Likewise a look past the table of styles: without it a date reads as a bare number.
    if (style != 0 && (style < 0 || size_t(style) >= lookups.dateStyles.size())) {
        package.Refuse("a cell names style " + std::to_string(style) + ", past the " +
                       std::to_string(lookups.dateStyles.size()) + " its table holds");
        return false;
    }

    Cell cell;
    if (type == "s" && !value.empty()) {
        const size_t index = size_t(std::atol(value.c_str()));
        // A text the workbook does not hold means its table is not the one the sheets were written with.
        if (index >= lookups.shared.size()) {
            package.Refuse("a cell names shared text " + std::to_string(index) + ", past the " +
                           std::to_string(lookups.shared.size()) + " its table holds");
            return false;
        }
        cell.text = lookups.shared[index];
    } else if (type == "inlineStr") {
        DecodeEscapes(inlineText);
        cell.text = std::move(inlineText);
    } else if (type == "str") {
        DecodeEscapes(value);
        cell.text = value;
    } else if (type == "e") {
        cell.text = value;
    } else if (type == "d") {
        // A date that names its day itself, whatever the workbook counts from.
        const auto days = IsoSerial(value);
        cell.isDate = days.has_value();
        cell.serial = days ? CountedSerial(*days) : 0;
        cell.text = days ? IsoDateTime(*days) : value;
    } else if (type == "b") {
        cell.text = value == "1" ? "TRUE" : "FALSE";
    } else if (!value.empty()) {
        const double number = std::atof(value.c_str());
        if (style >= 0 && size_t(style) < lookups.dateStyles.size() && lookups.dateStyles[size_t(style)]) {
            // Only the count from 1900 holds the phantom day; a day before 1904 in the other count is no serial
            // of the first one, and is made one as the days it stands for.
            const double days = lookups.count1904 ? number + kDays1904 : DaysOfSerial(number);
            cell.isDate = true;
            cell.serial = lookups.count1904 ? CountedSerial(days) : number;
            cell.text = IsoDateTime(days);
        } else {
            cell.text = NumberText(number);
        }
    }
    if (!package.Hold(Cost(cell)))
        return false;
    sheet.cells[*at] = std::move(cell);
    return true;
}

struct ColumnRange
{
    int first;
    int last;
    double width;
};

/// The width of each column as the last range naming it gives it. Each column is set once, from the last range
/// backwards, so that ranges repeated over the whole sheet cost no more than the sheet's columns.
bool SetWidths(const std::vector<ColumnRange>& ranges, Sheet& sheet, CappedArchive& package)
{
    // The first column from each one on whose width is not set yet.
    std::vector<int> unset(kLastColumn + 2);
    for (size_t c = 0; c < unset.size(); ++c)
        unset[c] = int(c);
    const auto next = [&unset](int column) {
        int free = column;
        while (unset[size_t(free)] != free)
            free = unset[size_t(free)];
        while (unset[size_t(column)] != free) {
            const int hop = unset[size_t(column)];
            unset[size_t(column)] = free;
            column = hop;
        }
        return free;
    };
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        if (range->first > range->last)
            continue;
        for (int c = next(range->first); c <= range->last; c = next(c + 1)) {
            sheet.widths[c] = range->width;
            unset[size_t(c)] = c + 1;
            if (!package.Hold(sizeof(double) * 6))
                return false;
        }
    }
    return true;
}

bool ReadSheet(QXmlStreamReader& xml, const Lookups& lookups, Sheet& sheet, CappedArchive& package)
{
    return FirstChildren(xml, [&](const QStringRef& name) {
        if (name == QLatin1String("sheetFormatPr")) {
            sheet.defaultRowHeight = AsDouble(xml.attributes().value("defaultRowHeight"), 15);
            sheet.defaultColumnWidth = AsDouble(xml.attributes().value("defaultColWidth"), 8.43);
        } else if (name == QLatin1String("cols")) {
            std::vector<ColumnRange> ranges;
            return Children(xml,
                            [&] {
                                if (xml.qualifiedName() != QLatin1String("col"))
                                    return true;
                                const QXmlStreamAttributes column = xml.attributes();
                                ranges.push_back({std::max(AsInt(column.value("min"), 0), 1),
                                                  std::min(AsInt(column.value("max"), 0), kLastColumn),
                                                  AsDouble(column.value("width"), 0)});
                                return package.Hold(2 * qint64(sizeof(ColumnRange)));
                            }) &&
                   SetWidths(ranges, sheet, package);
        } else if (name == QLatin1String("sheetData")) {
            return Children(xml, [&] {
                if (xml.qualifiedName() != QLatin1String("row"))
                    return true;
                return Children(xml, [&] {
                    return xml.qualifiedName() != QLatin1String("c") || ReadCell(xml, lookups, sheet, package);
                });
            });
        } else if (name == QLatin1String("mergeCells")) {
            return Children(xml, [&] {
                if (xml.qualifiedName() != QLatin1String("mergeCell"))
                    return true;
                const std::string range = Utf8(xml.attributes().value("ref"));
                const size_t colon = range.find(':');
                const auto first = ParseReference(range.substr(0, colon));
                const auto last = colon == std::string::npos ? first : ParseReference(range.substr(colon + 1));
                // A range may name its corners in either order.
                if (first && last)
                    sheet.merges.push_back({std::min(first->first, last->first), std::min(first->second, last->second),
                                            std::max(first->first, last->first),
                                            std::max(first->second, last->second)});
                return package.Hold(2 * qint64(sizeof(Merge)));
            });
        }
        return true;
    });
}

} // namespace

bool Load(const std::string& path, Workbook& workbook)
{
    CappedArchive package(path);
    using Result = CappedArchive::Result;

    int active = 0;
    bool date1904 = false;
    std::vector<SheetEntry> entries;
    std::map<std::string, std::string> targets;
    // The tables of texts and styles where the workbook's relations name none.
    std::string sharedPart = "xl/sharedStrings.xml";
    std::string stylesPart = "xl/styles.xml";
    bool sharedNamed = false;
    bool stylesNamed = false;
    const auto readBook = [&](QXmlStreamReader& xml) {
        return FirstChildren(xml, [&](const QStringRef& name) {
            if (name == QLatin1String("workbookPr")) {
                const QStringRef flag = xml.attributes().value("date1904");
                date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
            }
            if (name == QLatin1String("bookViews"))
                return FirstChildren(xml, [&](const QStringRef& view) {
                    if (view == QLatin1String("workbookView"))
                        active = AsInt(xml.attributes().value("activeTab"), 0);
                    return true;
                });
            if (name == QLatin1String("sheets"))
                return Children(xml, [&] {
                    if (xml.qualifiedName() == QLatin1String("sheet"))
                        entries.push_back({Utf8(xml.attributes().value("name")), Utf8(xml.attributes().value("r:id"))});
                    return package.Hold(2 * qint64(sizeof(SheetEntry)) + kAllocationCost);
                });
            return true;
        });
    };
    // The workbook's relations name their targets from its folder.
    const std::string bookFolder = "xl";
    const auto partOf = [&](const std::string& target) {
        const std::optional<std::string> part = Resolve(bookFolder, target);
        if (!part)
            package.Refuse("a relation names a part outside the package");
        return part;
    };
    const auto readRelations = [&](QXmlStreamReader& xml) {
        return Children(xml, [&] {
            const QXmlStreamAttributes attributes = xml.attributes();
            const std::string target = Utf8(attributes.value("Target"));
            const QStringRef type = attributes.value("Type");
            if (type.endsWith(QLatin1String("/sharedStrings")) && !sharedNamed) {
                const auto part = partOf(target);
                sharedPart = part.value_or(sharedPart);
                sharedNamed = true;
                if (!part)
                    return false;
            } else if (type.endsWith(QLatin1String("/styles")) && !stylesNamed) {
                const auto part = partOf(target);
                stylesPart = part.value_or(stylesPart);
                stylesNamed = true;
                if (!part)
                    return false;
            }
            targets[Utf8(attributes.value("Id"))] = target;
            return package.Hold(2 * kAllocationCost + 64);
        });
    };
    if (package.Part("xl/workbook.xml", readBook) != Result::Read ||
        package.Part("xl/_rels/workbook.xml.rels", readRelations) != Result::Read)
        return false;
    // A part the sheets need that cannot be read whole would leave their texts empty or their dates bare numbers.
    const auto readWhole = [&package](Result result, const std::string& part, bool named) {
        if (result == Result::Read || (result == Result::Missing && !named))
            return true;
        package.Refuse("its part " + part + " is missing or cannot be read whole");
        return false;
    };

    Lookups lookups;
    lookups.count1904 = date1904;
    const Result strings = package.Part(sharedPart, [&](QXmlStreamReader& xml) {
        return Children(xml, [&] {
            if (xml.qualifiedName() != QLatin1String("si"))
                return true;
            std::string text;
            if (!TextOf(xml, text) || !package.Hold(2 * qint64(sizeof(std::string)) + Cost(text)))
                return false;
            DecodeEscapes(text);
            lookups.shared.push_back(std::move(text));
            return true;
        });
    });
    if (!readWhole(strings, sharedPart, sharedNamed))
        return false;

    std::map<int, bool> customDates;
    const Result styles = package.Part(stylesPart, [&](QXmlStreamReader& xml) {
        return FirstChildren(xml, [&](const QStringRef& name) {
            if (name == QLatin1String("numFmts"))
                return Children(xml, [&] {
                    if (xml.qualifiedName() == QLatin1String("numFmt"))
                        customDates[AsInt(xml.attributes().value("numFmtId"), 0)] =
                            IsDateCode(Utf8(xml.attributes().value("formatCode")));
                    return package.Hold(64);
                });
            if (name == QLatin1String("cellXfs"))
                return Children(xml, [&] {
                    if (xml.qualifiedName() != QLatin1String("xf"))
                        return true;
                    const int id = AsInt(xml.attributes().value("numFmtId"), 0);
                    lookups.dateStyles.push_back(id >= kFirstCustomNumberFormat ? customDates[id]
                                                                                : kDateFormats.count(id) > 0);
                    return package.Hold(64);
                });
            return true;
        });
    });
    if (!readWhole(styles, stylesPart, stylesNamed))
        return false;

    Workbook loaded;
    loaded.sheets.clear();
    loaded.active = active;
    for (const SheetEntry& entry : entries) {
        Sheet sheet;
        sheet.title = entry.title;
        const std::optional<std::string> resolved = partOf(targets[entry.relation]);
        if (!resolved)
            return false;
        const std::string& part = *resolved;
        if (!readWhole(
                package.Part(part, [&](QXmlStreamReader& xml) { return ReadSheet(xml, lookups, sheet, package); }),
                part, true))
            return false;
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
