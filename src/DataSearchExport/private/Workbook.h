#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The workbook as the writer keeps it: cells, merges, looks and sizes, written at once when it is saved and read
// back from a file for reading. Plain values; one thread at a time.
namespace Ambrel::Xlsx {

struct Format
{
    bool bold = false;
    double size = 11;
    /// Without it the font takes the theme's colour.
    bool fontColored = false;
    uint32_t fontColor = 0x000000;
    int horizontal = 0;
    /// Bottom, as a new format has it.
    int vertical = 2;
    bool wrap = false;
    bool filled = false;
    uint32_t fillColor = 0xFFFFFF;
    bool bordered = false;
    /// Some cell holds it, so a change makes a new format instead.
    bool used = false;
};

struct Cell
{
    std::string text;
    int format = -1;
    std::string link;
    bool isDate = false;
    double serial = 0;
};

struct Merge
{
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
};

struct Sheet
{
    std::string title;
    /// By row, then column, both from 1.
    std::map<std::pair<int, int>, Cell> cells;
    std::vector<Merge> merges;
    std::map<int, double> widths;
    double defaultRowHeight = 15;
    double defaultColumnWidth = 8.43;
    bool sizesSet = false;
};

struct Workbook
{
    Workbook();

    std::vector<Sheet> sheets;
    int active = 0;
    std::vector<Format> formats;
};

/// Text as a cell may hold it: valid UTF-8 without the characters that XML forbids.
std::string CellText(const std::string& text);

/// Writes the whole workbook; false, with the reason, when the file cannot be written.
bool Save(const Workbook& workbook, const std::string& path, std::string& reason);
/// Reads a workbook's sheets, texts, numbers and dates; false when the file is no workbook.
bool Load(const std::string& path, Workbook& workbook);

/// "yyyy-mm-ddThh:mm:ssZ" of a spreadsheet date serial (days since 1899-12-30).
std::string IsoDateTime(double serial);

} // namespace Ambrel::Xlsx
