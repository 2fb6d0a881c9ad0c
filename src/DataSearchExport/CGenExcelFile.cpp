#include "DataSearchExport/CGenExcelFile.h"

#include "Common/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QObject>

#include <cstdarg>

namespace {

constexpr char kTemplate[] = "xls_head.txt";
constexpr char kTitleCell[] =
    "  <td rowspan=1 class=xl32  style='border-bottom: 0.5 pt solid black;border-top:none;' >\n";
constexpr char kContentCell[] =
    "  <td rowspan=1 class=xl41  style='border-bottom: 0.5 pt solid black;border-top:none;' >\n";

std::string TemplatePath()
{
    return QFile::encodeName(QGetSystemConfDirPath() + kTemplate).toStdString();
}

std::string Escaped(const char* text)
{
    std::string escaped;
    for (const char* c = text; c && *c; ++c) {
        switch (*c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += *c;
        }
    }
    return escaped;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char buffer[256];
    vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

} // namespace

CGenExcelFile::~CGenExcelFile()
{
    release();
}

void CGenExcelFile::release()
{
    if (m_file)
        fclose(m_file);
    m_file = nullptr;
}

void CGenExcelFile::Write(const std::string& text)
{
    if (m_file && fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
}

int CGenExcelFile::create_file(const char* path)
{
    release();
    m_file = fopen(path, "w+");
    if (!m_file)
        return 1;
    m_failed = false;
    Write("<html xmlns:v=\"urn:schemas-microsoft-com:vml\"\n"
          "xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
          "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
          "xmlns=\"http://www.w3.org/TR/REC-html40\">\n");
    if (load_xls_head() != 0)
        return 2;
    Write("\n\n<body link=blue vlink=purple>\n\n");
    Write("<table x:str border=0 cellpadding=0 cellspacing=0 width=1296 "
          "style='border-collapse:collapse;table-layout:fixed;width:972pt'>\n");
    return 0;
}

int CGenExcelFile::end_file()
{
    if (!m_file)
        return 4;
    Write("</table>\n");
    Write("</body>\n");
    Write("</html>\n");
    const bool closed = fclose(m_file) == 0;
    m_file = nullptr;
    return closed && !m_failed ? 0 : 3;
}

int CGenExcelFile::load_xls_head()
{
    if (!m_file)
        return 4;
    FILE* head = fopen(TemplatePath().c_str(), "r");
    if (!head)
        return 2;
    copy_text(head, m_file);
    fclose(head);
    return 0;
}

int CGenExcelFile::copy_text(FILE* from, FILE* to)
{
    if (!from || !to)
        return 1;
    for (int c = fgetc(from); c != EOF; c = fgetc(from)) {
        if (fputc(c, to) == EOF)
            m_failed = true;
    }
    if (fputc('\n', to) == EOF)
        m_failed = true;
    return 0;
}

void CGenExcelFile::set_column_width(int span, int width)
{
    if (span < 2)
        Write(Format(" <col width=%d style='mso-width-source:userset;mso-width-alt:%d'>\n", width, 32 * width));
    else
        Write(Format(" <col width=%d span=%d style='mso-width-source:userset;mso-width-alt:%d'>\n", width, span,
                     32 * width));
}

void CGenExcelFile::start_new_line(float height)
{
    Write(Format(" <tr style='mso-height-source:userset;height:%.2fpt'>\n", static_cast<double>(height)));
}

void CGenExcelFile::end_curr_line()
{
    Write(" </tr>\n");
}

void CGenExcelFile::fill_cell(const char* cellOpening, int value)
{
    Write(std::string(cellOpening) + std::to_string(value) + "</td>\n");
}

void CGenExcelFile::fill_cell(const char* cellOpening, float value)
{
    Write(std::string(cellOpening) + Format("%f", static_cast<double>(value)) + "</td>\n");
}

void CGenExcelFile::fill_cell(const char* cellOpening, const char* text)
{
    Write(std::string(cellOpening) + Escaped(text) + "</td>\n");
}

CExcelFunction::~CExcelFunction()
{
    CloseFile();
}

int CExcelFunction::OpenFile()
{
    if (m_writer.IsOpen())
        return -1;
    const QString proposed = QDateTime::currentDateTime().toString("yyyy-MM-dd_hh_mm_ss") + "excel.xls";
    const QString path =
        QFileDialog::getSaveFileName(nullptr, QObject::tr("Save File"), proposed, "EXCEL File (*.xls)");
    if (path.isEmpty())
        return -1;
    switch (m_writer.create_file(QFile::encodeName(path).constData())) {
    case 0:
        return 0;
    case 1:
        return -2;
    default:
        return -1;
    }
}

void CExcelFunction::FillCellTitle(std::string text)
{
    m_writer.fill_cell(kTitleCell, text.c_str());
}

void CExcelFunction::FillCellContext(std::string text)
{
    m_writer.fill_cell(kContentCell, text.c_str());
}
