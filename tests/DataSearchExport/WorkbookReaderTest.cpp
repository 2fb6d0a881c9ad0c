#include "DataSearchExport/CXlntExcelAPI.h"
#include "Openpyxl.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct Expected
{
    int row;
    int column;
    const char* text;
};

void ExpectCells(CXlntExcelAPI& reader, const std::vector<Expected>& cells, const std::string& what)
{
    for (const Expected& cell : cells) {
        std::string text;
        EXPECT_TRUE(reader.GetCellValue(cell.row, cell.column, text)) << what << " " << cell.row << "," << cell.column;
        EXPECT_EQ(text, cell.text) << what << " " << cell.row << "," << cell.column;
    }
}

/// Makes the folder given and a workbook in it that XlsxWriter writes, with a shared text in A1 and a dated cell in
/// A2, and keeps its parts in `parts`, by name, for copies to change.
const char* const kTextAndDateParts = R"py(
import os, sys, datetime, zipfile, xlsxwriter
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
source = folder + "/whole.xlsx"
book = xlsxwriter.Workbook(source)
sheet = book.add_worksheet()
sheet.write_string("A1", "shared text")
sheet.write_datetime("A2", datetime.datetime(2026, 12, 28, 10, 15, 30), book.add_format({"num_format": "yyyy-mm-dd"}))
book.close()
parts = {info.filename: zipfile.ZipFile(source).read(info) for info in zipfile.ZipFile(source).infolist()}
)py";

} // namespace

TEST(WorkbookReader, ErrorResultsDatesOf1904AndEscapedNumberFormatsReadAsTheirWritersMeantThem)
{
    // The same cells as each of two other writers stores them, in a workbook that counts its dates from 1904: an
    // error result, a date, numbers whose formats hold escaped letters, and a date format with escaped separators.
    const struct
    {
        const char* writer;
        const char* script;
    } writers[] = {{"XlsxWriter", R"py(
import sys, datetime, xlsxwriter
book = xlsxwriter.Workbook(sys.argv[1], {"date_1904": True})
sheet = book.add_worksheet()
sheet.write_formula("A1", "=1/0", None, "#DIV/0!")
sheet.write_formula("A2", "=NA()", None, "#N/A")
sheet.write_datetime("A3", datetime.datetime(2026, 12, 28, 10, 15, 30), book.add_format({"num_format": "yyyy-mm-dd hh:mm:ss"}))
sheet.write_number("A4", 12.5, book.add_format({"num_format": r"0.0\ \m\m"}))
sheet.write_number("A5", 12.5, book.add_format({"num_format": r"#,##0\ \h"}))
sheet.write_datetime("A6", datetime.datetime(2026, 12, 28), book.add_format({"num_format": r"yyyy\-mm\-dd"}))
book.close()
print("ok")
)py"},
                   {"openpyxl", R"py(
import sys, datetime, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
book = openpyxl.Workbook()
book.epoch = CALENDAR_MAC_1904
sheet = book.active
sheet["A1"] = "#DIV/0!"
sheet["A2"] = "#N/A"
sheet["A3"] = datetime.datetime(2026, 12, 28, 10, 15, 30)
for ref, value, code in (("A4", 12.5, r"0.0\ \m\m"), ("A5", 12.5, r"#,##0\ \h"),
                         ("A6", datetime.datetime(2026, 12, 28), r"yyyy\-mm\-dd")):
    sheet[ref] = value
    sheet[ref].number_format = code
book.save(sys.argv[1])
print("ok")
)py"}};
    for (const auto& writer : writers) {
        const QString path = TempPath(QString(writer.writer) + ".xlsx");
        ASSERT_EQ(ReadWithOpenpyxl(path, writer.script), "ok");
        CXlntExcelAPI reader;
        ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false)) << writer.writer;
        ExpectCells(reader,
                    {{1, 1, "#DIV/0!"},
                     {2, 1, "#N/A"},
                     {3, 1, "2026-12-28 10:15:30"},
                     {4, 1, "12.5"},
                     {5, 1, "12.5"},
                     {6, 1, "2026-12-28 00:00:00"}},
                    writer.writer);

        // Written again, the date is the same day in the count of days from 1900 that the writer keeps to.
        const QString copy = TempPath(QString(writer.writer) + "-again.xlsx");
        ASSERT_TRUE(reader.OpenExcel(copy.toStdString(), true));
        ASSERT_TRUE(reader.Save());
        EXPECT_EQ(ReadWithOpenpyxl(copy, R"py(
import sys, openpyxl
from openpyxl.utils.datetime import from_excel
book = openpyxl.load_workbook(sys.argv[1])
print(book.epoch.year, from_excel(book.active["A3"].value))
)py"),
                  "1899 2026-12-28 10:15:30")
            << writer.writer;
    }
}

TEST(WorkbookReader, DatesStoredAsTextsOfTheirOwnReadAsDatesWhateverTheWorkbooksCountOfDays)
{
    // openpyxl stores dates as ISO texts when asked to, in a workbook that counts from 1904 here: such a date names
    // its day itself.
    const QString path = TempPath("iso.xlsx");
    ASSERT_EQ(ReadWithOpenpyxl(path, R"py(
import sys, datetime, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
book = openpyxl.Workbook()
book.epoch = CALENDAR_MAC_1904
book.iso_dates = True
sheet = book.active
sheet["A1"] = datetime.datetime(2026, 12, 28, 10, 15, 30)
sheet["A2"] = datetime.date(2026, 12, 28)
sheet["A3"] = datetime.time(10, 15, 30)
book.save(sys.argv[1])
print("ok")
)py"),
              "ok");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    ExpectCells(reader, {{1, 1, "2026-12-28 10:15:30"}, {2, 1, "2026-12-28 00:00:00"}, {3, 1, "1899-12-30 10:15:30"}},
                "ISO");
}

TEST(WorkbookReader, EscapedCharactersOfTextsAreDecodedAndTheProjectsOwnTextsRoundTrip)
{
    // Texts the project writes itself: line ends with a carriage return, which the writer stores escaped, and texts
    // that look like escapes, which must come back as they were.
    const std::vector<std::string> texts = {"line one\r\nline two", "lit _x0041_ and _x005F_ too", "_x00_ _xZZZZ_ _x",
                                            "tail _x000D_"};
    const std::string own = TempPath("own.xlsx").toStdString();
    {
        CXlntExcelAPI writer;
        ASSERT_TRUE(writer.OpenExcel(own, true));
        for (size_t i = 0; i < texts.size(); ++i)
            writer.SetCellValue(int(i) + 1, 1, texts[i]);
        writer.SetCellHyperlinkValue(int(texts.size()) + 1, 1, texts[1], "a.jpg");
        ASSERT_TRUE(writer.Save());
    }
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(own, false));
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string text;
        ASSERT_TRUE(reader.GetCellValue(int(i) + 1, 1, text));
        EXPECT_EQ(text, texts[i]) << i;
    }
    std::string linked;
    ASSERT_TRUE(reader.GetCellValue(int(texts.size()) + 1, 1, linked));
    EXPECT_EQ(linked, texts[1]);

    // Shared texts as XlsxWriter stores them, and escapes by hand: both cases of hexadecimal digits, a character
    // outside the basic plane as its two halves, and escapes that stand for no character a text can hold, kept.
    const QString other = TempPath("escapes.xlsx");
    ASSERT_EQ(ReadWithOpenpyxl(other, R"py(
import sys, xlsxwriter
book = xlsxwriter.Workbook(sys.argv[1])
sheet = book.add_worksheet()
sheet.write_string("A1", "a\r\nb")
sheet.write_string("A2", "lit _x0041_ and _x005F_")
sheet.write_formula("A3", '="x"', None, "formula_x000D_")
book.close()
print("ok")
)py"),
              "ok");
    ASSERT_TRUE(reader.OpenExcel(other.toStdString(), false));
    ExpectCells(reader, {{1, 1, "a\r\nb"}, {2, 1, "lit _x0041_ and _x005F_"}, {3, 1, "formula\r"}}, "XlsxWriter");

    const QString hand = TempPath("hand.xlsx");
    ASSERT_EQ(ReadWithOpenpyxl(hand, R"py(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as book:
    book.writestr("xl/workbook.xml", '<workbook><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>')
    book.writestr("xl/_rels/workbook.xml.rels",
                  '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
    book.writestr("xl/sharedStrings.xml", '<sst><si><t>a_x000d_b_X000A_</t></si><si><r><t>_xD83D_</t></r><r><t>_xDE00_!</t></r></si></sst>')
    cell = '<c r="{}" t="inlineStr"><is><t>{}</t></is></c>'
    cells = '<c r="A1" t="s"><v>0</v></c><c r="A2" t="s"><v>1</v></c>' + "".join(cell.format(r, t) for r, t in
        [("A3", "nul _x0000_ lone _xD83D_ end"), ("A4", "_x0009__x005f_x0041_"), ("A5", "_xDE00__xD83D_")])
    book.writestr("xl/worksheets/sheet1.xml", '<worksheet><sheetData><row>' + cells + '</row></sheetData></worksheet>')
print("ok")
)py"),
              "ok");
    ASSERT_TRUE(reader.OpenExcel(hand.toStdString(), false));
    ExpectCells(reader,
                {{1, 1, "a\rb_X000A_"},
                 {2, 1, "\xF0\x9F\x98\x80!"},
                 {3, 1, "nul _x0000_ lone _xD83D_ end"},
                 {4, 1, "\t_x0041_"},
                 {5, 1, "_xDE00__xD83D_"}},
                "by hand");
}

TEST(WorkbookReader, AWorkbookWhoseTextsOrStylesCannotBeReadWholeIsRefused)
{
    // XlsxWriter writes shared texts and a date style; each copy damages one of those parts: cut short, with a byte
    // changed so that only its checksum tells (the parts are stored, not compressed), or left out.
    const QString folder = TempPath("damaged");
    ASSERT_EQ(ReadWithOpenpyxl(folder, QString(kTextAndDateParts) + R"py(

def write(name, changed={}, drop=(), flip=None):
    path = folder + "/" + name + ".xlsx"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED if flip else zipfile.ZIP_DEFLATED) as out:
        for part, data in parts.items():
            if part not in drop:
                out.writestr(part, changed.get(part, data))
    if flip:
        # One letter of the stored part changed: still well-formed, only the checksum is wrong.
        data = bytearray(open(path, "rb").read())
        data[data.find(flip) + len(flip) - 1] ^= 0x01
        open(path, "wb").write(bytes(data))

write("intact")
for part, short, letters in (("xl/sharedStrings.xml", "texts", b"shared text"), ("xl/styles.xml", "styles", b"yyyy-mm-dd")):
    write(short + "-cut", {part: parts[part][: len(parts[part]) // 2]})
    write(short + "-checksum", flip=letters)
    write(short + "-missing", drop=(part,))
# Each left out with every mention of it but the sheet's.
def unnamed(name, part, word):
    rels = parts["xl/_rels/workbook.xml.rels"].decode()
    start = rels.rfind("<Relationship ", 0, rels.find(word))
    end = rels.find("/>", start) + 2
    types = parts["[Content_Types].xml"].decode()
    tstart = types.rfind("<Override ", 0, types.find(word))
    tend = types.find("/>", tstart) + 2
    write(name, {"xl/_rels/workbook.xml.rels": (rels[:start] + rels[end:]).encode(),
                 "[Content_Types].xml": (types[:tstart] + types[tend:]).encode()}, drop=(part,))
unnamed("texts-unnamed", "xl/sharedStrings.xml", "sharedStrings")
unnamed("styles-unnamed", "xl/styles.xml", "/styles")
print("ok")
)py"),
              "ok");

    {
        CXlntExcelAPI reader;
        ASSERT_TRUE(reader.OpenExcel((folder + "/intact.xlsx").toStdString(), false));
        ExpectCells(reader, {{1, 1, "shared text"}, {2, 1, "2026-12-28 10:15:30"}}, "intact");
    }
    for (const char* name : {"texts-cut", "texts-checksum", "texts-missing", "texts-unnamed", "styles-cut",
                             "styles-checksum", "styles-missing", "styles-unnamed"}) {
        const LogCapture log;
        const QString path = folder + "/" + name + ".xlsx";
        CXlntExcelAPI reader;
        reader.SetCellValue(1, 1, "before");
        EXPECT_FALSE(reader.OpenExcel(path.toStdString(), false)) << name;
        EXPECT_EQ(log.Count(("The workbook " + path + " is refused").toUtf8()), 1) << name;
        std::string text;
        reader.GetCellValue(1, 1, text);
        EXPECT_EQ(text, "before") << name << ": the writer keeps what it held";
    }
}

TEST(WorkbookReader, RelationTargetsAreResolvedFromTheirPartsFolderWhateverTheirFormOrCase)
{
    // XlsxWriter writes a shared text and a dated cell; each copy names one of the parts in another form that the
    // package rules allow, moving the part where the new name puts it, and openpyxl must read each copy as written.
    const QString folder = TempPath("relations");
    ASSERT_EQ(ReadWithOpenpyxl(folder, QString(kTextAndDateParts) + R"py(
import openpyxl
rels = "xl/_rels/workbook.xml.rels"

def write(name, old, new, moved=None):
    changed = dict(parts)
    changed[rels] = parts[rels].replace(b'Target="' + old.encode() + b'"', b'Target="' + new.encode() + b'"')
    assert changed[rels] != parts[rels]
    if moved:
        changed[moved] = changed.pop("xl/" + old)
        changed["[Content_Types].xml"] = parts["[Content_Types].xml"].replace(b"/xl/" + old.encode(), b"/" + moved.encode())
    with zipfile.ZipFile(folder + "/" + name + ".xlsx", "w") as out:
        for part, data in changed.items():
            out.writestr(part, data)

readable = [("up-and-back", "sharedStrings.xml", "../xl/sharedStrings.xml", None),
            ("here", "sharedStrings.xml", "./sharedStrings.xml", None),
            ("moved", "sharedStrings.xml", "../xl/strings/table.xml", "xl/strings/table.xml"),
            ("case", "sharedStrings.xml", "SharedStrings.XML", None),
            ("styles", "styles.xml", "../xl/styles.xml", None),
            ("sheet", "worksheets/sheet1.xml", "../xl/worksheets/sheet1.xml", None),
            ("there-and-back", "worksheets/sheet1.xml", "./worksheets/../worksheets/sheet1.xml", None)]
for name, old, new, moved in readable:
    write(name, old, new, moved)
    cells = openpyxl.load_workbook(folder + "/" + name + ".xlsx").active
    assert (cells["A1"].value, cells["A2"].value) == ("shared text", datetime.datetime(2026, 12, 28, 10, 15, 30)), name
for name, old in (("texts-outside", "sharedStrings.xml"), ("sheet-outside", "worksheets/sheet1.xml")):
    write(name, old, "../../../../etc/hostname")
print("ok")
)py"),
              "ok");
    for (const char* name : {"up-and-back", "here", "moved", "case", "styles", "sheet", "there-and-back"}) {
        CXlntExcelAPI reader;
        if (!reader.OpenExcel((folder + "/" + name + ".xlsx").toStdString(), false)) {
            ADD_FAILURE() << name << " is refused";
            continue;
        }
        ExpectCells(reader, {{1, 1, "shared text"}, {2, 1, "2026-12-28 10:15:30"}}, name);
    }
    for (const char* name : {"texts-outside", "sheet-outside"}) {
        const LogCapture log;
        const QString path = folder + "/" + name + ".xlsx";
        CXlntExcelAPI reader;
        EXPECT_FALSE(reader.OpenExcel(path.toStdString(), false)) << name;
        EXPECT_EQ(log.Count(("The workbook " + path + " is refused").toUtf8()), 1) << name;
    }
}

TEST(WorkbookReader, PhoneticRunsAreNoPartOfATextsCharacters)
{
    // XlsxWriter writes the texts; the copy adds the phonetic runs that spreadsheet programs store with Japanese
    // entries, to shared texts plain and in runs and to a text of its own cell, and openpyxl must leave them out.
    const QString path = TempPath("phonetic.xlsx");
    ASSERT_EQ(ReadWithOpenpyxl(path, R"py(
import sys, zipfile, xlsxwriter, openpyxl
book = xlsxwriter.Workbook(sys.argv[1] + ".source")
sheet = book.add_worksheet()
sheet.write_string("A1", "漢字")
sheet.write_rich_string("A2", book.add_format({"bold": True}), "東", "京")
sheet.write_string("A3", "inline")
book.close()
source = zipfile.ZipFile(sys.argv[1] + ".source")
parts = {info.filename: source.read(info) for info in source.infolist()}
strings = parts["xl/sharedStrings.xml"].decode()
strings = strings.replace("<t>漢字</t>", '<t>漢字</t><rPh sb="0" eb="2"><t>カンジ</t></rPh><phoneticPr fontId="1"/>')
strings = strings.replace("</r></si>", '</r><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></si>')
parts["xl/sharedStrings.xml"] = strings.encode()
cell = '<c r="A3" t="inlineStr"><is><t>漢字</t><rPh sb="0" eb="2"><t>カンジ</t></rPh></is></c>'
sheet = parts["xl/worksheets/sheet1.xml"].decode()
start = sheet.find('<c r="A3"')
parts["xl/worksheets/sheet1.xml"] = (sheet[:start] + cell + sheet[sheet.find("</c>", start) + 4:]).encode()
with zipfile.ZipFile(sys.argv[1], "w") as out:
    for part, data in parts.items():
        out.writestr(part, data)
cells = openpyxl.load_workbook(sys.argv[1]).active
assert [str(cells[r].value) for r in ("A1", "A2", "A3")] == ["漢字", "東京", "漢字"]
print("ok")
)py"),
              "ok");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    ExpectCells(reader, {{1, 1, "漢字"}, {2, 1, "東京"}, {3, 1, "漢字"}}, "phonetic");
}

TEST(WorkbookReader, DatesOfTheFirstTwoMonthsOf1900ReadAsTheirWritersMeantThemAndAreWrittenBackSo)
{
    // Each writer stores days from 1900-01-01 to 1900-03-01 as serials, a time alone, and the same days as ISO
    // texts (openpyxl's "iso_dates"); openpyxl must read them as they were given.
    const char* days = R"py(
import datetime
days = [datetime.datetime(1900, 1, 1), datetime.datetime(1900, 1, 31, 12), datetime.datetime(1900, 2, 28),
        datetime.datetime(1900, 3, 1), datetime.time(6)]
)py";
    const struct
    {
        const char* writer;
        const char* script;
    } writers[] = {{"XlsxWriter", R"py(
import sys, xlsxwriter, openpyxl
book = xlsxwriter.Workbook(sys.argv[1])
sheet = book.add_worksheet()
dated = book.add_format({"num_format": "yyyy-mm-dd hh:mm:ss"})
for row, day in enumerate(days[1:], 1):
    sheet.write_datetime(row, 0, day, dated)
# It takes 1900-01-01 for a time alone, so that day's serial is written as the number it is.
sheet.write_number(0, 0, 1, dated)
book.close()
)py"},
                   {"openpyxl", R"py(
import sys, openpyxl
for iso in (False, True):
    book = openpyxl.Workbook()
    book.iso_dates = iso
    for row, day in enumerate(days, 1):
        book.active.cell(row, 1, day).number_format = "yyyy-mm-dd hh:mm:ss"
    book.save(sys.argv[1].replace(".xlsx", "-iso.xlsx") if iso else sys.argv[1])
)py"}};
    const char* check = R"py(
import os
for path in [path for path in (sys.argv[1], sys.argv[1].replace(".xlsx", "-iso.xlsx")) if os.path.exists(path)]:
    read = [cell.value for cell, in openpyxl.load_workbook(path).active.iter_rows(max_row=len(days))]
    assert read == days, (path, read)
print("ok")
)py";
    const std::vector<Expected> expected = {{1, 1, "1900-01-01 00:00:00"},
                                            {2, 1, "1900-01-31 12:00:00"},
                                            {3, 1, "1900-02-28 00:00:00"},
                                            {4, 1, "1900-03-01 00:00:00"},
                                            {5, 1, "1899-12-30 06:00:00"}};
    for (const auto& writer : writers) {
        const QString path = TempPath(QString(writer.writer) + "-1900.xlsx");
        ASSERT_EQ(ReadWithOpenpyxl(path, QString(days) + writer.script + check), "ok");
        QStringList copies = {path};
        if (const QString iso = QString(path).replace(".xlsx", "-iso.xlsx"); QFile::exists(iso))
            copies << iso;
        for (const QString& copy : copies) {
            CXlntExcelAPI reader;
            ASSERT_TRUE(reader.OpenExcel(copy.toStdString(), false)) << copy.toStdString();
            ExpectCells(reader, expected, copy.toStdString());

            // Written again, each serial is the one the count from 1900 gives that day.
            const QString again = copy + "-again.xlsx";
            ASSERT_TRUE(reader.OpenExcel(again.toStdString(), true));
            ASSERT_TRUE(reader.Save());
            EXPECT_EQ(ReadWithOpenpyxl(again, R"py(
import sys, openpyxl
print([cell.value for cell, in openpyxl.load_workbook(sys.argv[1]).active.iter_rows()])
)py"),
                      "[1, 31.5, 59, 61, 0.25]")
                << copy.toStdString();
        }
    }
}

TEST(WorkbookReader, AMergeNamedFromItsLastCornerIsKeptWhenWrittenAgain)
{
    // Written by hand: a range may name its corners in either order.
    const QString path = TempPath("corners.xlsx");
    ASSERT_EQ(ReadWithOpenpyxl(path, R"py(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as book:
    book.writestr("xl/workbook.xml", '<workbook><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>')
    book.writestr("xl/_rels/workbook.xml.rels",
                  '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
    book.writestr("xl/worksheets/sheet1.xml", '<worksheet><sheetData><row><c r="A1" t="inlineStr"><is><t>merged</t>'
                  '</is></c></row></sheetData><mergeCells><mergeCell ref="C2:A1"/><mergeCell ref="B3:A2"/>'
                  '</mergeCells></worksheet>')
print("ok")
)py"),
              "ok");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    const QString again = TempPath("corners-again.xlsx");
    ASSERT_TRUE(reader.OpenExcel(again.toStdString(), true));
    ASSERT_TRUE(reader.Save());
    // The second overlaps the first once its corners are in order, and is left out.
    EXPECT_EQ(ReadWithOpenpyxl(again, R"py(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(sorted(str(r) for r in sheet.merged_cells.ranges), sheet["A1"].value)
)py"),
              "['A1:C2'] merged");
}

TEST(WorkbookReader, DaysOfTheCountFrom1904BeforeItsStartKeepTheirDateWhenReadAndWrittenBack)
{
    // XlsxWriter stores the serials of a workbook that counts from 1904; those before its start fall on the first
    // months of 1900, which the phantom 29 February of the count from 1900 must not move.
    const QString path = TempPath("before-1904.xlsx");
    ASSERT_EQ(ReadWithOpenpyxl(path, R"py(
import sys, datetime, xlsxwriter, openpyxl
book = xlsxwriter.Workbook(sys.argv[1], {"date_1904": True})
sheet = book.add_worksheet()
dated = book.add_format({"num_format": "yyyy-mm-dd hh:mm:ss"})
for row, serial in enumerate((-1461, -1403.5, -1401)):
    sheet.write_number(row, 0, serial, dated)
book.close()
read = [cell.value for cell, in openpyxl.load_workbook(sys.argv[1]).active.iter_rows()]
assert read == [datetime.datetime(1899, 12, 31), datetime.datetime(1900, 2, 26, 12), datetime.datetime(1900, 3, 1)], read
print("ok")
)py"),
              "ok");
    CXlntExcelAPI reader;
    ASSERT_TRUE(reader.OpenExcel(path.toStdString(), false));
    const std::vector<Expected> days = {
        {1, 1, "1899-12-31 00:00:00"}, {2, 1, "1900-02-26 12:00:00"}, {3, 1, "1900-03-01 00:00:00"}};
    ExpectCells(reader, days, "read");

    // Written again in the count from 1900, the days from 1900-01-01 on keep their date.
    const QString again = TempPath("before-1904-again.xlsx");
    ASSERT_TRUE(reader.OpenExcel(again.toStdString(), true));
    ASSERT_TRUE(reader.Save());
    EXPECT_EQ(ReadWithOpenpyxl(again, R"py(
import sys, openpyxl
from openpyxl.utils.datetime import from_excel
print([str(from_excel(cell.value)) for cell, in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(min_row=2)])
)py"),
              "['1900-02-26 12:00:00', '1900-03-01 00:00:00']");
}
