/*
 * Checks the exact HTML that CGenExcelFile writes as a spreadsheet, and the codes its calls
 * return. A test first puts a head template where the writer looks for it, or removes it, then
 * makes the calls in document order: create_file, column widths, rows and cells, end_file. The
 * result is read back from disk once end_file, or another create_file, has closed it. The codes
 * met here are 0 for success, 1 for a path that cannot be opened, 2 for a missing template, 3 for
 * failed writes and 4 for ending a file already ended.
 */
#include "Common/Paths.h"
#include "DataSearchExport/CGenExcelFile.h"
#include "support/Files.h"
#include "support/HostFixture.h"

#include <QFile>

namespace {

using ExcelWriterTest = HostFixture;

// The caller supplies the cell's opening tag, which goes out unescaped; fill_cell adds the value
// and the closing tag after it.
constexpr char kCell[] = "  <td class=xl41 >\n";

QString Template()
{
    return QGetSystemConfDirPath() + "xls_head.txt";
}

TEST_F(ExcelWriterTest, WritesTheDocumentAroundTheCallersCells)
{
    WriteFile(Template(), "<head>styles</head>");
    const QString path = TempPath("sheet.xls");
    CGenExcelFile file;
    ASSERT_EQ(file.create_file(qPrintable(path)), 0);
    file.set_column_width(1, 64);
    // The first argument is how many columns the width covers: 1 gives a col line without a span,
    // 3 gives span=3. The alternate width is 32 times the pixels, so 64 becomes 2048.
    file.set_column_width(3, 64);
    file.start_new_line(20.0f);
    file.fill_cell(kCell, 7);
    file.fill_cell(kCell, 2.5f);
    file.fill_cell(kCell, "<i>\"A&B\"</i>");
    file.end_curr_line();
    ASSERT_EQ(file.end_file(), 0);
    EXPECT_EQ(file.end_file(), 4);

    EXPECT_EQ(ReadFile(path), "<html xmlns:v=\"urn:schemas-microsoft-com:vml\"\n"
                              "xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                              "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                              "xmlns=\"http://www.w3.org/TR/REC-html40\">\n"
                              "<head>styles</head>\n"
                              "\n\n<body link=blue vlink=purple>\n\n"
                              "<table x:str border=0 cellpadding=0 cellspacing=0 width=1296 "
                              "style='border-collapse:collapse;table-layout:fixed;width:972pt'>\n"
                              " <col width=64 style='mso-width-source:userset;mso-width-alt:2048'>\n"
                              " <col width=64 span=3 style='mso-width-source:userset;mso-width-alt:2048'>\n"
                              " <tr style='mso-height-source:userset;height:20.00pt'>\n"
                              "  <td class=xl41 >\n7</td>\n"
                              "  <td class=xl41 >\n2.500000</td>\n"
                              "  <td class=xl41 >\n&lt;i&gt;&quot;A&amp;B&quot;&lt;/i&gt;</td>\n"
                              " </tr>\n"
                              "</table>\n</body>\n</html>\n");
}

TEST_F(ExcelWriterTest, MissingTemplateLeavesTheFileOpenWithOnlyTheHtmlElement)
{
    QFile::remove(Template());
    const QString path = TempPath("replaced.xls");
    WriteFile(path, "an older file");
    CGenExcelFile file;
    EXPECT_EQ(file.create_file(qPrintable(path)), 2);
    // Code 2 still leaves a file open with its html element written, so later rows are appended
    // and end_file succeeds, unlike code 1 below.
    EXPECT_TRUE(file.IsOpen());
    file.start_new_line(20.0f);
    EXPECT_EQ(file.end_file(), 0);
    EXPECT_EQ(ReadFile(path), "<html xmlns:v=\"urn:schemas-microsoft-com:vml\"\n"
                              "xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                              "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                              "xmlns=\"http://www.w3.org/TR/REC-html40\">\n"
                              " <tr style='mso-height-source:userset;height:20.00pt'>\n"
                              "</table>\n</body>\n</html>\n");
    EXPECT_EQ(file.create_file(qPrintable(TempPath("no/such/folder.xls"))), 1);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(ExcelWriterTest, AnEmptyTemplateGivesOneLineFeedAndAReplacedFileIsNotCompleted)
{
    WriteFile(Template(), "");
    const QString first = TempPath("first.xls");
    CGenExcelFile file;
    ASSERT_EQ(file.create_file(qPrintable(first)), 0);
    file.start_new_line(1.5f);
    // A second file closes the first without its closing tags.
    ASSERT_EQ(file.create_file(qPrintable(TempPath("second.xls"))), 0);
    // Four line feeds precede the body: one ends the html tag, one follows the empty template, and
    // two belong to the body's own text.
    EXPECT_TRUE(ReadFile(first).endsWith("REC-html40\">\n\n\n\n<body link=blue vlink=purple>\n\n"
                                         "<table x:str border=0 cellpadding=0 cellspacing=0 width=1296 "
                                         "style='border-collapse:collapse;table-layout:fixed;width:972pt'>\n"
                                         " <tr style='mso-height-source:userset;height:1.50pt'>\n"));
}

TEST_F(ExcelWriterTest, ReportsWhatCouldNotBeWritten)
{
    WriteFile(Template(), "<head/>");
    CGenExcelFile file;
    EXPECT_EQ(file.create_file(qPrintable(TempPath("no/such/folder.xls"))), 1);
    // Linux lets this device be opened but fails writes to it for lack of space, so the error
    // shows only at end_file.
    ASSERT_EQ(file.create_file("/dev/full"), 0);
    file.start_new_line(20.0f);
    EXPECT_EQ(file.end_file(), 3);
}

} // namespace
