#include "DataSearchExport/CXlntExcelAPI.h"

#include "DataSearchExport/private/Workbook.h"
#include "kalp/Log.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <exception>

namespace Ambrel::Xlsx {

Workbook::Workbook()
    : sheets{Sheet{"Sheet1", {}, {}, {}, 15, 8.43, false}}
{}

std::string CellText(const std::string& text)
{
    // Through UTF-16 and back, which replaces broken sequences; then what XML 1.0 cannot hold goes.
    const QString decoded = QString::fromUtf8(text.data(), int(text.size()));
    QString kept;
    kept.reserve(decoded.size());
    for (int i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c.isHighSurrogate() && i + 1 < decoded.size() && decoded[i + 1].isLowSurrogate()) {
            kept += c;
            kept += decoded[++i];
            continue;
        }
        const ushort u = c.unicode();
        const bool allowed =
            u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u < 0xFFFE);
        if (allowed)
            kept += c;
    }
    return kept.toUtf8().toStdString();
}

} // namespace Ambrel::Xlsx

using namespace Ambrel::Xlsx;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kDarkBlue = 0x333399;
constexpr uint32_t kPaleYellow = 0xF3F5B8;
constexpr int kCenter = 2;
constexpr int kVerticalCenter = 1;
constexpr double kTitleRowHeight = 30;
constexpr double kRowHeight = 20;
constexpr double kColumnWidth = 18;

struct Look
{
    bool bold;
    double size;
    uint32_t fontColor;
    bool wrap;
    uint32_t fillColor;
    double rowHeight;
};

constexpr Look kTitle{true, 16, kWhite, false, kDarkBlue, kTitleRowHeight};
constexpr Look kHeader{true, 9, kBlack, false, kWhite, kRowHeight};
constexpr Look kContent{false, 9, kBlack, true, kPaleYellow, kRowHeight};

} // namespace

struct CXlntExcelAPI::State
{
    Workbook workbook;
    int sheet = 0;
    int format = 0;
    std::string savePath;

    State() { NewFormat(); }

    Sheet& Current() { return workbook.sheets[size_t(sheet)]; }
    int NewFormat(const Format& look = Format())
    {
        workbook.formats.push_back(look);
        format = int(workbook.formats.size()) - 1;
        return format;
    }
    /// The current format, copied first when a cell already holds it, so that written cells keep theirs.
    Format& Editable()
    {
        if (workbook.formats[size_t(format)].used) {
            Format copy = workbook.formats[size_t(format)];
            copy.used = false;
            NewFormat(copy);
        }
        return workbook.formats[size_t(format)];
    }
    Cell& Write(int row, int column, const std::string& text)
    {
        Cell& cell = Current().cells[{row, column}];
        cell = Cell{};
        cell.text = CellText(text);
        cell.format = format;
        workbook.formats[size_t(format)].used = true;
        return cell;
    }
    void ApplyLook(const Look& look)
    {
        Format format;
        format.bold = look.bold;
        format.size = look.size;
        format.fontColored = true;
        format.fontColor = look.fontColor;
        format.horizontal = kCenter;
        format.vertical = kVerticalCenter;
        format.wrap = look.wrap;
        format.filled = true;
        format.fillColor = look.fillColor;
        format.bordered = true;
        NewFormat(format);
        Sheet& page = Current();
        page.defaultRowHeight = look.rowHeight;
        page.defaultColumnWidth = kColumnWidth;
        page.sizesSet = true;
    }
};

CXlntExcelAPI::CXlntExcelAPI()
    : m_state(std::make_unique<State>())
{}

CXlntExcelAPI::~CXlntExcelAPI() = default;

bool CXlntExcelAPI::OpenExcel(const std::string& path, bool create)
{
    if (!m_state || path.empty())
        return false;
    const QString file = QFile::decodeName(path.c_str());
    if (create) {
        if (!QFile::remove(file) && QFile::exists(file))
            return false;
        m_state->savePath = path;
        return true;
    }
    Workbook loaded;
    try {
        if (!Load(path, loaded))
            return false;
    } catch (const std::exception&) {
        // A damaged or hostile file, such as one that claims a part larger than memory.
        return false;
    }
    m_state->workbook = std::move(loaded);
    m_state->sheet = m_state->workbook.active;
    m_state->NewFormat();
    return true;
}

bool CXlntExcelAPI::Save()
{
    if (!m_state || m_state->savePath.empty())
        return false;
    std::string reason;
    if (!Ambrel::Xlsx::Save(m_state->workbook, m_state->savePath, reason)) {
        KALP_LOG(Warning, "The workbook cannot be written: %s", reason.c_str());
        return false;
    }
    return true;
}

void CXlntExcelAPI::Reset()
{
    if (!m_state)
        return;
    m_state->workbook = Workbook();
    m_state->sheet = 0;
    m_state->NewFormat();
}

void CXlntExcelAPI::AddSheet()
{
    if (!m_state)
        return;
    std::vector<Sheet>& sheets = m_state->workbook.sheets;
    // The first free "SheetN", as a new workbook names its sheets.
    int number = 1;
    const auto taken = [&sheets](const std::string& title) {
        return std::any_of(sheets.begin(), sheets.end(), [&](const Sheet& s) { return s.title == title; });
    };
    while (taken("Sheet" + std::to_string(number)))
        ++number;
    sheets.push_back(Sheet{"Sheet" + std::to_string(number), {}, {}, {}, 15, 8.43, false});
    m_state->sheet = int(sheets.size()) - 1;
}

void CXlntExcelAPI::SetName(std::string& title)
{
    if (m_state)
        m_state->Current().title = title;
}

bool CXlntExcelAPI::SwitchSheetWithName(std::string& title)
{
    if (!m_state)
        return false;
    const std::vector<Sheet>& sheets = m_state->workbook.sheets;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].title == title) {
            m_state->sheet = int(i);
            return true;
        }
    }
    return false;
}

void CXlntExcelAPI::SetTitleProperty()
{
    if (m_state)
        m_state->ApplyLook(kTitle);
}

void CXlntExcelAPI::SetCellHeaderProperty()
{
    if (m_state)
        m_state->ApplyLook(kHeader);
}

void CXlntExcelAPI::SetCellContextProperty()
{
    if (m_state)
        m_state->ApplyLook(kContent);
}

void CXlntExcelAPI::SetCellValue(int row, int column, const std::string& text)
{
    if (m_state && row > 0 && column > 0)
        m_state->Write(row, column, text);
}

void CXlntExcelAPI::SetNoAutoTranCellValue(int row, int column, const std::string& text)
{
    SetCellValue(row, column, "'" + text);
}

bool CXlntExcelAPI::SetMergeCellValue(int firstRow, int firstColumn, int lastRow, int lastColumn,
                                      const std::string& text)
{
    if (!m_state || firstRow < 1 || firstColumn < 1 || lastRow < firstRow || lastColumn < firstColumn)
        return false;
    m_state->Current().merges.push_back({firstRow, firstColumn, lastRow, lastColumn});
    m_state->Write(firstRow, firstColumn, text);
    return true;
}

void CXlntExcelAPI::SetCellHyperlinkValue(int row, int column, const std::string& text, const std::string& link)
{
    if (!m_state || row < 1 || column < 1)
        return;
    Cell& cell = m_state->Write(row, column, text);
    cell.link = CellText(link);
}

bool CXlntExcelAPI::SetDefaultRowHeightAndColumnWidth(double rowHeight, double columnWidth)
{
    if (!m_state)
        return false;
    Sheet& page = m_state->Current();
    page.defaultRowHeight = rowHeight;
    page.defaultColumnWidth = columnWidth;
    page.sizesSet = true;
    return true;
}

bool CXlntExcelAPI::SetColumnWidth(int column, double width)
{
    if (!m_state || column < 1)
        return false;
    m_state->Current().widths[column] = width;
    return true;
}

bool CXlntExcelAPI::SetCellHorizontalAlignment(CXlntHorizontalAlignment_e value)
{
    if (!m_state)
        return false;
    m_state->Editable().horizontal = value >= Left && value <= Distributed ? int(value) : int(General);
    return true;
}

bool CXlntExcelAPI::SetCellVerticalAlignment(CXlntVerticalAlignment_e value)
{
    if (!m_state)
        return false;
    m_state->Editable().vertical = value >= Top && value <= VerticalDistributed ? int(value) : int(VerticalCenter);
    return true;
}

int CXlntExcelAPI::GetRowCout()
{
    if (!m_state)
        return 0;
    const auto& cells = m_state->Current().cells;
    if (cells.empty())
        return 1;
    return cells.rbegin()->first.first - cells.begin()->first.first + 1;
}

int CXlntExcelAPI::GetColumnCout()
{
    if (!m_state)
        return 0;
    const auto& cells = m_state->Current().cells;
    if (cells.empty())
        return 1;
    int low = cells.begin()->first.second;
    int high = low;
    for (const auto& [at, cell] : cells) {
        low = std::min(low, at.second);
        high = std::max(high, at.second);
    }
    return high - low + 1;
}

bool CXlntExcelAPI::GetCellValue(int row, int column, std::string& text)
{
    if (!m_state)
        return false;
    const auto& cells = m_state->Current().cells;
    const auto found = cells.find({row, column});
    if (found == cells.end()) {
        text.clear();
        return true;
    }
    text = found->second.text;
    if (found->second.isDate) {
        if (const size_t t = text.find('T'); t != std::string::npos)
            text[t] = ' ';
        if (const size_t z = text.find('Z'); z != std::string::npos)
            text.erase(z, 1);
    }
    return true;
}
