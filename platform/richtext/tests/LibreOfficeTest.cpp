// What we write is RTF another reader agrees with: LibreOffice, run headless,
// converts our documents to text with the same content.
#include "richtext/RichText.h"
#include "system/WordProcessorProfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qv::richtext;

namespace {

// Latin-1 writes one byte per character, so comparing the byte count with the string length
// detects a short write.
bool writeFile(const QString &path, const QString &ascii)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(ascii.toLatin1()) == ascii.size();
}

// A missing file yields a message with its path instead of an empty string, so the comparison in
// the test fails and says why. The byte order mark and CRLF line ends are removed because the
// expected text has neither.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file %1)").arg(path);
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The converter ends the last paragraph with a line break.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

TEST(RtfLibreOffice, ConvertsWhatWeWriteToTheSameText)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    // Inputs, converted files and the converter's profile all live here and are removed with the
    // object.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(QString::fromUtf8("INFORME DE AUDITORÍA"), bold);
    // Fresh formats are passed on purpose: a plain insertBlock would carry the centring and bold
    // into this paragraph.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // Braces and the backslash are RTF syntax and need escaping; the euro sign and the omega lie
    // outside Latin-1, so the writer has to encode them in ASCII.
    cursor.insertText(QString::fromUtf8("Señor Núñez: área {crédito} \\ sucursal € Ω\tfin"));
    cursor.insertBlock();
    cursor.insertText(QString::fromUtf8("Última línea."));
    const QString plain = QString::fromUtf8("Año 2010\ncon \\ y {llaves}\nñandú");

    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("doc.rtf")), writeRtf(doc)));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("wrapped.rtf")),
                          wrapPlainText(plain, RtfHeader::A)));

    QProcess lo;
    lo.setWorkingDirectory(dir.path());
    // Both documents go through one run. Each result lands in the out folder under the input's
    // base name, so doc.rtf becomes out/doc.txt.
    lo.start(soffice, {QStringLiteral("--headless"),
                       qv::sys::wordProcessorProfile(dir.filePath(QStringLiteral("profile"))),
                       QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
                       QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")),
                       dir.filePath(QStringLiteral("doc.rtf")),
                       dir.filePath(QStringLiteral("wrapped.rtf"))});
    // The limit is three minutes. A process that could not be started also ends up here, because
    // waitForFinished then returns false.
    ASSERT_TRUE(lo.waitForFinished(180000)) << "soffice did not finish";
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();

    // The expected text comes from the document itself, so line breaks between paragraphs and the
    // tab must survive the conversion as well.
    EXPECT_EQ(readText(dir.filePath(QStringLiteral("out/doc.txt"))), doc.toPlainText());
    EXPECT_EQ(readText(dir.filePath(QStringLiteral("out/wrapped.txt"))), plain);
}
