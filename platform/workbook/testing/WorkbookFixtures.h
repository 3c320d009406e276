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
