/*
 * Exercises `CXlntExcelAPI` by writing workbooks to temporary files and reading hand-made ones,
 * and judges the results outside the class under test. A writer is opened with `true`, given a
 * look, then cells, merges, links or widths, and the file appears at `Save()`; a reader is opened
 * with `false` and queried cell by cell. What was written is checked by Python run through
 * `ReadWithOpenpyxl`, which gets the path as `sys.argv[1]` and whose printed lines are compared as
 * text, or by a second `CXlntExcelAPI`. Files that the writer would not produce, such as damaged
 * or oversized ones, are built by Python first. Some cases also count log lines or measure the
 * growth of resident memory.
 */
#include "DataSearchExport/CXlntExcelAPI.h"
#include "DataSearchExport/private/Workbook.h"
#include "Openpyxl.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ProcessFigures.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(WorkbookWriter, TheExportsLooksTextsLinksAndMergesReadBackIndependently)
{
    const std::string path = TempPath("result.xlsx").toStdString();
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path, true));
    // A look is a state of the writer: it applies to the cells set after it. Row 1 therefore reads
    // back bold and centred, while rows 2 to 4 carry the content look set further down.
    writer.SetCellHeaderProperty();
    writer.SetCellValue(1, 1, "No.");
    // The text holds a three-byte UTF-8 character, a control character that XML 1.0 forbids, and
    // markup that has to be escaped to come back as letters.
    writer.SetCellValue(1, 2, "Plate \xE6\x91\x84\x01 <b>");
    writer.SetCellContextProperty();
    writer.SetCellValue(2, 1, "1");
    // The digits come back with an apostrophe in front, as part of the cell's value, so the cell
    // stays a text and is not taken for a number.
    writer.SetNoAutoTranCellValue(2, 2, "123");
    writer.SetCellHyperlinkValue(2, 3, "car.jpg", "car.jpg");
    ASSERT_TRUE(writer.SetMergeCellValue(4, 1, 4, 5, "merged"));
    // Changes the alignment for later cells and leaves those already set alone: A2 still reads
    // back as centred, A5 as left.
    writer.SetCellHorizontalAlignment(CXlntExcelAPI::Left);
    writer.SetCellValue(5, 1, "left");
    ASSERT_TRUE(writer.Save());

    const QString facts = ReadWithOpenpyxl(QString::fromStdString(path), R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(repr(sheet["B1"].value))
print(sheet["A1"].font.b, sheet["A1"].font.sz, sheet["A1"].alignment.horizontal)
print(repr(sheet["B2"].value), sheet["B2"].font.b, sheet["B2"].alignment.wrap_text)
print(sheet["B2"].fill.fgColor.rgb)
print(sheet["C2"].value, sheet["C2"].hyperlink.target)
print([str(r) for r in sheet.merged_cells.ranges], sheet["A4"].value)
print(sheet["A2"].alignment.horizontal, sheet["A5"].alignment.horizontal)
print(sheet.sheet_format.defaultRowHeight)
b = sheet["A1"].border
print(b.left.style, b.right.style, b.top.style, b.bottom.style, b.diagonal.style, b.diagonalUp, b.diagonalDown)
)");
    // The script prints nine lines, and the checks below index them, so a wrong count has to end
    // the test here. A failing script shows its output through the message.
    const QStringList lines = facts.split('\n');
    ASSERT_EQ(lines.size(), 9) << facts.toStdString();
    // The control character cannot stand in a workbook; the rest comes back as written.
    EXPECT_EQ(lines[0], "'Plate \xE6\x91\x84 <b>'");
    EXPECT_EQ(lines[1], "True 9.0 center");
    EXPECT_EQ(lines[2], "\"'123\" False True");
    EXPECT_EQ(lines[3], "FFF3F5B8");
    EXPECT_EQ(lines[4], "car.jpg car.jpg");
    EXPECT_EQ(lines[5], "['A4:E4'] merged");
    EXPECT_EQ(lines[6], "center left");
    EXPECT_EQ(lines[7], "20.0");
    // The diagonal border has a style, but neither direction is switched on, so no diagonal line
    // is drawn through the cell.
    EXPECT_EQ(lines[8], "thin thin thin thin thin False False");
}

TEST(WorkbookWriter, AWorkbookIsReadBackWithItsDatesNumbersAndActiveSheet)
{
    const QString path = TempPath("made.xlsx");
    // Python counts sheets from 0, so `book.active = 1` makes "Second" the active one. "First"
    // stays empty, which lets the checks below tell which of the two sheets is being read.
    ReadWithOpenpyxl(path, R"(
import sys, datetime, openpyxl
book = openpyxl.Workbook()
first = book.active
first.title = "First"
second = book.create_sheet("Second")
second["A1"] = "shared text"
second["B2"] = 42
second["C3"] = 1.5
second["A4"] = datetime.datetime(2026, 12, 28, 10, 15, 30)
book.active = 1
book.save(sys.argv[1])
print("ok")
)");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    EXPECT_FALSE(reader.Save()) << "a workbook opened for reading has no place to be saved";
    std::string text;
    ASSERT_TRUE(reader.GetCellValue(1, 1, text));
    // Found without any switch of sheet: opening for reading starts at the workbook's active
    // sheet, not at its first.
    EXPECT_EQ(text, "shared text");
    reader.GetCellValue(2, 2, text);
    EXPECT_EQ(text, "42");
    reader.GetCellValue(3, 3, text);
    EXPECT_EQ(text, "1.5");
    reader.GetCellValue(4, 1, text);
    // A workbook stores a date as a count of days with a date format on the cell, so the reader
    // has to recognise the format and turn the number back into a text, exact to the second.
    EXPECT_EQ(text, "2026-12-28 10:15:30");
    // The extent is the furthest row and the furthest column in use, which need not meet in one
    // cell: row 4 comes from A4 and column 3 from C3.
    EXPECT_EQ(reader.GetRowCout(), 4);
    EXPECT_EQ(reader.GetColumnCout(), 3);
    std::string first = "First";
    EXPECT_TRUE(reader.SwitchSheetWithName(first));
    std::string none = "None";
    EXPECT_FALSE(reader.SwitchSheetWithName(none));

    WriteFile(TempPath("broken.xlsx"), "not a workbook");
    // A failed open leaves the reader on the workbook and sheet it had, here the empty "First".
    // The variable still holds the date read from A4, so finding it empty also shows that reading
    // an empty cell clears the caller's text.
    EXPECT_FALSE(reader.OpenExcel(TempPath("broken.xlsx").toStdString(), false));
    reader.GetCellValue(1, 1, text);
    EXPECT_TRUE(text.empty()) << "the first sheet of the workbook read before";
}

TEST(WorkbookWriter, OpeningForWritingRemovesTheOldFileOrFails)
{
    CXlntExcelAPI writer;
    EXPECT_FALSE(writer.OpenExcel("", true));
    EXPECT_FALSE(writer.OpenExcel("", false));
    // Neither open gave the writer a path, so there is nowhere to save to.
    EXPECT_FALSE(writer.Save());

    const QString old = TempPath("old.xlsx");
    WriteFile(old, "old");
    // Set before any successful open. Opening for writing fixes the place of the file and does not
    // clear the cells already held, so this text must turn up in the saved workbook.
    writer.SetCellValue(1, 1, "kept");
    ASSERT_TRUE(writer.OpenExcel(old.toStdString(), true));
    // The old file goes when the workbook is opened, not when it is saved; between the two calls
    // there is no file at that path.
    EXPECT_FALSE(QFile::exists(old));
    ASSERT_TRUE(writer.Save());
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(old.toStdString(), false));
    std::string text;
    reader.GetCellValue(1, 1, text);
    EXPECT_EQ(text, "kept");

    // A file in its place that cannot be removed: a folder of that name.
    const QString blocked = TempPath("blocked.xlsx");
    // `mkpath` makes the folder and one inside it. As the outer folder is not empty, a plain
    // removal of the path fails.
    QDir().mkpath(blocked + "/inside");
    EXPECT_FALSE(writer.OpenExcel(blocked.toStdString(), true));
}

TEST(WorkbookWriter, ANewSheetTakesTheFirstFreeSheetName)
{
    CXlntExcelAPI writer;
    std::string data = "Data";
    // Renames the sheet a new writer starts with, so that "Sheet1" is free for the first sheet
    // added.
    writer.SetName(data);
    // The added sheet becomes the current one, as the next value lands on it. No file is opened in
    // this test: sheets and cells live in memory until a save.
    writer.AddSheet();
    writer.SetCellValue(1, 1, "first free");
    writer.AddSheet();
    writer.SetCellValue(1, 1, "next free");

    std::string text;
    for (const auto& [title, expected] :
         {std::pair<std::string, std::string>{"Sheet1", "first free"}, {"Sheet2", "next free"}}) {
        std::string name = title;
        ASSERT_TRUE(writer.SwitchSheetWithName(name)) << title;
        ASSERT_TRUE(writer.GetCellValue(1, 1, text));
        EXPECT_EQ(text, expected);
    }
    // Two sheets were added, so the numbering must have stopped at "Sheet2".
    std::string third = "Sheet3";
    EXPECT_FALSE(writer.SwitchSheetWithName(third));
}

TEST(WorkbookWriter, CellsBesideAMergeOverSeveralRowsAreKept)
{
    const std::string path = TempPath("tall.xlsx").toStdString();
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path, true));
    // Covers A1:A3. B1 and B2 lie beside it in rows it spans, and A4 lies directly under it, so a
    // writer that skipped whole rows, or counted the merge one row too tall, would lose one of
    // them.
    ASSERT_TRUE(writer.SetMergeCellValue(1, 1, 3, 1, "tall"));
    writer.SetCellValue(1, 2, "first");
    writer.SetCellValue(2, 2, "second");
    writer.SetCellValue(4, 1, "below");
    ASSERT_TRUE(writer.Save());

    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path, false));
    const struct
    {
        int row;
        int column;
        const char* text;
    } cells[] = {{1, 1, "tall"}, {1, 2, "first"}, {2, 2, "second"}, {4, 1, "below"}};
    for (const auto& cell : cells) {
        std::string text;
        ASSERT_TRUE(reader.GetCellValue(cell.row, cell.column, text));
        EXPECT_EQ(text, cell.text) << cell.row << "," << cell.column;
    }
    EXPECT_EQ(ReadWithOpenpyxl(QString::fromStdString(path), R"(
import sys, openpyxl
print([str(r) for r in openpyxl.load_workbook(sys.argv[1]).active.merged_cells.ranges])
)"),
              "['A1:A3']");
}

TEST(WorkbookWriter, ColumnsOfTheirOwnWidthCutTheDefaultWidthWithoutOverlap)
{
    const std::string path = TempPath("widths.xlsx").toStdString();
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path, true));
    writer.SetCellContextProperty();
    // Columns 1, 3 and 4 get widths, which leaves gaps at 2 and from 5 on. The `<col>` ranges of a
    // sheet must not overlap, so the default of 18 has to be split around them: 2 to 2, then 5 to
    // 16384, the last column a sheet can have.
    ASSERT_TRUE(writer.SetColumnWidth(1, 30));
    ASSERT_TRUE(writer.SetColumnWidth(3, 40));
    ASSERT_TRUE(writer.SetColumnWidth(4, 50));
    writer.SetCellValue(1, 1, "x");
    ASSERT_TRUE(writer.Save());

    // Each column once, in rising order: (first, last, width) as the file states them.
    const QString columns = ReadWithOpenpyxl(QString::fromStdString(path), R"py(
import sys, zipfile, re
sheet = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
print(re.findall(r'<col min="(\d+)" max="(\d+)" width="(\d+)', sheet))
)py");
    EXPECT_EQ(columns,
              "[('1', '1', '30'), ('2', '2', '18'), ('3', '3', '40'), ('4', '4', '50'), ('5', '16384', '18')]");
}

namespace {

/// A workbook of one sheet "S", its frame written here and its parts by the Python lines given, which add them to
/// the open zip file `book`.
QString OneSheetWorkbook(const QString& name, const QString& parts)
{
    const QString path = TempPath(name);
    // The given lines are pasted between opening and closing the zip file. They must end with a
    // line break, because `book.close()` follows directly, and they have to add
    // `xl/worksheets/sheet1.xml`, which the relationship written here points to.
    ReadWithOpenpyxl(path, R"py(
import sys, zipfile
book = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)
book.writestr("xl/workbook.xml", '<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>')
book.writestr("xl/_rels/workbook.xml.rels",
              '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
)py" + parts + "book.close()\nprint(\"ok\")\n");
    return path;
}

} // namespace

TEST(WorkbookWriter, CellReferencesBeyondTheSheetAreLeftOutWhenReading)
{
    // One good reference and four bad ones: a column name of 40 letters and a row of 11 digits,
    // which would overflow a careless conversion; XFE, column 16385 where XFD, 16384, is the last;
    // and row 0, where rows start at 1.
    const QString path = OneSheetWorkbook("hostile.xlsx", R"py(
cell = '<c r="{}" t="inlineStr"><is><t>{}</t></is></c>'
cells = "".join(cell.format(r, t) for r, t in
                [("A1", "kept"), ("A" * 40 + "1", "long"), ("B99999999999", "deep"), ("XFE2", "wide"), ("C0", "zero")])
book.writestr("xl/worksheets/sheet1.xml", '<worksheet><sheetData><row>' + cells + '</row></sheetData></worksheet>')
)py");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    std::string text;
    ASSERT_TRUE(reader.GetCellValue(1, 1, text));
    EXPECT_EQ(text, "kept");
    // The refused cells must not count towards the extent either: had XFE2 been taken, there would
    // be 2 rows and 16385 columns.
    EXPECT_EQ(reader.GetRowCout(), 1);
    EXPECT_EQ(reader.GetColumnCout(), 1);
}

TEST(WorkbookWriter, PastTheLinksASheetCanHoldPicturesAreNamedAsTextAndTheNextSheetLinksAgain)
{
    constexpr int kMostLinks = 65530;
    const std::string path = TempPath("links.xlsx").toStdString();
    const LogCapture log;
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path, true));
    // Goes two rows past the limit: rows 1 to 65530 are linked, rows 65531 and 65532 keep their
    // names as plain text.
    for (int row = 1; row <= kMostLinks + 2; ++row) {
        const std::string name = std::to_string(row) + ".jpg";
        writer.SetCellHyperlinkValue(row, 1, name, name);
    }
    // The limit holds for each sheet by itself, so the count has to start again here for the link
    // on the new sheet to be written.
    writer.AddSheet();
    writer.SetCellHyperlinkValue(1, 1, "next.jpg", "next.jpg");
    ASSERT_TRUE(writer.Save());

    // Two links were left out, yet the message appears once, not once a picture.
    EXPECT_EQ(log.Count("links; the further pictures are named as text"), 1);
    const QString facts = ReadWithOpenpyxl(QString::fromStdString(path), R"py(
import re, sys, zipfile
book = zipfile.ZipFile(sys.argv[1])
for sheet in ("sheet1", "sheet2"):
    refs = re.findall(r'<hyperlink ref="([A-Z]+[0-9]+)"', book.read("xl/worksheets/%s.xml" % sheet).decode())
    print(len(refs), refs[-1])
)py");
    EXPECT_EQ(facts, "65530 A65530\n1 A1");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path, false));
    std::string text;
    // The last row is past the limit and has no link, but its text must still be in the cell.
    ASSERT_TRUE(reader.GetCellValue(kMostLinks + 2, 1, text));
    EXPECT_EQ(text, "65532.jpg");
}

namespace {

/// For each cell named, the RGB texts of its font colour and its fill colour as the workbook's own styles part has
/// them, "theme" where it names none and takes the theme's default.
QString CellColours(const QString& path, const QString& cells)
{
    // Follows the indirection of the format: a cell's `s` picks an entry of `cellXfs`, whose
    // `fontId` and `fillId` pick the font and the fill; a missing index counts as 0. The cell
    // names replace `%1` through `arg`, so the script must hold no other percent sign followed by
    // a digit. Each cell named has to exist in the first sheet, or the script fails.
    return ReadWithOpenpyxl(path, QString(R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
book = zipfile.ZipFile(sys.argv[1])
styles = ET.fromstring(book.read("xl/styles.xml"))
sheet = ET.fromstring(book.read("xl/worksheets/sheet1.xml"))
fonts = styles.findall("m:fonts/m:font", ns)
fills = styles.findall("m:fills/m:fill", ns)
xfs = styles.findall("m:cellXfs/m:xf", ns)
def rgb(node):
    return node.get("rgb") if node is not None and node.get("rgb") else "theme"
for ref in "%1".split():
    xf = xfs[int(sheet.find(".//m:c[@r='" + ref + "']", ns).get("s", "0"))]
    font = fonts[int(xf.get("fontId", "0"))]
    fill = fills[int(xf.get("fillId", "0"))]
    print(ref, rgb(font.find("m:color", ns)), rgb(fill.find("m:patternFill/m:fgColor", ns)))
)")
                                      .arg(cells));
}

} // namespace

TEST(WorkbookWriter, BlackFontsAndFillsAreWrittenAsBlackNotAsTheThemesDefault)
{
    const QString path = TempPath("colours.xlsx");
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path.toStdString(), true));
    writer.SetTitleProperty();
    writer.SetCellValue(1, 1, "title");
    writer.SetCellHeaderProperty();
    writer.SetCellValue(1, 2, "header");
    writer.SetCellContextProperty();
    writer.SetCellValue(1, 3, "content");
    ASSERT_TRUE(writer.Save());
    // Font colour first, then fill colour, each with its alpha in front: white on blue for the
    // title, black on white for the header, black on pale yellow for the content.
    EXPECT_EQ(CellColours(path, "A1 B1 C1"), "A1 FFFFFFFF FF333399\n"
                                             "B1 FF000000 FFFFFFFF\n"
                                             "C1 FF000000 FFF3F5B8");

    // A black fill, which none of the three looks has, is as much a colour as a black font.
    Ambrel::Xlsx::Workbook book;
    // Whether a colour is set is kept apart from its value. Black is 0x000000, the same as an
    // untouched number, so without the two flags it could not be told from "no colour".
    Ambrel::Xlsx::Format black;
    black.fontColored = true;
    black.fontColor = 0x000000;
    black.filled = true;
    black.fillColor = 0x000000;
    // A cell names its format by its place in this list: 0 is the plain one without colours, 1 the
    // black one. The cells below are keyed by row and column, so `{1, 2}` is B1.
    book.formats = {Ambrel::Xlsx::Format(), black};
    book.sheets[0].cells[{1, 1}] = Ambrel::Xlsx::Cell{"plain", 0, {}, false, 0};
    book.sheets[0].cells[{1, 2}] = Ambrel::Xlsx::Cell{"black", 1, {}, false, 0};
    const QString direct = TempPath("black.xlsx");
    std::string reason;
    ASSERT_TRUE(Ambrel::Xlsx::Save(book, direct.toStdString(), reason)) << reason;
    // A format that names no colour still leaves it to the theme.
    EXPECT_EQ(CellColours(direct, "A1 B1"), "A1 theme theme\n"
                                            "B1 FF000000 FF000000");
}

TEST(WorkbookWriter, RunsOfSharedTextsJoinWhateverTheirPrefixAndAnUndeclaredPrefixIsNoDamage)
{
    const QString path = TempPath("prefixed.xlsx");
    // Built in full and not by `OneSheetWorkbook`, whose frame declares the prefix `r`. Here
    // `r:id` is used without a declaration, which a strict namespace parser would reject. The
    // shared text mixes a prefixed `x:t` outside a run with a plain `t` inside one; joined in
    // order they give "pre" + "fixed".
    ReadWithOpenpyxl(path, R"py(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as book:
    book.writestr("xl/workbook.xml", '<workbook><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>')
    book.writestr("xl/_rels/workbook.xml.rels",
                  '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
    book.writestr("xl/sharedStrings.xml", '<sst xmlns:x="x"><si><x:t>pre</x:t><r><t>fixed</t></r></si></sst>')
    book.writestr("xl/worksheets/sheet1.xml", '<worksheet><sheetData><row><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>')
print("ok")
)py");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    std::string text;
    ASSERT_TRUE(reader.GetCellValue(1, 1, text));
    EXPECT_EQ(text, "prefixed");
}

TEST(WorkbookWriter, AnArchiveThatLiesOrInflatesFarIsRefusedWithoutHoldingWhatItClaims)
{
    // A zip whose directory claims 4 GiB for a small sheet; one whose sheet inflates from about 1 MB to 1 GiB; one
    // whose every cell repeats a shared text of 512 KiB, 1,400 times over; one whose comment of 1 GiB has no end; and
    // one whose directory has 70,000 entries, each of which costs memory to open.
    const QString folder = TempPath("hostile");
    // In the lying file, offset 24 of each central directory entry is its uncompressed size. It is
    // set to 0xFFFFFFFE and not 0xFFFFFFFF, since the latter is the zip64 marker that sends a
    // reader elsewhere for the size. The bomb and the comment each write 1024 blocks of 1 MiB. The
    // repeated text would come to 1400 × 512 KiB = 700 MiB if each cell held its own copy.
    ReadWithOpenpyxl(folder, R"py(
import os, struct, sys, zipfile
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
book = '<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>'
rels = '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>'
def frame(archive):
    archive.writestr("xl/workbook.xml", book)
    archive.writestr("xl/_rels/workbook.xml.rels", rels)

cells = "".join('<c r="A%d" t="inlineStr"><is><t>row %d</t></is></c>' % (r, r) for r in range(1, 2000))
with zipfile.ZipFile(folder + "/lying.xlsx", "w", zipfile.ZIP_DEFLATED) as archive:
    frame(archive)
    archive.writestr("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>" + cells + "</row></sheetData></worksheet>")
data = bytearray(open(folder + "/lying.xlsx", "rb").read())
at = data.find(b"PK\x01\x02")
while at >= 0:
    struct.pack_into("<I", data, at + 24, 0xFFFFFFFF - 1)
    at = data.find(b"PK\x01\x02", at + 4)
open(folder + "/lying.xlsx", "wb").write(data)

with zipfile.ZipFile(folder + "/bomb.xlsx", "w", zipfile.ZIP_DEFLATED) as archive:
    frame(archive)
    with archive.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
        sheet.write(b"<worksheet><sheetData>")
        blank = b" " * (1 << 20)
        for _ in range(1024):
            sheet.write(blank)
        sheet.write(b"</sheetData></worksheet>")

with zipfile.ZipFile(folder + "/repeated.xlsx", "w", zipfile.ZIP_DEFLATED) as archive:
    frame(archive)
    archive.writestr("xl/sharedStrings.xml", "<sst><si><t>" + "x" * (1 << 19) + "</t></si></sst>")
    cells = "".join('<c r="A%d" t="s"><v>0</v></c>' % r for r in range(1, 1401))
    archive.writestr("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>" + cells + "</row></sheetData></worksheet>")

with zipfile.ZipFile(folder + "/comment.xlsx", "w", zipfile.ZIP_DEFLATED) as archive:
    frame(archive)
    with archive.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
        sheet.write(b"<worksheet><!--")
        for _ in range(1024):
            sheet.write(b"<>" * (1 << 19))

with zipfile.ZipFile(folder + "/crowded.xlsx", "w") as archive:
    frame(archive)
    archive.writestr("xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>")
    for n in range(70000):
        archive.writestr("%x" % n, "")
print("ok")
)py");
    // The memory figures are in KiB, so 1024 × 1024 of them make 1 GiB.
    constexpr qint64 kGiBInKb = 1024 * 1024;
    for (const char* name : {"lying", "bomb", "comment", "crowded", "repeated"}) {
        const LogCapture log;
        const QString path = folder + "/" + name + ".xlsx";
        // Taken before the reader exists, so that the limit applies to what opening the file adds
        // and not to what the process held already.
        const qint64 before = ResidentKb();
        CXlntExcelAPI reader;
        const bool opened = reader.OpenExcel(path.toStdString(), false);
        EXPECT_LT(PeakResidentKb() - before, kGiBInKb) << name;
        std::string text;
        if (std::string(name) == "lying") {
            // Read in blocks, the sheet is what it is; the size it claims is never reached for.
            ASSERT_TRUE(opened);
            // The Python range ends before 2000, so 1999 is the last row; finding it shows that
            // the sheet was read to its end despite the false size.
            ASSERT_TRUE(reader.GetCellValue(1999, 1, text));
            EXPECT_EQ(text, "row 1999");
        } else {
            EXPECT_FALSE(opened) << name;
            // The path is part of the message, so the count covers the refusal of this very file,
            // and it must be logged exactly once.
            EXPECT_EQ(log.Count(("The workbook " + path + " is refused").toUtf8()), 1) << name;
        }
    }
}

namespace {

/// About `length` bytes of words, different for every seed, that pack as ordinary text does.
std::string Remark(unsigned seed, size_t length)
{
    static const char* const kWords[] = {"gate",  "north", "visitor", "badge", "entered", "left",  "camera",
                                         "guard", "night", "alarm",   "door",  "checked", "plate", "lobby"};
    // Starting with the seed keeps the texts of different seeds apart even where their words
    // agree.
    std::string text = std::to_string(seed);
    // Stops at the first word that reaches `length`, so the text may run over by up to 7 bytes: a
    // space and a word of 7 letters added at `length` - 1.
    while (text.size() < length) {
        // A linear congruential step that wraps at the width of `unsigned`. The word is picked
        // from the bits above the lowest 16, because the low bits of such a generator repeat after
        // a few steps. The same seed gives the same text, so a caller can build it again to
        // compare.
        seed = seed * 1103515245u + 12345u;
        text += ' ';
        text += kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
    }
    return text;
}

} // namespace

TEST(WorkbookWriter, AnExportWorkbookThatHoldsMuchIsReadBackWithinTheMemoryCap)
{
    // The columns of a face export, with long remarks that many records share, as those of one rule do. The export
    // writes its texts inline, so its sheet inflates to about 150 MB, and its cells hold about as much once read.
    constexpr int kRecords = 14000;
    const std::string path = TempPath("much.xlsx").toStdString();
    {
        // The writer lives in a block of its own, so its cells are released before the memory for
        // reading is measured.
        CXlntExcelAPI writer;
        ASSERT_TRUE(writer.OpenExcel(path, true));
        writer.SetCellHeaderProperty();
        for (int column = 1; column <= 12; ++column)
            writer.SetCellValue(1, column, "Column " + std::to_string(column));
        writer.SetCellContextProperty();
        for (int record = 1; record <= kRecords; ++record) {
            const int row = record + 1;
            writer.SetCellValue(row, 1, std::to_string(record));
            // Two links a record make 28,000, well under the 65,530 a sheet can hold, so every
            // picture stays linked.
            for (int picture : {2, 3}) {
                const std::string name = "Face_" + std::to_string(record) + "_" + std::to_string(picture) + ".jpg";
                writer.SetCellHyperlinkValue(row, picture, name, name);
            }
            // `record % 10` gives ten groups and the factor 16 exceeds the highest column, 12, so
            // no two pairs of group and column share a seed: 10 × 9 = 90 different texts. Nine of
            // about 1,100 bytes in each of 14,000 rows come to some 139 MB.
            for (int column = 4; column <= 12; ++column)
                writer.SetCellValue(row, column, Remark(unsigned(record % 10 * 16 + column), 1100));
        }
        ASSERT_TRUE(writer.Save());
    }

    const qint64 before = ResidentKb();
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path, false));
    EXPECT_LT(PeakResidentKb() - before, 1024 * 1024);
    std::string text;
    // The header takes row 1, so the last record stands in row `kRecords` + 1. Its last picture
    // and last remark show that the sheet was read to the end and not cut off at some cap.
    ASSERT_TRUE(reader.GetCellValue(kRecords + 1, 3, text));
    EXPECT_EQ(text, "Face_" + std::to_string(kRecords) + "_3.jpg");
    ASSERT_TRUE(reader.GetCellValue(kRecords + 1, 12, text));
    // 14,000 leaves no remainder by 10, so the seed here is 12.
    EXPECT_EQ(text, Remark(unsigned(kRecords % 10 * 16 + 12), 1100));
    EXPECT_EQ(reader.GetRowCout(), kRecords + 1);
}

TEST(WorkbookWriter, TextsNestedDeepInTheirRunsAreReadWithoutExhaustingTheStack)
{
    // A file of a few kilobytes whose shared and inline texts each sit 100,000 elements deep.
    const QString path = OneSheetWorkbook("deep.xlsx", R"py(
n = 100000
book.writestr("xl/sharedStrings.xml", "<sst><si>" + "<r>" * n + "<t>deep</t>" + "</r>" * n + "<t>er</t></si></sst>")
book.writestr("xl/worksheets/sheet1.xml", '<worksheet><sheetData><row><c r="A1" t="s"><v>0</v></c>'
              '<c r="B1" t="inlineStr"><is>' + "<r>" * n + "<t>in<b>x</b>line</t>" + "</r>" * n +
              '</is></c></row></sheetData></worksheet>')
)py");
    // A reader that called itself once for each nested element would need 100,000 frames here; the
    // depth has to be tracked without recursion.
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    std::string text;
    ASSERT_TRUE(reader.GetCellValue(1, 1, text));
    // The text deep inside the runs and the one after them belong to the same shared text and are
    // joined: "deep" + "er".
    EXPECT_EQ(text, "deeper");
    ASSERT_TRUE(reader.GetCellValue(1, 2, text));
    // The letters on both sides of the inner element count, its own "x" does not: an element
    // inside `t` is skipped without ending the text around it.
    EXPECT_EQ(text, "inline");
}

TEST(WorkbookWriter, ColumnWidthsRepeatedOverTheWholeSheetAreRead)
{
    // A few kilobytes that name every column of the sheet 20,000 times over: each column's width is set once, from
    // the last range back, so that reading costs the columns and not the ranges times the columns.
    const QString path = OneSheetWorkbook("columns.xlsx", R"py(
columns = '<col min="1" max="16384" width="9"/>' * 20000
book.writestr("xl/worksheets/sheet1.xml", '<worksheet><cols>' + columns + '</cols><sheetData/></worksheet>')
)py");
    CXlntExcelAPI reader;
    // Filling every range in turn would mean 20,000 × 16,384, about 328 million, assignments. The
    // check is that the open succeeds; a reader of that kind would show as a very slow test.
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
}

TEST(WorkbookWriter, ColumnWidthsAreWrittenAsGivenAndKeptWhenAWorkbookReadIsWrittenAgain)
{
    const std::string path = TempPath("given.xlsx").toStdString();
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path, true));
    writer.SetCellContextProperty();
    ASSERT_TRUE(writer.SetColumnWidth(2, 40));
    ASSERT_TRUE(writer.SetColumnWidth(3, 1));
    // Not a whole number of pixels: 12.5 × 7 = 87.5 is rounded to 88, and 88 / 7 gives the 12.57
    // expected below. A and E are never set and show the default of 18.
    ASSERT_TRUE(writer.SetColumnWidth(4, 12.5));
    writer.SetCellValue(1, 1, "x");
    ASSERT_TRUE(writer.Save());
    const QString widths = R"py(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(*(round(sheet.column_dimensions[c].width, 3) for c in ("A", "B", "C", "D", "E")))
)py";
    // Widths fall on whole pixels of the default font, sevenths of a character.
    EXPECT_EQ(ReadWithOpenpyxl(QString::fromStdString(path), widths), "18.0 40.0 1.0 12.57 18.0");

    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path, false));
    const std::string copy = TempPath("given-again.xlsx").toStdString();
    // Opening for writing after reading keeps the loaded workbook and gives it a new place, which
    // is how a copy is made. The widths must not shift by another rounding on the way.
    ASSERT_TRUE(reader.OpenExcel(copy, true));
    ASSERT_TRUE(reader.Save());
    EXPECT_EQ(ReadWithOpenpyxl(QString::fromStdString(copy), widths), "18.0 40.0 1.0 12.57 18.0");
}

TEST(WorkbookWriter, ATextLongerThanACellHoldsIsCutToTheLimitNotLost)
{
    // A cell holds at most 32,767 characters; the text is cut at a character, in the sheet's table of texts too.
    const std::string longText = std::string(32766, 'a') + "\xE6\x91\x84" + std::string(7000, 'b');
    const std::string path = TempPath("long.xlsx").toStdString();
    const LogCapture log;
    // The second pass puts a merge on the same sheet, and the cut must come out the same with it.
    // The neighbour B1 shows that the cells after a cut text are still written.
    for (const bool merged : {false, true}) {
        CXlntExcelAPI writer;
        ASSERT_TRUE(writer.OpenExcel(path, true));
        writer.SetCellValue(1, 1, longText);
        writer.SetCellValue(1, 2, "after");
        if (merged) {
            ASSERT_TRUE(writer.SetMergeCellValue(2, 1, 2, 2, "merged"));
        }
        ASSERT_TRUE(writer.Save());
        const QString facts = ReadWithOpenpyxl(QString::fromStdString(path), R"py(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
text = sheet["A1"].value or ""
print(len(text), text.endswith("a\u6444"), sheet["B1"].value)
)py");
        // Characters are counted, not bytes: the 32,767th is the three-byte one, and it must
        // survive whole. A cut at 32,767 bytes would leave its first byte alone, which is not
        // valid UTF-8.
        EXPECT_EQ(facts, "32767 True after") << merged;
    }
    EXPECT_EQ(log.Count("longer texts are cut"), 2) << "once a save";
}

TEST(WorkbookWriter, ALongTextThatLooksLikeAnEscapeIsCutBeforeItNotWithinIt)
{
    // The writer counts the text as stored, where what looks like an escape is escaped itself; a cut within that
    // escape would read back as characters the text never held. One row for each place the cut can fall.
    const std::string escape = "_x000D_";
    const std::string path = TempPath("long-escape.xlsx").toStdString();
    std::vector<std::string> texts;
    {
        CXlntExcelAPI writer;
        ASSERT_TRUE(writer.OpenExcel(path, true));
        // Stored, the underscore of the escape becomes `_x005F_`, so the 7 characters take 7 + 6 =
        // 13. With 32,754 letters before it the escape just fits, as 32,754 + 13 = 32,767, and the
        // "b" is cut; with 32,767 letters there is no room for any of it. The 14 rows cover every
        // position between.
        for (int before = 32767 - 13; before <= 32767; ++before) {
            texts.push_back(std::string(size_t(before), 'a') + escape + "b");
            writer.SetCellValue(int(texts.size()), 1, texts.back());
        }
        ASSERT_TRUE(writer.Save());
    }
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path, false));
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string text;
        ASSERT_TRUE(reader.GetCellValue(int(i) + 1, 1, text));
        // The number of letters before the escape, which is the least that has to come back.
        const size_t as = texts[i].find(escape);
        // What comes back is the text's beginning, each of its letters before the escape included.
        EXPECT_GE(text.size(), as) << as;
        // Compared as a condition, so that a failure prints the last twelve characters and not two
        // texts of some 32,000 each.
        EXPECT_TRUE(text == texts[i].substr(0, text.size())) << as << " ends " << text.substr(text.size() - 12);
    }
}

TEST(WorkbookWriter, ALinkTooLongForTheSheetLeavesItsTextInTheCell)
{
    const std::string path = TempPath("longlink.xlsx").toStdString();
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path, true));
    // The target has 3,004 characters, beyond what a worksheet link can hold. The link is dropped
    // and the cell keeps "picture"; the second row shows that later links are not affected.
    writer.SetCellHyperlinkValue(1, 1, "picture", std::string(3000, 'p') + ".jpg");
    writer.SetCellHyperlinkValue(2, 1, "short.jpg", "short.jpg");
    ASSERT_TRUE(writer.Save());
    const QString facts = ReadWithOpenpyxl(QString::fromStdString(path), R"py(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(sheet["A1"].value, sheet["A1"].hyperlink, sheet["A2"].value, sheet["A2"].hyperlink.target)
)py");
    EXPECT_EQ(facts, "picture None short.jpg short.jpg");
}

TEST(WorkbookWriter, AMergeWithATextLongerThanACellHoldsKeepsItCut)
{
    const std::string path = TempPath("merges.xlsx").toStdString();
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path, true));
    // The text is over the limit by 7,233 characters. Losing it, or the merge along with it, would
    // be the failure: both A1:C1 and the merge set afterwards must be in the file.
    ASSERT_TRUE(writer.SetMergeCellValue(1, 1, 1, 3, std::string(40000, 'm')));
    ASSERT_TRUE(writer.SetMergeCellValue(3, 1, 4, 2, "short"));
    ASSERT_TRUE(writer.Save());
    const QString facts = ReadWithOpenpyxl(QString::fromStdString(path), R"py(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(len(sheet["A1"].value or ""), sheet["A3"].value, sorted(str(r) for r in sheet.merged_cells.ranges))
)py");
    EXPECT_EQ(facts, "32767 short ['A1:C1', 'A3:B4']");
}

TEST(WorkbookWriter, AMergeOverlappingOneSetBeforeIsRefusedAndKeepsItsTextInItsFirstCell)
{
    struct MergeCall
    {
        int firstRow, firstColumn, lastRow, lastColumn;
        const char* text;
    };
    const struct
    {
        const char* name;
        // Merges are set in this order, and the earlier one wins an overlap: "inside" and "around"
        // use the same two areas and keep different ones.
        std::vector<MergeCall> merges;
        // The list as Python prints it after sorting the references as texts, which puts 'A10:C10'
        // before 'B1:B9'.
        const char* ranges;
    } cases[] = {
        {"corner", {{20, 1, 21, 3, "first"}, {21, 3, 22, 4, "second"}}, "['A20:C21']"},
        {"inside", {{1, 1, 5, 5, "outer"}, {2, 2, 3, 3, "inner"}}, "['A1:E5']"},
        {"around", {{2, 2, 3, 3, "inner"}, {1, 1, 5, 5, "outer"}}, "['B2:C3']"},
        {"across two", {{1, 1, 1, 2, "left"}, {2, 1, 2, 2, "below"}, {1, 2, 2, 3, "both"}}, "['A1:B1', 'A2:B2']"},
        {"side by side", {{1, 1, 1, 2, "left"}, {1, 3, 2, 3, "right"}}, "['A1:B1', 'C1:C2']"},
        {"crossing", {{2, 1, 2, 5, "bar"}, {1, 3, 3, 3, "post"}}, "['A2:E2']"},
        {"beside a tall one",
         {{1, 2, 9, 2, "tall"}, {5, 1, 5, 2, "left"}, {5, 3, 5, 4, "right"}, {10, 1, 10, 3, "under"}},
         "['A10:C10', 'B1:B9', 'C5:D5']"},
    };
    for (const auto& test : cases) {
        const std::string path = TempPath(QString(test.name) + ".xlsx").toStdString();
        CXlntExcelAPI writer;
        ASSERT_TRUE(writer.OpenExcel(path, true));
        for (const MergeCall& merge : test.merges) {
            // Returns true for an overlapping merge as well. The refusal shows in the saved file,
            // where the range is missing, and not in this result.
            ASSERT_TRUE(writer.SetMergeCellValue(merge.firstRow, merge.firstColumn, merge.lastRow, merge.lastColumn,
                                                 merge.text));
        }
        ASSERT_TRUE(writer.Save());
        EXPECT_EQ(ReadWithOpenpyxl(QString::fromStdString(path), R"py(
import sys, openpyxl
print(sorted(str(r) for r in openpyxl.load_workbook(sys.argv[1]).active.merged_cells.ranges))
)py"),
                  test.ranges)
            << test.name;
        CXlntExcelAPI reader;
        ASSERT_TRUE(reader.OpenExcel(path, false));
        // Covers the refused merges too. In "across two" the text "both" belongs to B1, which lies
        // inside the merge A1:B1 that was kept, and it must still be found there.
        for (const MergeCall& merge : test.merges) {
            std::string text;
            ASSERT_TRUE(reader.GetCellValue(merge.firstRow, merge.firstColumn, text)) << test.name;
            EXPECT_EQ(text, merge.text) << test.name;
        }
    }
}

TEST(WorkbookWriter, ATextCutInAMergedOrLinkedCellIsLoggedOnceASave)
{
    const std::string longText(40000, 'm');
    const LogCapture log;
    int saves = 0;
    // Cut texts take two ways into the sheet, as the text of a merge and as that of a link, and
    // both have to be cut and reported.
    for (const bool merged : {true, false}) {
        const std::string path = TempPath("cut.xlsx").toStdString();
        CXlntExcelAPI writer;
        ASSERT_TRUE(writer.OpenExcel(path, true));
        // Two long texts a save, to show that the message comes once for the save and not once for
        // each text. The merges cover two rows each, so those at rows 1 and 3 do not touch.
        for (int row : {1, 3}) {
            if (merged) {
                ASSERT_TRUE(writer.SetMergeCellValue(row, 1, row + 1, 2, longText));
            } else {
                writer.SetCellHyperlinkValue(row, 1, longText, "a.jpg");
            }
        }
        ASSERT_TRUE(writer.Save());
        // The log is captured across both passes, so the count expected grows by one with each
        // save.
        EXPECT_EQ(log.Count("longer texts are cut"), ++saves) << merged;
        EXPECT_EQ(ReadWithOpenpyxl(QString::fromStdString(path), R"py(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(len(sheet["A1"].value), len(sheet["A3"].value))
)py"),
                  "32767 32767")
            << merged;
    }
}

TEST(WorkbookWriter, MergesOfWholeColumnsReadFromAFileAreWrittenAgainWithTheSameRefusals)
{
    // XlsxWriter writes the text; the copy adds merges over a hundred whole columns, then merges that fall inside
    // one, share only a corner with one set before or repeat one, which are refused, and two that are kept.
    const QString path = TempPath("columns.xlsx");
    ASSERT_EQ(ReadWithOpenpyxl(path, R"py(
import sys, zipfile, xlsxwriter
from xlsxwriter.utility import xl_col_to_name
book = xlsxwriter.Workbook(sys.argv[1] + ".source")
book.add_worksheet().write_string("A1", "columns")
book.close()
source = zipfile.ZipFile(sys.argv[1] + ".source")
parts = {info.filename: source.read(info) for info in source.infolist()}
refs = ["%s1:%s1048576" % (xl_col_to_name(c), xl_col_to_name(c)) for c in range(100)]
refs += ["B5:C6", "CW1:CX1", "CX1:CY3", "CZ1048576:DA1048576", "A1:A1048576"]
merges = "<mergeCells>" + "".join('<mergeCell ref="%s"/>' % ref for ref in refs) + "</mergeCells>"
name = "xl/worksheets/sheet1.xml"
parts[name] = parts[name].replace(b"</sheetData>", b"</sheetData>" + merges.encode())
with zipfile.ZipFile(sys.argv[1], "w") as out:
    for part, data in parts.items():
        out.writestr(part, data)
print("ok")
)py"),
              "ok");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    const QString again = TempPath("columns-again.xlsx");
    ASSERT_TRUE(reader.OpenExcel(again.toStdString(), true));
    // Measured after the file is loaded, so the limit covers the save alone. A hundred whole
    // columns are 104,857,600 cells; at even three bytes each they would pass the 256 MiB allowed.
    const qint64 before = ResidentKb();
    ASSERT_TRUE(reader.Save());
    // Their cells are not held one by one, neither by the check nor by the writer, as they have no look.
    EXPECT_LT(PeakResidentKb() - before, 256 * 1024);
    // Read from the sheet's markup: a reader that builds every merged cell would take long over a hundred columns.
    EXPECT_EQ(ReadWithOpenpyxl(again, R"py(
import sys, re, zipfile
refs = re.findall(r'<mergeCell ref="([^"]+)"', zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode())
print(len(refs), refs[0], refs[99], refs[100:])
)py"),
              "102 A1:A1048576 CV1:CV1048576 ['CW1:CX1', 'CZ1048576:DA1048576']");
    std::string text;
    ASSERT_TRUE(reader.GetCellValue(1, 1, text));
    EXPECT_EQ(text, "columns");
}

TEST(WorkbookWriter, MergesOfMixedHeightsAreRefusedExactlyWhereTheyOverlapOneSetBefore)
{
    // Merges of one to a few rows and some tall ones, crowded together so that most of them meet others; the file
    // must hold those, and only those, that a check against every merge accepted before would accept.
    const QString path = TempPath("crowded.xlsx");
    // The merges are listed beside the workbook as they are drawn, so that Python can work out
    // from the same input which of them should be kept.
    QFile list(path + ".txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    CXlntExcelAPI writer;
    ASSERT_TRUE(writer.OpenExcel(path.toStdString(), true));
    // A fixed start makes the sequence of merges the same in every run, so a failure can be
    // repeated.
    uint32_t random = 2026;
    const auto next = [&random](uint32_t below) {
        random = random * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator; the result lies from 0
        // to `below` - 1.
        return int((random >> 8) % below);
    };
    for (int i = 0; i < 3000; ++i) {
        const int firstRow = 1 + next(300);
        const int firstColumn = 1 + next(30);
        // About one merge in ten reaches up to 299 rows further down, the others up to 3. The tall
        // ones overlap merges that start far below them, which a check against neighbouring rows
        // alone would miss.
        const int lastRow = firstRow + (next(10) == 0 ? next(300) : next(4));
        const int lastColumn = firstColumn + next(4);
        // The draw can also give a single cell. That is no merge, so the Python check leaves it
        // out of the expected list, but the call still succeeds and sets the text.
        ASSERT_TRUE(writer.SetMergeCellValue(firstRow, firstColumn, lastRow, lastColumn, "m"));
        list.write(QString("%1 %2 %3 %4\n").arg(firstRow).arg(firstColumn).arg(lastRow).arg(lastColumn).toUtf8());
    }
    // Closed before Python runs, as lines still in the buffer would be missing from the list it
    // reads.
    list.close();
    ASSERT_TRUE(writer.Save());
    // Compares each merge with every one accepted before it, in the order they were set: slow but
    // plain, and independent of how the writer finds overlaps. The count over 500 makes sure that
    // the two lists do not agree merely by being nearly empty.
    EXPECT_EQ(ReadWithOpenpyxl(path, R"py(
import sys, openpyxl
from openpyxl.utils import get_column_letter
accepted = []
for line in open(sys.argv[1] + ".txt"):
    r1, c1, r2, c2 = map(int, line.split())
    if (r1, c1) != (r2, c2) and all(r2 < a or r1 > c or c2 < b or c1 > d for a, b, c, d in accepted):
        accepted.append((r1, c1, r2, c2))
expected = sorted("%s%d:%s%d" % (get_column_letter(b), a, get_column_letter(d), c) for a, b, c, d in accepted)
written = sorted(str(r) for r in openpyxl.load_workbook(sys.argv[1]).active.merged_cells.ranges)
print(len(accepted) > 500, written == expected)
)py"),
              "True True");
}
