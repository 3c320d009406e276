// .xlsx (Office Open XML) through libzip and QXmlStreamReader: the workbook
// and its relationships name the first sheet; shared strings and the styles'
// number formats (to tell dates from numbers) are read before the sheet.
#include "workbook/Workbook.h"

#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

namespace qv::workbook::detail {
namespace {

class Archive
{
public:
    explicit Archive(const QString &path)
    {
        int code = 0;
        m_zip = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &code);
        if (!m_zip) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            m_error = QStringLiteral("damaged archive (%1)").arg(QString::fromUtf8(zip_error_strerror(&error)));
            zip_error_fini(&error);
        }
    }
    ~Archive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    QString error() const { return m_error; }
    bool has(const QString &name) const { return m_zip && zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    // The inflated part; "" and error() set when it is missing or damaged.
    QByteArray read(const QString &name)
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, name.toUtf8().constData(), 0, &st) != 0) {
            m_error = QStringLiteral("missing part %1").arg(name);
            return {};
        }
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > quint64(Workbook::kMaxPartSize)) {
            m_error = QStringLiteral("part %1 inflates to %2 bytes, more than the %3 read")
                          .arg(name).arg(st.size).arg(Workbook::kMaxPartSize);
            return {};
        }
        zip_file_t *file = zip_fopen(m_zip, name.toUtf8().constData(), 0);
        if (!file) {
            m_error = QStringLiteral("damaged archive: part %1 (%2)").arg(name, QString::fromUtf8(zip_strerror(m_zip)));
            return {};
        }
        QByteArray data;
        data.resize(qsizetype(st.size));
        qint64 total = 0;
        while (total < qint64(st.size)) {
            const zip_int64_t n = zip_fread(file, data.data() + total, st.size - total);
            if (n <= 0)
                break;
            total += n;
        }
        // The checksum is verified when the part has been read to its end.
        char extra;
        const zip_int64_t tail = total == qint64(st.size) ? zip_fread(file, &extra, 1) : -1;
        if (total != qint64(st.size) || tail != 0) {
            m_error = QStringLiteral("damaged archive: part %1 (%2)").arg(name, QString::fromUtf8(zip_file_strerror(file)));
            zip_fclose(file);
            return {};
        }
        zip_fclose(file);
        return data;
    }

private:
    zip_t *m_zip = nullptr;
    QString m_error;
};

QString xmlError(const QString &part, const QXmlStreamReader &xml)
{
    return QStringLiteral("part %1: XML error at line %2, column %3: %4")
        .arg(part).arg(xml.lineNumber()).arg(xml.columnNumber()).arg(xml.errorString());
}

bool isDateFormatCode(QString code)
{
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    // Quoted literals, escaped characters and bracketed parts ([Red], [$-409])
    // say nothing of the kind; elapsed-time brackets do.
    QString plain;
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

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// "AB12" -> column 28 (row part ignored); 0 when it does not read.
int columnOfReference(QStringView ref)
{
    int column = 0;
    for (QChar ch : ref) {
        if (ch >= u'A' && ch <= u'Z')
            column = column * 26 + (ch.unicode() - u'A' + 1);
        else if (ch >= u'a' && ch <= u'z')
            column = column * 26 + (ch.unicode() - u'a' + 1);
        else
            break;
        if (column > Workbook::kMaxColumns)
            return Workbook::kMaxColumns + 1;
    }
    return column;
}

QString resolveTarget(const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString path = QStringLiteral("xl/") + target;
    // "../" steps, rare but allowed
    QStringList parts;
    for (const QString &part : path.split(u'/')) {
        if (part == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(u'/');
}

// Text of an <si> or <is>: every <t> in it, phonetic runs left out.
QString readRichText(QXmlStreamReader &xml)
{
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && !phonetic)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

struct Reader
{
    Archive zip;
    Workbook &book;
    QString error;
    bool system1904 = false;
    QStringList strings;
    QList<bool> dateStyles;

    Reader(const QString &path, Workbook &b) : zip(path), book(b) {}

    QString firstSheetPart()
    {
        const QString wbName = QStringLiteral("xl/workbook.xml");
        const QByteArray wb = zip.read(wbName);
        if (wb.isNull()) {
            error = zip.error();
            return {};
        }
        QString relId;
        QXmlStreamReader xml(wb);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const QString v = xml.attributes().value(QLatin1String("date1904")).toString();
                system1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (xml.name() == QLatin1String("sheet") && relId.isEmpty()) {
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == QLatin1String("id"))
                        relId = a.value().toString();
            }
        }
        if (xml.hasError()) {
            error = xmlError(wbName, xml);
            return {};
        }
        if (relId.isEmpty()) {
            error = QStringLiteral("no worksheet in %1").arg(wbName);
            return {};
        }
        const QString relsName = QStringLiteral("xl/_rels/workbook.xml.rels");
        const QByteArray rels = zip.read(relsName);
        if (rels.isNull()) {
            error = zip.error();
            return {};
        }
        QXmlStreamReader r(rels);
        QString target;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("Relationship")
                && r.attributes().value(QLatin1String("Id")) == relId)
                target = r.attributes().value(QLatin1String("Target")).toString();
        }
        if (r.hasError()) {
            error = xmlError(relsName, r);
            return {};
        }
        if (target.isEmpty()) {
            error = QStringLiteral("part %1 names no sheet %2").arg(relsName, relId);
            return {};
        }
        return resolveTarget(target);
    }

    bool readSharedStrings()
    {
        const QString name = QStringLiteral("xl/sharedStrings.xml");
        if (!zip.has(name))
            return true;
        const QByteArray data = zip.read(name);
        if (data.isNull()) {
            error = zip.error();
            return false;
        }
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                strings << readRichText(xml);
        }
        if (xml.hasError()) {
            error = xmlError(name, xml);
            return false;
        }
        return true;
    }

    bool readStyles()
    {
        const QString name = QStringLiteral("xl/styles.xml");
        if (!zip.has(name))
            return true;
        const QByteArray data = zip.read(name);
        if (data.isNull()) {
            error = zip.error();
            return false;
        }
        QHash<int, bool> custom;
        QXmlStreamReader xml(data);
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("numFmt")) {
                    const auto a = xml.attributes();
                    custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  isDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
                } else if (xml.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    dateStyles << (custom.contains(id) ? custom.value(id) : isBuiltInDateFormat(id));
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        if (xml.hasError()) {
            error = xmlError(name, xml);
            return false;
        }
        return true;
    }

    bool readSheet(const QString &name)
    {
        const QByteArray data = zip.read(name);
        if (data.isNull()) {
            error = zip.error();
            return false;
        }
        QXmlStreamReader xml(data);
        int row = 0;
        int column = 0;
        auto fail = [&](const QString &why) {
            error = QStringLiteral("part %1, line %2: %3").arg(name).arg(xml.lineNumber()).arg(why);
            return false;
        };
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("row")) {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                row = r.isEmpty() ? row + 1 : r.toInt();
                column = 0;
                if (row < 1 || row > Workbook::kMaxRows)
                    return fail(QStringLiteral("row %1 beyond a worksheet's %2 rows").arg(r.toString()).arg(Workbook::kMaxRows));
                continue;
            }
            if (xml.name() != QLatin1String("c"))
                continue;
            const auto attrs = xml.attributes();
            const QStringView ref = attrs.value(QLatin1String("r"));
            column = ref.isEmpty() ? column + 1 : columnOfReference(ref);
            if (column < 1 || column > Workbook::kMaxColumns)
                return fail(QStringLiteral("cell %1 beyond a worksheet's %2 columns").arg(ref.toString()).arg(Workbook::kMaxColumns));
            const QString type = attrs.value(QLatin1String("t")).toString();
            const int style = attrs.value(QLatin1String("s")).toInt();
            QString value;
            bool hasValue = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    if (xml.name() == QLatin1String("v")) {
                        value = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == QLatin1String("is")) {
                        value = readRichText(xml);
                        hasValue = true;
                    } else {
                        xml.skipCurrentElement();
                    }
                } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            if (!hasValue)
                continue;
            Cell cell;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (!ok || index < 0 || index >= strings.size())
                    return fail(QStringLiteral("shared string %1 of %2 does not exist").arg(value).arg(strings.size()));
                cell.text = strings.at(index);
                cell.kind = cell.text.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
            } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr") || type == QLatin1String("e")) {
                cell.text = value;
                cell.kind = cell.text.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
            } else if (type == QLatin1String("d")) {
                cell.date = QDateTime::fromString(value, Qt::ISODate);
                if (!cell.date.isValid())
                    return fail(QStringLiteral("cell %1: a date that does not read (%2)").arg(ref.toString(), value));
                cell.kind = Cell::Kind::Date;
            } else {  // "n", "b" or none
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (!ok)
                    return fail(QStringLiteral("cell %1: a number that does not read (%2)").arg(ref.toString(), value));
                if (type != QLatin1String("b") && style >= 0 && style < dateStyles.size() && dateStyles.at(style)) {
                    cell.date = serialToDateTime(number, system1904);
                    if (!cell.date.isValid())
                        return fail(QStringLiteral("cell %1: a date out of range (%2)").arg(ref.toString(), value));
                    cell.kind = Cell::Kind::Date;
                } else {
                    cell.number = number;
                    cell.kind = Cell::Kind::Number;
                }
            }
            book.setCell(row, column, std::move(cell));
        }
        if (xml.hasError())
            return fail(QStringLiteral("XML error at column %1: %2").arg(xml.columnNumber()).arg(xml.errorString()));
        return true;
    }
};

} // namespace

QString readXlsx(const QString &path, Workbook &book)
{
    Reader reader(path, book);
    if (!reader.zip.error().isEmpty())
        return reader.zip.error();
    const QString sheet = reader.firstSheetPart();
    if (sheet.isEmpty())
        return reader.error;
    if (!reader.readSharedStrings() || !reader.readStyles() || !reader.readSheet(sheet))
        return reader.error;
    return {};
}

} // namespace qv::workbook::detail
