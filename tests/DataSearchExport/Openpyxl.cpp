/*
 * Runs Python scripts through openpyxl so that tests can compare workbooks with what an
 * independent reader sees; SheetRows passes its rows back as JSON through ReadWithOpenpyxl.
 */
#include "Openpyxl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

QString ReadWithOpenpyxl(const QString& path, const QString& script)
{
    QProcess python;
    // Debian's interpreter is the one that has openpyxl.
    const QString interpreter = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    python.start(interpreter, {"-c", script, path});
    // Waits without a limit, since the default would give up on a script after 30 seconds.
    python.waitForFinished(-1);
    // A failed script is recorded without stopping the caller, which still gets whatever was
    // printed; SheetRows then finds no valid JSON and returns no rows.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

QVector<QStringList> SheetRows(const QString& path)
{
    const QString json = ReadWithOpenpyxl(path, R"(
import sys, json, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
rows = []
for row in sheet.iter_rows():
    cells = []
    for cell in row:
        text = "" if cell.value is None else str(cell.value)
        cells.append(text + " -> " + cell.hyperlink.target if cell.hyperlink else text)
    rows.append(cells)
print(json.dumps(rows))
)");
    QVector<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json.toUtf8()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}
