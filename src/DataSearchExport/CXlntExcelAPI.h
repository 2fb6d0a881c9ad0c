#pragma once

#include "Common/Export.h"

#include <memory>
#include <string>

/// The writer of ".xlsx" workbooks for the search-result export: one workbook, a current sheet and a current cell
/// format; text, merged and hyperlinked cells in three looks. It also reads the cells and size of an existing
/// workbook. Narrow text is UTF-8; rows and columns count from 1. Nothing here throws: the failures are results.
/// One thread at a time.
class AMBREL_EXPORT CXlntExcelAPI
{
public:
    enum CXlntHorizontalAlignment_e
    {
        General = 0,
        Left = 1,
        Center = 2,
        Right = 3,
        Fill = 4,
        Justify = 5,
        CenterContinuous = 6,
        Distributed = 7
    };
    enum CXlntVerticalAlignment_e
    {
        Top = 0,
        VerticalCenter = 1,
        Bottom = 2,
        VerticalJustify = 3,
        VerticalDistributed = 4
    };

    CXlntExcelAPI();
    /// Nothing is saved.
    ~CXlntExcelAPI();
    CXlntExcelAPI(const CXlntExcelAPI&) = delete;
    CXlntExcelAPI& operator=(const CXlntExcelAPI&) = delete;

    /// Create mode deletes the file and keeps the path for Save; load mode reads the workbook for reading.
    bool OpenExcel(const std::string& path, bool create);
    /// False without a path from a create-mode OpenExcel, or when the file cannot be written.
    bool Save();
    void Reset();
    void AddSheet();
    void SetName(std::string& title);
    bool SwitchSheetWithName(std::string& title);
    void SetTitleProperty();
    void SetCellHeaderProperty();
    void SetCellContextProperty();
    void SetCellValue(int row, int column, const std::string& text);
    /// The cell holds a single quote before the text.
    void SetNoAutoTranCellValue(int row, int column, const std::string& text);
    bool SetMergeCellValue(int firstRow, int firstColumn, int lastRow, int lastColumn, const std::string& text);
    /// A link relative to the workbook's folder.
    void SetCellHyperlinkValue(int row, int column, const std::string& text, const std::string& link);
    bool SetDefaultRowHeightAndColumnWidth(double rowHeight, double columnWidth);
    bool SetColumnWidth(int column, double width);
    bool SetCellHorizontalAlignment(CXlntHorizontalAlignment_e value);
    bool SetCellVerticalAlignment(CXlntVerticalAlignment_e value);
    int GetRowCout();
    int GetColumnCout();
    /// A date reads as "yyyy-mm-dd hh:mm:ss".
    bool GetCellValue(int row, int column, std::string& text);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
