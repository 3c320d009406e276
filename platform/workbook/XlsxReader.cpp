// .xlsx (Office Open XML): the workbook and its relationships name the first
// sheet; shared strings and the styles' number formats (to tell dates from
// numbers) are read before it. Every part is streamed through the XML
// scanner; a cell's reference must lie in its row and within the sheet.
#include "workbook/CellStore_p.h"
#include "workbook/WorkbookReading_p.h"
#include "workbook/XlsxParts_p.h"

#include <QStringList>

#include <bitset>
#include <charconv>

namespace qv::workbook::detail {
namespace {

// Streams one sheet of an .xlsx into a CellStore. readXlsx opens the archive, claims the parts'
// sizes against the reading's budget and then calls Reader in a fixed order: firstSheetPart finds
// the sheet and the date system, readSharedStrings and readStyles fill the tables that cells point
// into, and readSheet takes the cells last. readCell settles where a cell lies and of what kind it
// is, has readCellValue gather its text and hands the value to the store. The first failure ends
// the reading.
bool isDateFormatCode(const QString &code)
{
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    // Quoted literals, escaped characters and bracketed parts ([Red], [$-409])
    // say nothing of the kind; elapsed-time brackets do.
    QString plain;
    // What is left in plain decides: 0.00 "days" leaves 0.00 and a blank, no date, while d-mmm
    // "day" leaves d-mmm and is one. [h]:mm leaves h:mm.
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (quoted) {
            quoted = ch != u'"';
            continue;
        }
        if (ch == u'"') {
            quoted = true;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            // The backslash, _ and * each take the next character as a literal, a width or a
            // filler, so a d there must not count.
            ++i;
        } else if (ch == u'[') {
            const int end = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            if (!inside.isEmpty() && (inside.at(0) == u'h' || inside.at(0) == u'm' || inside.at(0) == u's'))
                plain += inside.at(0);
            i = end < 0 ? int(code.size()) : end;
        } else {
            plain += ch.toLower();
        }
    }
    for (QChar ch : plain)
        if (ch == u'd' || ch == u'm' || ch == u'y' || ch == u'h' || ch == u's')
            return true;
    return false;
}

// These ids may be used without a code in the styles part, so the id alone must tell. readStyles
// asks here just when the file gave no code for the id: 14 is a date, 13 is not.
bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Drops XML's four blank characters from both ends; the result is a view into the same bytes, good
// for as long as those are.
QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n' || v.back() == '\r'))
        v.chop(1);
    return v;
}

// Digits only, no sign; false when they do not read or pass `max`.
bool readCount(QByteArrayView v, qint64 max, qint64 *out)
{
    v = trimmed(v);
    // 18 digits stay below qint64's largest value, which has 19, so n cannot overflow.
    if (v.isEmpty() || v.size() > 18)
        return false;
    // Read into a local, so that on false `out` keeps the value it came with: readCell's style
    // stays at -1 that way.
    qint64 n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || v.front() == '-' || n > max)
        return false;
    *out = n;
    return true;
}

enum class Reference { Good, Unreadable, Beyond };

// "AB12": column 28, row 12.
Reference readReference(QByteArrayView ref, int *column, int *row)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && i < 8 && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        // Letters are digits 1 to 26 in base 26, in either case: in AB the A gives 1 and the B
        // gives 1 * 26 + 2 = 28.
        c = c * 26 + ((ref[i] | 0x20) - 'a' + 1);
        ++i;
    }
    qint64 r = 0;
    // Needs a letter and then a row that does not begin with 0. readCount would trim blanks, so
    // the last test refuses "A 1". The worksheet's row limit is left to the next test, so that a
    // row too large comes out as Beyond.
    if (i == 0 || i >= ref.size() || ref[i] == '0' || !readCount(ref.sliced(i), std::numeric_limits<qint64>::max() / 2, &r)
        || trimmed(ref.sliced(i)).size() != ref.size() - i)
        return Reference::Unreadable;
    if (c > Workbook::kMaxColumns || r > Workbook::kMaxRows)
        return Reference::Beyond;
    *column = int(c);
    *row = int(r);
    return Reference::Good;
}

// A target is relative to the folder xl unless it starts with a slash, which archive names do not
// have. "../xl/worksheets/sheet1.xml" puts xl on the list, takes it off at the two dots and ends
// as xl/worksheets/sheet1.xml; two dots with nothing left to take off are ignored.
QString resolveTarget(const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts;
    for (const QString &part : (QStringLiteral("xl/") + target).split(u'/')) {
        if (part == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(u'/');
}

QString utf8(QByteArrayView v)
{
    return QString::fromUtf8(v);
}

struct Reader
{
    Reader(ZipArchive &z, CellStore &s, ReadContext &c) : zip(z), store(s), context(c) {}
    ZipArchive &zip;
    CellStore &store;
    ReadContext &context;
    bool system1904 = false;
    // Indexed by a cell's s attribute: whether that cell format shows a number as a date.
    std::vector<bool> dateStyles;
    std::string text;

    Failure firstSheetPart(QString *sheet)
    {
        const QString workbook = QStringLiteral("xl/workbook.xml");
        QByteArray relId;
        Failure f = walk(zip, workbook, context, [&](Part &part, bool start) -> Failure {
            if (start && part.xml.name() == "workbookPr") {
                const QByteArrayView v = part.xml.attribute("date1904");
                system1904 = v == "1" || v.toByteArray().toLower() == "true";
            } else if (start && part.xml.name() == "sheet" && relId.isEmpty()) {
                // The first sheet with an id wins, as relId is no longer empty for later ones. It
                // is copied because the second walk compares it after this scanner is gone.
                relId = part.xml.attribute("id").toByteArray();
            }
            return {};
        });
        if (f.failed())
            return f;
        if (relId.isEmpty())
            return damaged(QStringLiteral("no worksheet in %1").arg(workbook), QStringLiteral("no tiene ninguna hoja"));
        const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
        QString target;
        f = walk(zip, rels, context, [&](Part &part, bool start) -> Failure {
            if (start && part.xml.name() == "Relationship" && part.xml.attribute("Id") == relId)
                target = utf8(part.xml.attribute("Target"));
            return {};
        });
        if (f.failed())
            return f;
        if (target.isEmpty())
            return damaged(QStringLiteral("part %1 names no sheet %2").arg(rels, QString::fromUtf8(relId)),
                           QStringLiteral("no dice dónde está su hoja"));
        *sheet = resolveTarget(target);
        return {};
    }

    Failure readSharedStrings()
    {
        const QString name = QStringLiteral("xl/sharedStrings.xml");
        if (!zip.has(name))
            return {};
        return walk(zip, name, context, [&](Part &part, bool start) -> Failure {
            if (!start || part.xml.name() != "si")
                return {};
            // False means either a text too long or a part that does not read; a scanner without
            // an error over a source that has not failed leaves the first.
            if (!readRichText(part.xml, &text))
                return part.xml.error().isEmpty() && !part.source.failure().failed() ? tooLong(part) : part.failure();
            return store.addSharedText(QByteArrayView(text));
        });
    }

    Failure readStyles()
    {
        const QString name = QStringLiteral("xl/styles.xml");
        if (!zip.has(name))
            return {};
        // Custom formats by id (ids past the bitset's are never dates).
        static constexpr int kIds = 65536;
        // custom marks the ids whose code the file gives, customDate those whose code is a date;
        // both are needed to tell a code that is no date from a code not given.
        auto custom = std::make_unique<std::bitset<kIds>>();
        auto customDate = std::make_unique<std::bitset<kIds>>();
        int cellXfs = 0;
        return walk(zip, name, context, [&](Part &part, bool start) -> Failure {
            XmlScanner &xml = part.xml;
            if (!start) {
                if (cellXfs && xml.depth() < cellXfs)
                    cellXfs = 0;
                return {};
            }
            qint64 id = 0;
            if (xml.name() == "numFmt") {
                if (readCount(xml.attribute("numFmtId"), kIds - 1, &id)) {
                    custom->set(size_t(id));
                    customDate->set(size_t(id), isDateFormatCode(utf8(xml.attribute("formatCode"))));
                }
            } else if (xml.name() == "cellXfs") {
                // xf elements also stand in cellStyleXfs, which cells do not index; the depth kept
                // here lets in just the direct children of cellXfs.
                cellXfs = xml.depth();
            } else if (cellXfs && xml.depth() == cellXfs + 1 && xml.name() == "xf") {
                const bool known = readCount(xml.attribute("numFmtId"), kIds - 1, &id);
                // Each xf adds an entry, even with an id that does not read, or later ones would
                // shift against the cells' s. A code in the file goes before the built-in meaning:
                // id 14 given as 0.00 is no date. This needs the numFmt elements to come before
                // cellXfs, as the format orders them.
                dateStyles.push_back(known && (custom->test(size_t(id)) ? customDate->test(size_t(id)) : isBuiltInDateFormat(int(id))));
            }
            return {};
        });
    }

    // Past a table's limit its rows are counted for the refusal, through at
    // most this much more of the sheet: a sheet of hundreds of MB is not read
    // to its end for a number.
    static constexpr qint64 kCountingBytes = 32LL * 1024 * 1024;

    Failure readSheet(const QString &name)
    {
        const ReadLimits &limits = context.limits();
        qint64 rows = 0;
        // The last row's number and, below, the last cell's column; both handlers share them so
        // that a row or cell without a reference follows on from the one before.
        int row = 0;
        int column = 0;
        qint64 countingFrom = -1;
        const auto onCell = [&](Part &part) { return readCell(part, row, &column); };
        return walkSheetData(zip, name, context, [&](Part &part) -> Failure {
            XmlScanner &xml = part.xml;
            if (store.countingOnly()) {
                if (countingFrom < 0)
                    countingFrom = part.source.bytesRead();
                else if (part.source.bytesRead() - countingFrom > kCountingBytes)
                    return store.tableTooLong(false);
            }
            if (++rows > limits.rows)
                return overLimit(limits.rows, QStringLiteral("filas"), QStringLiteral("rows"));
            bool given = false;
            const QByteArrayView r = xml.attribute("r", &given);
            // A row without a number follows the one before: after row 5 comes 6, and the first is
            // 1. readCount writes over this when r is given.
            qint64 number = row + 1;
            if (given && !trimmed(r).isEmpty() && !readCount(r, std::numeric_limits<qint64>::max() / 2, &number))
                return part.cellFailure(QStringLiteral("a row number that does not read (%1)").arg(utf8(r)),
                                        QStringLiteral("el número de fila «%1» no se lee").arg(utf8(r)));
            // r can be 0, and row + 1 can pass the last row, so the test covers both ways number
            // was set.
            if (number < 1 || number > Workbook::kMaxRows)
                return part.cellFailure(QStringLiteral("row %1 beyond a worksheet's %2 rows").arg(number).arg(Workbook::kMaxRows),
                                        QStringLiteral("la fila %1 está fuera de los límites de una hoja (%2 filas)")
                                            .arg(spanishNumber(number), spanishNumber(Workbook::kMaxRows)));
            row = int(number);
            column = 0;
            return {};
        }, onCell);
    }

    // Boolean shares the number path but stays apart, since a date style must not turn it into a
    // date. Formula texts and error codes are Text.
    enum class Type { Number, Boolean, Shared, Text, Date };

    // `column` comes in as the last cell's column. A reference replaces it and a cell without one
    // moves it on by one: after C5 a bare cell lies in column 4. Cells without a value move it
    // too, though nothing is stored.
    Failure readCell(Part &part, int row, int *column)
    {
        XmlScanner &xml = part.xml;
        bool given = false;
        const QByteArrayView ref = trimmed(xml.attribute("r", &given));
        if (given && !ref.isEmpty()) {
            int refRow = 0;
            switch (readReference(ref, column, &refRow)) {
            case Reference::Unreadable:
                return part.cellFailure(QStringLiteral("cell reference %1 does not read").arg(utf8(ref)),
                                        QStringLiteral("la referencia de celda «%1» no se lee").arg(utf8(ref)));
            case Reference::Beyond:
                return part.cellFailure(QStringLiteral("cell %1 beyond a worksheet's limits (XFD, %2 rows)").arg(utf8(ref)).arg(Workbook::kMaxRows),
                                        QStringLiteral("la celda %1 está fuera de los límites de una hoja (columna XFD, fila %2)")
                                            .arg(utf8(ref), spanishNumber(Workbook::kMaxRows)));
            case Reference::Good:
                break;
            }
            if (refRow != row)
                return part.cellFailure(QStringLiteral("cell %1 outside its row %2").arg(utf8(ref)).arg(row),
                                        QStringLiteral("la celda %1 está en la fila %2").arg(utf8(ref)).arg(row));
        } else if (++*column > Workbook::kMaxColumns) {
            return part.cellFailure(QStringLiteral("a cell beyond a worksheet's %1 columns in row %2").arg(Workbook::kMaxColumns).arg(row),
                                    QStringLiteral("la fila %1 tiene celdas más allá de la columna XFD").arg(row));
        }
        const QByteArrayView t = xml.attribute("t");
        const Type type = t == "s" ? Type::Shared
            : (t == "str" || t == "inlineStr" || t == "e") ? Type::Text
            : t == "d" ? Type::Date
            : t == "b" ? Type::Boolean
                       : Type::Number;
        // Stays -1 when s is missing or does not read, which the test for a date style below takes
        // as no style. Read now, as the scanner leaves the start tag next.
        qint64 style = -1;
        readCount(xml.attribute("s"), std::numeric_limits<int>::max(), &style);
        switch (readCellValue(xml, &text)) {
        case CellRead::Empty:
            return {};
        case CellRead::TooLong:
            return tooLong(part);
        case CellRead::Failed:
            return part.failure();
        case CellRead::Value:
            break;
        }
        const int r = row;
        const int c = *column;
        // Blanks around a number, index or date are dropped; Text stores `text` itself, where they
        // are part of the content.
        const QByteArrayView value = trimmed(QByteArrayView(text));
        // Named only when a value does not read.
        auto where = [&] {
            QString name;
            // The reverse of readReference: 28 gives (28 - 1) % 26 = 1, a B, then k = 27 / 26 = 1
            // puts an A in front, so AB.
            for (int k = c; k > 0; k = (k - 1) / 26)
                name.prepend(QLatin1Char(char('A' + (k - 1) % 26)));
            return name + QString::number(r);
        };
        switch (type) {
        case Type::Shared: {
            qint64 index = 0;
            if (!readCount(value, std::numeric_limits<qint32>::max(), &index) || index >= store.sharedCount())
                return part.cellFailure(QStringLiteral("cell %1: shared string %2 of %3 does not exist").arg(where(), utf8(value)).arg(store.sharedCount()),
                                        QStringLiteral("la celda %1 nombra un texto compartido que no existe").arg(where()));
            return store.addShared(r, c, quint32(index));
        }
        case Type::Text:
            return store.addText(r, c, QByteArrayView(text));
        case Type::Date: {
            const QDateTime date = QDateTime::fromString(utf8(value), Qt::ISODate);
            if (!date.isValid())
                return part.cellFailure(QStringLiteral("cell %1: a date that does not read (%2)").arg(where(), utf8(value)),
                                        QStringLiteral("la fecha de la celda %1 no se lee").arg(where()));
            return store.addDate(r, c, date);
        }
        case Type::Number:
        case Type::Boolean:
            break;
        }
        double number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars stops at the first character it cannot use, so 12x would pass as 12 without
        // the test of end.
        bool ok = ec == std::errc() && end == value.data() + value.size();
        if (!ok)
            number = value.toByteArray().toDouble(&ok);  // a leading '+', which from_chars refuses
        if (!ok)
            return part.cellFailure(QStringLiteral("cell %1: a number that does not read (%2)").arg(where(), utf8(value)),
                                    QStringLiteral("el número de la celda %1 no se lee").arg(where()));
        // A style past the list leaves a plain number. The date system matters because the same
        // serial lies 1462 days later in the 1904 one.
        if (type == Type::Number && style >= 0 && style < qint64(dateStyles.size()) && dateStyles[size_t(style)]) {
            const QDateTime date = serialToDateTime(number, system1904);
            if (!date.isValid())
                return part.cellFailure(QStringLiteral("cell %1: a date out of range (%2)").arg(where(), utf8(value)),
                                        QStringLiteral("la fecha de la celda %1 está fuera de rango").arg(where()));
            return store.addDate(r, c, date);
        }
        return store.addNumber(r, c, number);
    }

    static Failure tooLong(const Part &part)
    {
        return part.cellFailure(QStringLiteral("a text longer than %1 bytes").arg(XmlScanner::kMaxToken),
                                QStringLiteral("un texto de más de 1 MB, más de lo que cabe en una celda"));
    }
};

} // namespace

bool readRichText(XmlScanner &xml, std::string *out)
{
    // The end tag that takes the depth below this belongs to the element the scanner started on.
    // On true the scanner stands there, so the caller's loop goes on behind the element.
    const int depth = xml.depth();
    int phonetic = 0;
    // Depth of the open t, 0 outside one. Text between runs is thus left out: runs "Ab" and "c"
    // with a phonetic "x" give "Abc".
    int inText = 0;
    out->clear();
    for (;;) {
        switch (xml.next()) {
        case XmlScanner::StartElement:
            if (xml.name() == "rPh")
                ++phonetic;
            else if (xml.name() == "t" && !phonetic)
                inText = xml.depth();
            break;
        case XmlScanner::EndElement:
            if (xml.depth() < depth)
                return true;
            if (xml.name() == "rPh")
                --phonetic;
            else if (inText && xml.depth() < inText)
                inText = 0;
            break;
        case XmlScanner::Text:
            if (inText) {
                if (qsizetype(out->size()) + xml.text().size() > XmlScanner::kMaxToken)
                    return false;
                out->append(xml.text().data(), size_t(xml.text().size()));
            }
            break;
        default:
            return false;
        }
    }
}

CellRead readCellValue(XmlScanner &xml, std::string *text)
{
    const int depth = xml.depth();
    // Set by the v or is element itself, so an empty v is a Value with an empty text, while a cell
    // holding just a formula or a style is Empty.
    bool hasValue = false;
    int inValue = 0;
    text->clear();
    for (;;) {
        const XmlScanner::Token token = xml.next();
        if (token == XmlScanner::Invalid || token == XmlScanner::EndOfDocument)
            return CellRead::Failed;
        if (token == XmlScanner::EndElement) {
            if (xml.depth() < depth)
                break;
            if (inValue && xml.depth() < inValue)
                inValue = 0;
        } else if (token == XmlScanner::StartElement && xml.depth() == depth + 1) {
            if (xml.name() == "v") {
                text->clear();
                hasValue = true;
                inValue = xml.depth();
            } else if (xml.name() == "is") {
                // Consumes the end tag of is as well, so this loop goes on with what follows it in
                // the cell.
                if (!readRichText(xml, text))
                    return xml.error().isEmpty() && !xml.sourceFailed() ? CellRead::TooLong : CellRead::Failed;
                hasValue = true;
            }
        } else if (token == XmlScanner::Text && inValue) {
            if (qsizetype(text->size()) + xml.text().size() > XmlScanner::kMaxToken)
                return CellRead::TooLong;
            text->append(xml.text().data(), size_t(xml.text().size()));
        }
    }
    return hasValue ? CellRead::Value : CellRead::Empty;
}

Failure readXlsx(const QString &path, CellStore &store, ReadContext &context)
{
    ZipArchive zip(path);
    if (zip.failure().failed())
        return zip.failure();
    Reader reader(zip, store, context);
    // Every part read takes its listed size from one budget before any is
    // read, so five parts each just under a limit are refused at once.
    const QString shared = QStringLiteral("xl/sharedStrings.xml");
    const QString styles = QStringLiteral("xl/styles.xml");
    qint64 fixed = 0;
    QStringList fixedParts;
    for (const QString &part : {QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels"), shared, styles}) {
        // A negative size counts as 0, so that it cannot lower the sum of the other parts.
        fixed += std::max<qint64>(zip.inflatedSize(part), 0);
        fixedParts << part;
    }
    if (Failure f = context.claimInflated(fixed, fixedParts.join(QStringLiteral(", "))); f.failed())
        return f;
    QString sheet;
    if (Failure f = reader.firstSheetPart(&sheet); f.failed())
        return f;
    if (Failure f = context.claimInflated(zip.inflatedSize(sheet), sheet); f.failed())
        return f;
    // Sums the parts still to be read; the workbook and its relationships are done by now.
    qint64 total = 0;
    for (const QString &part : {shared, styles, sheet})
        total += std::max<qint64>(zip.inflatedSize(part), 0);
    context.setTotal(total);
    // Both tables go before the sheet, for its cells name shared texts and styles by index.
    if (Failure f = reader.readSharedStrings(); f.failed())
        return f;
    if (Failure f = reader.readStyles(); f.failed())
        return f;
    return reader.readSheet(sheet);
}

} // namespace qv::workbook::detail
