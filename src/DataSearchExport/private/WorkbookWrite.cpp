#include "DataSearchExport/private/Workbook.h"

#include "kalp/Log.h"

#include <QString>

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string_view>

namespace Ambrel::Xlsx {
namespace {

constexpr int kLastColumn = 16383;
constexpr int kLastRow = 1048575;
constexpr size_t kMostLinksPerSheet = 65530;

const lxw_format_alignments kHorizontal[] = {LXW_ALIGN_NONE,          LXW_ALIGN_LEFT,       LXW_ALIGN_CENTER,
                                             LXW_ALIGN_RIGHT,         LXW_ALIGN_FILL,       LXW_ALIGN_JUSTIFY,
                                             LXW_ALIGN_CENTER_ACROSS, LXW_ALIGN_DISTRIBUTED};
const lxw_format_alignments kVertical[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER, LXW_ALIGN_VERTICAL_BOTTOM,
                                           LXW_ALIGN_VERTICAL_JUSTIFY, LXW_ALIGN_VERTICAL_DISTRIBUTED};

// The writer takes a width as the characters a column shows and writes it with 5 pixels of padding, in pixels of 7
// to a character; a width given is the width the file holds, as spreadsheet programs read it back.
constexpr double kPixelsPerCharacter = 7;
constexpr double kPaddingPixels = 5;

/// What to hand the writer for the file to hold `width`, to the nearest pixel.
double WriterWidth(double width)
{
    if (width <= 0)
        return width;
    const double shown = width - kPaddingPixels / kPixelsPerCharacter;
    // Below a character the writer spreads the padding over the width instead.
    return shown >= 1 ? shown : width * kPixelsPerCharacter / (kPixelsPerCharacter + kPaddingPixels);
}

// The most characters a cell holds; the writer leaves out a cell with a longer text altogether.
constexpr size_t kMostCellCharacters = 32767;

/// The text as a cell can hold it: cut after its last character that fits. The text is valid UTF-8.
std::string Fitted(const std::string& text, bool& cut)
{
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (starts && ++characters > kMostCellCharacters) {
            cut = true;
            return text.substr(0, at);
        }
    }
    return text;
}

bool IsHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool LooksLikeEscape(const std::string& text, size_t at)
{
    return at + 7 <= text.size() && text[at] == '_' && text[at + 1] == 'x' && IsHex(text[at + 2]) &&
           IsHex(text[at + 3]) && IsHex(text[at + 4]) && IsHex(text[at + 5]) && text[at + 6] == '_';
}

/// The text as a cell holds it, with each "_xHHHH_" in it escaped as "_x005F_xHHHH_". A workbook stores the
/// characters XML cannot hold as such escapes, and the writer escapes those characters, but not the texts that merely
/// look like one: without this, every reader would take "_x000D_" in a text for a carriage return. The writer counts
/// the escaped text against what a cell holds, so the cut falls before an escape that would not fit whole.
std::string EscapedAndFitted(const std::string& text, bool& cut)
{
    constexpr std::string_view kEscapedUnderscore = "_x005F";
    if (text.find("_x") == std::string::npos)
        return Fitted(text, cut);
    std::string escaped;
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            const bool escape = LooksLikeEscape(text, at);
            characters += escape ? 1 + kEscapedUnderscore.size() : 1;
            if (characters > kMostCellCharacters) {
                cut = true;
                break;
            }
            if (escape)
                escaped += kEscapedUnderscore;
        }
        escaped += text[at];
    }
    return escaped;
}

/// The cells that the merges accepted so far cover, in bands of rows that the same merges cross: in each band the
/// column ranges of those merges, which never overlap, by their first column. A merge is checked with one look-up in
/// each band its rows meet, and never meets more bands than it has rows: one of a single row costs the same however
/// many were set before it, and one of a whole column, which a file of a few bytes can name a hundred times, costs a
/// band instead of a million rows.
class MergedCells
{
public:
    bool Overlaps(const Merge& merge) const
    {
        for (auto band = BandAt(merge.firstRow); band != m_bands.end() && band->first <= merge.lastRow; ++band) {
            const std::map<int, int>& columns = band->second.columns;
            // The last range that starts at or before the merge's last column is the only one that can reach it.
            const auto after = columns.upper_bound(merge.lastColumn);
            if (after != columns.begin() && std::prev(after)->second >= merge.firstColumn)
                return true;
        }
        return false;
    }

    void Add(const Merge& merge)
    {
        SplitBefore(merge.firstRow);
        SplitBefore(merge.lastRow + 1);
        int row = merge.firstRow;
        auto band = m_bands.lower_bound(row);
        while (row <= merge.lastRow) {
            if (band == m_bands.end() || band->first > row) {
                // Rows that no merge crossed yet get a band of their own, up to the next band.
                const int last = band == m_bands.end() ? merge.lastRow : std::min(merge.lastRow, band->first - 1);
                band = m_bands.emplace_hint(band, row, Band{last, {}});
            }
            band->second.columns.emplace(merge.firstColumn, merge.lastColumn);
            row = band->second.lastRow + 1;
            ++band;
        }
    }

private:
    struct Band
    {
        int lastRow;
        /// Last column by first column.
        std::map<int, int> columns;
    };

    /// The band that holds the row, or else the first one after it.
    std::map<int, Band>::const_iterator BandAt(int row) const
    {
        auto band = m_bands.upper_bound(row);
        return band != m_bands.begin() && std::prev(band)->second.lastRow >= row ? std::prev(band) : band;
    }

    /// Makes the row the first of its band, if a band holds it.
    void SplitBefore(int row)
    {
        auto band = m_bands.upper_bound(row);
        if (band == m_bands.begin())
            return;
        --band;
        if (band->first == row || band->second.lastRow < row)
            return;
        m_bands.emplace_hint(std::next(band), row, Band{band->second.lastRow, band->second.columns});
        band->second.lastRow = row - 1;
    }

    /// By first row; bands never share a row.
    std::map<int, Band> m_bands;
};

/// The merges of a sheet that the file can hold, by their first cell. Spreadsheet programs take a file whose merges
/// overlap for a damaged one, so a merge that overlaps one set before it is refused, as the writer refuses a merge
/// of a single cell or one past the sheet's edge: its text stays in its first cell, unmerged.
std::map<std::pair<int, int>, const Merge*> AcceptedMerges(const std::vector<Merge>& merges)
{
    MergedCells covered;
    std::map<std::pair<int, int>, const Merge*> byFirstCell;
    for (const Merge& merge : merges) {
        const bool single = merge.firstRow == merge.lastRow && merge.firstColumn == merge.lastColumn;
        const bool reversed = merge.lastRow < merge.firstRow || merge.lastColumn < merge.firstColumn;
        if (single || reversed || merge.lastRow - 1 > kLastRow || merge.lastColumn - 1 > kLastColumn ||
            covered.Overlaps(merge))
            continue;
        covered.Add(merge);
        byFirstCell[{merge.firstRow, merge.firstColumn}] = &merge;
    }
    return byFirstCell;
}

/// The writer takes 0 for "no colour", so black has a value of its own.
lxw_color_t Colour(uint32_t rgb)
{
    return rgb == 0x000000 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

lxw_format* MakeFormat(lxw_workbook* book, const Format& look)
{
    lxw_format* format = workbook_add_format(book);
    if (look.bold)
        format_set_bold(format);
    format_set_font_size(format, look.size);
    if (look.fontColored)
        format_set_font_color(format, Colour(look.fontColor));
    if (look.horizontal > 0 && look.horizontal < 8)
        format_set_align(format, kHorizontal[look.horizontal]);
    if (look.vertical >= 0 && look.vertical < 5)
        format_set_align(format, kVertical[look.vertical]);
    if (look.wrap)
        format_set_text_wrap(format);
    if (look.filled) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_fg_color(format, Colour(look.fillColor));
    }
    if (look.bordered) {
        format_set_border(format, LXW_BORDER_THIN);
        // A diagonal line style without a direction: part of the look, never drawn.
        format_set_diag_border(format, LXW_BORDER_THIN);
    }
    return format;
}

} // namespace

bool Save(const Workbook& workbook, const std::string& path, std::string& reason)
{
    // Row by row, so that the writer needs no more memory than one row. That mode drops every cell written after a
    // later row, and a merge writes all rows it covers at once: a workbook with merges is written as a whole.
    const bool merged = std::any_of(workbook.sheets.begin(), workbook.sheets.end(),
                                    [](const Sheet& sheet) { return !sheet.merges.empty(); });
    lxw_workbook_options options{};
    options.constant_memory = merged ? LXW_FALSE : LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (!book) {
        reason = "the file cannot be created";
        return false;
    }
    std::vector<lxw_format*> formats;
    for (const Format& look : workbook.formats)
        formats.push_back(MakeFormat(book, look));
    const auto formatOf = [&formats](int index) {
        return index >= 0 && size_t(index) < formats.size() ? formats[size_t(index)] : nullptr;
    };

    bool ok = true;
    bool toldOfCut = false;
    // A cell's text as the file holds it, cut to what a cell holds, said once a save.
    const auto fitted = [&toldOfCut](const std::string& text) {
        bool cut = false;
        std::string fit = EscapedAndFitted(text, cut);
        if (cut && !toldOfCut) {
            KALP_LOG(Warning, "A cell holds no more than %zu characters; longer texts are cut.", kMostCellCharacters);
            toldOfCut = true;
        }
        return fit;
    };
    for (size_t s = 0; s < workbook.sheets.size() && ok; ++s) {
        const Sheet& sheet = workbook.sheets[s];
        lxw_worksheet* page = workbook_add_worksheet(book, sheet.title.c_str());
        if (!page) {
            reason = "the sheet name \"" + sheet.title + "\" is not allowed";
            ok = false;
            break;
        }
        if (int(s) == workbook.active)
            worksheet_activate(page);
        if (sheet.sizesSet)
            worksheet_set_default_row(page, sheet.defaultRowHeight, LXW_FALSE);
        // A default width can only be given as the width of every column; the columns of a width of their own cut
        // that range, since spreadsheet programs take overlapping column ranges for a damaged file.
        int nextDefault = 0;
        const auto defaultUpTo = [&](int last) {
            if (sheet.sizesSet && nextDefault <= last)
                worksheet_set_column(page, lxw_col_t(nextDefault), lxw_col_t(last),
                                     WriterWidth(sheet.defaultColumnWidth), nullptr);
        };
        for (const auto& [column, width] : sheet.widths) {
            if (column - 1 > kLastColumn)
                break;
            defaultUpTo(column - 2);
            worksheet_set_column(page, lxw_col_t(column - 1), lxw_col_t(column - 1), WriterWidth(width), nullptr);
            nextDefault = column;
        }
        defaultUpTo(kLastColumn);

        // A merge is written with its first cell.
        std::map<std::pair<int, int>, const Merge*> mergeStarts = AcceptedMerges(sheet.merges);
        size_t links = 0;
        bool toldOfLimit = false;
        for (const auto& [at, cell] : sheet.cells) {
            const lxw_row_t row = lxw_row_t(at.first - 1);
            const lxw_col_t column = lxw_col_t(at.second - 1);
            lxw_format* format = formatOf(cell.format);
            if (auto merge = mergeStarts.find(at); merge != mergeStarts.end()) {
                const Merge& m = *merge->second;
                const std::string text = fitted(cell.text);
                // A range the writer refuses keeps its text in its first cell.
                if (worksheet_merge_range(page, row, column, lxw_row_t(m.lastRow - 1), lxw_col_t(m.lastColumn - 1),
                                          text.c_str(), format) != LXW_NO_ERROR)
                    worksheet_write_string(page, row, column, text.c_str(), format);
                mergeStarts.erase(merge);
                continue;
            }
            if (cell.isDate) {
                worksheet_write_number(page, row, column, cell.serial, format);
            } else if (!cell.link.empty() && links < kMostLinksPerSheet) {
                ++links;
                const std::string url = "external:" + cell.link;
                const std::string text = fitted(cell.text);
                // A link longer than a sheet takes would leave the cell out; its text stays, as past the limit.
                if (worksheet_write_url_opt(page, row, column, url.c_str(), format, text.c_str(), nullptr) !=
                    LXW_NO_ERROR) {
                    --links;
                    worksheet_write_string(page, row, column, text.c_str(), format);
                }
            } else {
                if (!cell.link.empty() && !toldOfLimit) {
                    KALP_LOG(Warning, "A sheet holds no more than %zu links; the further pictures are named as text.",
                             kMostLinksPerSheet);
                    toldOfLimit = true;
                }
                worksheet_write_string(page, row, column, fitted(cell.text).c_str(), format);
            }
        }
        for (const auto& [at, merge] : mergeStarts)
            worksheet_merge_range(page, lxw_row_t(merge->firstRow - 1), lxw_col_t(merge->firstColumn - 1),
                                  lxw_row_t(merge->lastRow - 1), lxw_col_t(merge->lastColumn - 1), "", nullptr);
    }
    const lxw_error closed = workbook_close(book);
    if (ok && closed != LXW_NO_ERROR) {
        reason = lxw_strerror(closed);
        ok = false;
    }
    return ok;
}

} // namespace Ambrel::Xlsx
