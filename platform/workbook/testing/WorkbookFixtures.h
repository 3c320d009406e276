// Test workbooks written by libraries, never by hand: .xlsx through the
// shared writer (libxlsxwriter), .xls through the system Python's xlwt.
// Rows and columns count from 0 here, as both writers count.
#pragma once
#include "workbook/WorkbookWriter.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QVariant>

#include <vector>

namespace qv::workbook::testing {

// A cell to write: a QString is text, a double or int a number, a QDateTime
// a date (written with a date format); an invalid QVariant leaves it blank.
using FixtureRow = std::vector<QVariant>;

inline bool writeXlsxFixture(const QString &path, const std::vector<FixtureRow> &rows)
{
    WorkbookWriter book(path);
    if (!book.isOpen())
        return false;
    CellFormat dateFormat;
    dateFormat.numberFormat = QStringLiteral("dd/mm/yyyy hh:mm");
    const int dates = book.addFormat(dateFormat);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[r].size()); ++c) {
            const QVariant &v = rows[r][c];
            switch (v.typeId()) {
            case QMetaType::QString: book.writeText(r, c, v.toString()); break;
            case QMetaType::QDateTime: book.writeDate(r, c, v.toDateTime(), dates); break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double: book.writeNumber(r, c, v.toDouble()); break;
            default: break;
            }
        }
    }
    return book.close();
}

// An observations workbook as the import screen reads it: a heading, then
// `count` rows of its 31 columns (texts, whole numbers, yyyymmdd dates as
// text and as numbers, the recommendation last), numbered "W-0", "W-1", ...
inline std::vector<FixtureRow> importRows(int count)
{
    std::vector<FixtureRow> rows;
    FixtureRow heading;
    for (int c = 1; c <= 31; ++c)
        heading.push_back(QStringLiteral("Columna %1").arg(c));
    rows.push_back(heading);
    for (int r = 0; r < count; ++r) {
        FixtureRow row(31);
        row[0] = QStringLiteral("W-%1").arg(r);
        row[1] = QStringLiteral("G%1").arg(r % 50, 6, 10, QLatin1Char('0'));
        row[2] = QStringLiteral("Auditoría externa %1").arg(r % 50);
        row[3] = QStringLiteral("20091231");
        const int numbers[] = {1, 9, 2009, 1, 3, 1, 1, 1, r + 1};
        for (int k = 0; k < 9; ++k)
            row[4 + k] = numbers[k];
        row[13] = QStringLiteral("Observación %1 con un título de largo corriente").arg(r);
        row[14] = QStringLiteral("Descripción de la observación %1, con el texto que un auditor suele escribir.").arg(r);
        row[15] = QStringLiteral("Comentario del auditor sobre la observación %1.").arg(r);
        row[16] = QStringLiteral("El auditado toma nota.");
        row[17] = QStringLiteral("Consecuencia de la observación.");
        row[18] = 2;
        row[19] = 1 + r % 3;
        row[20] = 1;
        row[21] = 0;
        row[22] = 20100331;
        row[23] = QStringLiteral("20100415");
        row[24] = QStringLiteral("A002");
        row[25] = QStringLiteral("E102");
        row[26] = 2;
        row[27] = 0;
        row[28] = 0;
        row[29] = 0;
        row[30] = QStringLiteral("Recomendación para la observación %1.").arg(r);
        rows.push_back(row);
    }
    return rows;
}

// R1: one number at column XFD on each of `rows` rows (its row number).
inline bool writeFarRightFixture(const QString &path, int rows)
{
    WorkbookWriter book(path);
    for (int r = 0; r < rows; ++r)
        if (!book.writeNumber(r, 16383, r + 1))
            return false;
    return book.close();
}

inline bool writeXlsFixture(const QString &path, const std::vector<FixtureRow> &rows, QString *error = nullptr)
{
    QJsonArray data;
    for (const FixtureRow &row : rows) {
        QJsonArray cells;
        for (const QVariant &v : row) {
            QJsonObject cell;
            switch (v.typeId()) {
            case QMetaType::QString: cell[QStringLiteral("t")] = v.toString(); break;
            case QMetaType::QDateTime: cell[QStringLiteral("d")] = v.toDateTime().toString(Qt::ISODate); break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double: cell[QStringLiteral("n")] = v.toDouble(); break;
            default: break;
            }
            cells.append(cell);
        }
        data.append(cells);
    }
    const QString script = QStringLiteral(
        "import json, sys, datetime, xlwt\n"
        "rows = json.load(sys.stdin)\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Hoja1')\n"
        "date = xlwt.easyxf(num_format_str='dd/mm/yyyy hh:mm')\n"
        "for r, row in enumerate(rows):\n"
        "    for c, cell in enumerate(row):\n"
        "        if 't' in cell: ws.write(r, c, cell['t'])\n"
        "        elif 'n' in cell: ws.write(r, c, cell['n'])\n"
        "        elif 'd' in cell: ws.write(r, c, datetime.datetime.fromisoformat(cell['d']), date)\n"
        "wb.save(sys.argv[1])\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    p.write(QJsonDocument(data).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromUtf8(p.readAllStandardError());
    return ok;
}

} // namespace qv::workbook::testing
