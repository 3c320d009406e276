// The writer's check of a finished workbook against what it handed over:
// a file damaged as a disk full for a moment damages it (a piece of the
// sheet lost, wherever it falls) is refused, with what is wrong, and only a
// whole one passes.
#include "workbook/WrittenCheck_p.h"
#include "workbook/testing/ZipFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::workbook::detail::SheetTally;
using qv::workbook::testing::ZipPiece;

namespace {

QByteArray inlineCell(const char *ref, const QByteArray &text)
{
    return "<c r=\"" + QByteArray(ref) + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

const QByteArray kHead = "<worksheet><sheetData>";
const QByteArray kTail = "</sheetData></worksheet>";
// Three rows: two texts, a number and a text with a control character.
const QByteArray kRows = "<row r=\"1\">" + inlineCell("A1", "Auditor&#237;a de caja") + inlineCell("B1", "Pendiente")
                         + "</row><row r=\"2\"><c r=\"A2\"><v>1500.5</v></c></row><row r=\"4\">"
                         + inlineCell("A4", "antes_x0001_despu&amp;s") + "</row>";

ZipPiece part(const QByteArray &xml, bool wrongChecksum = false)
{
    ZipPiece piece;
    piece.head = xml;
    piece.wrongChecksum = wrongChecksum;
    return piece;
}

qint64 bytes(const QByteArray &utf8) { return qv::workbook::detail::storedTextBytes(utf8.constData(), utf8.size()); }

// What the writer counted for kRows.
const SheetTally kWritten{3, 4, bytes("Auditoría de caja") + bytes("Pendiente") + bytes("antes\x01" "despu&s")};

TEST(WrittenCheck, OnlyAWholeWorkbookPasses)
{
    QByteArray lostText = kRows;
    lostText.replace("Pendiente", "Pend");
    QByteArray lostCells = kRows; // from inside one text to inside the next
    lostCells.replace("de caja</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>Pen", "de caja");
    QByteArray lostRow = kRows;
    lostRow.replace("<row r=\"2\"><c r=\"A2\"><v>1500.5</v></c></row>", "");
    const struct
    {
        const char *what;
        ZipPiece sheet;
        const char *refused; // a piece of the reason; null when it passes
        QByteArray styles = "<styleSheet/>";
    } cases[] = {
        {"whole", part(kHead + kRows + kTail), nullptr},
        {"a piece of a text lost", part(kHead + lostText + kTail), "41 bytes of text of the 3 rows, 4 cells, 46"},
        {"a piece across two cells lost", part(kHead + lostCells + kTail), "holds 3 rows, 3 cells"},
        {"a row lost", part(kHead + lostRow + kTail), "holds 2 rows"},
        {"the sheet cut short", part(kHead + kRows.left(kRows.size() / 2)), "XML error"},
        {"a checksum that does not match", part(kHead + kRows + kTail, true), "sheet1.xml"},
        {"another part cut short", part(kHead + kRows + kTail), "styles.xml", "<styleSheet><numFmts>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
        std::vector<ZipPiece> pieces = qv::workbook::testing::workbookPieces(c.sheet);
        ZipPiece styles = part(c.styles);
        styles.name = QStringLiteral("xl/styles.xml");
        pieces.push_back(styles);
        ASSERT_TRUE(qv::workbook::testing::writeZip(path, pieces));
        const QString shortfall = qv::workbook::detail::writtenShortfall(path, {kWritten});
        if (!c.refused)
            EXPECT_EQ(shortfall.toStdString(), "");
        else
            EXPECT_TRUE(shortfall.contains(QLatin1String(c.refused))) << shortfall.toStdString();
    }
}

// Texts kept in a table of their own count at each cell that names them; a
// text of the table cut short is caught as one in its cell would be.
TEST(WrittenCheck, SharedTextsCountAtEachCell)
{
    const QByteArray sheet = kHead + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>" + kTail;
    const SheetTally written{2, 3, 2 * bytes("Observación") + bytes("Riesgo alto")};
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a shared text cut short" : "whole");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
        const QByteArray shared = "<sst><si><t>Observación</t></si><si><t>" + QByteArray(cut ? "Riesgo" : "Riesgo alto")
                                  + "</t></si></sst>";
        ASSERT_TRUE(qv::workbook::testing::writeZip(
            path, qv::workbook::testing::workbookPieces(part(sheet), part(shared))));
        EXPECT_EQ(qv::workbook::detail::writtenShortfall(path, {written}).isEmpty(), !cut);
    }
}

} // namespace
