#pragma once

#include "Common/Export.h"

#include <cstdio>
#include <string>

/// Writes an ".xls" file that is an office HTML table, which spreadsheet programs open as a sheet: one row per
/// start_new_line, one cell per fill_cell. The head, with the cell styles, is the template "xls_head.txt" of the
/// system configuration folder. Texts are UTF-8. For one thread at a time.
class AMBREL_EXPORT CGenExcelFile
{
public:
    CGenExcelFile() = default;
    /// Closes an open file without completing it.
    ~CGenExcelFile();

    /// 0 ready; 1 the file cannot be created; 2 the template cannot be read: the file then stays open with only the
    /// html element, for the caller to close.
    int create_file(const char* path);
    /// Completes the document and closes it. 0; 3 when something could not be written; 4 when no file is open.
    int end_file();
    /// 0; 2 template missing or unreadable; 4 no file open.
    int load_xls_head();
    /// The whole of `from`, then a line feed. 0, or 1 when a stream is missing.
    int copy_text(FILE* from, FILE* to);

    // These do nothing while no file is open.
    void set_column_width(int span, int width);
    void start_new_line(float height);
    void end_curr_line();
    /// `cellOpening` is the cell's whole opening tag, written as it is; texts are written as text, never as markup.
    void fill_cell(const char* cellOpening, int value);
    void fill_cell(const char* cellOpening, float value);
    void fill_cell(const char* cellOpening, const char* text);

    bool IsOpen() const { return m_file != nullptr; }

protected:
    void release();

private:
    CGenExcelFile(const CGenExcelFile&);
    CGenExcelFile& operator=(const CGenExcelFile&);

    void Write(const std::string& text);

    FILE* m_file = nullptr;
    bool m_failed = false;
};

/// A CGenExcelFile whose file the user chooses, with a title and a content cell style. GUI thread.
class AMBREL_EXPORT CExcelFunction
{
public:
    CExcelFunction() = default;
    /// Completes and closes an open document.
    ~CExcelFunction();

    /// Asks for the file. 0 ready; -1 a file is open already, the user cancelled or the template cannot be read;
    /// -2 the file cannot be created.
    int OpenFile();
    int IsOpenFlag() const { return m_writer.IsOpen() ? 1 : 0; }
    int CloseFile() { return m_writer.end_file(); }

    void StartNewLine(float height) { m_writer.start_new_line(height); }
    void EndNewLine() { m_writer.end_curr_line(); }
    void FillExcelTitle(const char* cellOpening, std::string text) { m_writer.fill_cell(cellOpening, text.c_str()); }
    void FillCellTitle(std::string text);
    void FillCellContext(std::string text);

    void SetColNum(int count) { m_columns = count; }
    int GetColNum() const { return m_columns; }

private:
    CGenExcelFile m_writer;
    int m_columns = 0;
};
