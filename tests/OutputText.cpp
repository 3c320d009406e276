/*
 * Turns a report's output file into text that can be compared, picking the reader by the file
 * name's suffix. PDFs go through an external pdftotext process and workbooks through the Workbook
 * reader; other files are read whole. RTF and HTML then have their picture data swapped for
 * digests. A failed read gives an empty text, with the reason in *error.
 */
#include "OutputText.h"

#include "workbook/Workbook.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace qv::demo {

namespace {

QString digest(const QString &data)
{
    // The picture pattern captures ASCII characters only, so Latin-1 loses nothing. Size and hash
    // are those of the base64 or hex characters, not of the decoded image.
    const QByteArray bytes = data.toLatin1();
    return QStringLiteral("[picture, %1 characters, sha1 %2]")
        .arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
}

QString pdfText(const QString &path, QString *error)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("pdftotext %1 failed: %2 %3")
                     .arg(path, p.errorString(), QString::fromLocal8Bit(p.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One line a row: "row N: A=... | B=...", empty cells left out.
QString workbookText(const QString &path, QString *error)
{
    const std::unique_ptr<workbook::Workbook> book = workbook::Workbook::open(path, error);
    if (!book)
        return {};
    QString text;
    for (int row = 1; row <= book->lastRow(); ++row) {
        QStringList cells;
        for (int column = 1; column <= book->lastColumn(row); ++column) {
            const workbook::Cell cell = book->cell(row, column);
            if (cell.isEmpty())
                continue;
            QString name;
            // Column letters are base 26 without a zero, hence the c - 1: column 26 gives Z and
            // stops, column 28 gives B, then A in front, so AB.
            for (int c = column; c > 0; c = (c - 1) / 26)
                name.prepend(QLatin1Char(char('A' + (c - 1) % 26)));
            cells << name + QLatin1Char('=') + cell.shownText();
        }
        text += QStringLiteral("row %1: %2\n").arg(row).arg(cells.join(QStringLiteral(" | ")));
    }
    return text;
}

} // namespace

QString withPictureDigests(const QString &text)
{
    // HTML: data:image/png;base64,....  RTF: {\pict\pngblip\picw.. 89504e...}
    static const QRegularExpression picture(
        QStringLiteral("(data:[a-z]+/[a-z0-9.+-]+;base64,)([A-Za-z0-9+/=]+)"
                       "|(\\\\pict(?:\\\\[a-z]+-?\\d*)*\\s+)([0-9A-Fa-f\\s]+)(?=\\})"));
    QString out;
    qsizetype from = 0;
    for (auto it = picture.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Groups 1 and 2 are filled by an HTML picture, 3 and 4 by an RTF one. The head is kept as
        // written and the group after it holds the data.
        const int head = m.capturedLength(1) ? 1 : 3;
        QString data = m.captured(head + 1);
        // Hex data may be broken over lines; without its white space, the same picture gives the
        // same digest however it is wrapped.
        data.remove(QRegularExpression(QStringLiteral("\\s")));
        out += text.mid(from, m.capturedStart(0) - from) + m.captured(head) + digest(data);
        // The RTF closing brace is only looked ahead at, not matched, so it is copied with the
        // text that follows.
        from = m.capturedEnd(0);
    }
    return out + text.mid(from);
}

QString outputText(const QString &path, QString *error)
{
    // Cleared first, so that a caller can tell an empty file from a failed read.
    error->clear();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return pdfText(path, error);
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls"))
        return workbookText(path, error);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return {};
    }
    // RTF is 8-bit text; its non-ASCII letters are \uN escapes, so Latin-1
    // keeps every byte as it is.
    const QByteArray bytes = f.readAll();
    if (suffix == QLatin1String("rtf"))
        return withPictureDigests(QString::fromLatin1(bytes));
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return withPictureDigests(QString::fromUtf8(bytes));
    return QString::fromUtf8(bytes);
}

} // namespace qv::demo
