// .xls (BIFF in an OLE2 compound file): FreeXL reads past its own buffers on
// some damaged files, so it never runs in the caller's process. readXls runs
// the small program qv-xls-reader (beside this library) on the file and
// reads its answer as it comes, within the reading's limits; a reader that
// crashes, hangs or answers what does not read is a refused file.
#include "workbook/CellStore_p.h"
#include "workbook/XlsAnswer_p.h"
#include "system/SystemInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <charconv>

namespace qv::workbook::detail {
namespace {

// Runs the separate reader program on a .xls and turns its answer into cells in the store. readXls
// starts the process and hands each piece of output to XlsAnswer::feed, which joins the pieces
// into lines; line() checks each one and moves the state from Head to Cells to Whole, or to
// Refused. Once the process has ended, the way it ended, finish() and the exit status must all be
// good for the file to count as read. Cells reach the store as they come, so a failure can leave
// some there already.
constexpr int kReaderTimeoutMs = 120000;

// Undoes the answer's escapes into `out`; false on one it does not know.
bool unescape(QByteArrayView text, std::string *out)
{
    out->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        // Steps on to the letter that decides; a backslash as the last character has none and is
        // refused. On false `out` holds what was undone up to there.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\': out->push_back('\\'); break;
        case 't': out->push_back('\t'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        default: return false;
        }
    }
    return true;
}

// Takes 0 as well, so callers that count from 1 test that themselves. At most 10 characters keep
// the number far inside qint64. On false `out` may already have been overwritten.
bool readWhole(QByteArrayView v, qint64 max, qint64 *out)
{
    if (v.isEmpty() || v.size() > 10 || v.front() == '-' || v.front() == '+')
        return false;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), *out);
    return ec == std::errc() && end == v.data() + v.size() && *out <= max;
}

QString readerProgram()
{
    const QString chosen = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUOVANT_XLS_READER"));
    if (!chosen.isEmpty())
        return chosen;
    return QDir(qv::sys::moduleFolder(reinterpret_cast<const void *>(&readXls))).filePath(QStringLiteral("qv-xls-reader"));
}

} // namespace

Failure XlsAnswer::unreadable(const QString &why) const
{
    return damaged(QStringLiteral("the .xls reader's answer does not read (line %1: %2)").arg(m_lines).arg(why),
                   QStringLiteral("el lector de archivos .xls dio una respuesta que no se lee"));
}

Failure XlsAnswer::feed(QByteArrayView piece)
{
    if (m_state == Refused)
        return m_refusal;
    while (!piece.isEmpty()) {
        const qsizetype nl = piece.indexOf('\n');
        const QByteArrayView head = nl < 0 ? piece : piece.first(nl);
        // Checked before anything is appended, so m_partial cannot grow past kMaxLine however long
        // the output goes without a line feed.
        if (qsizetype(m_partial.size()) + head.size() > kMaxLine)
            return unreadable(QStringLiteral("a line longer than %1 bytes").arg(kMaxLine));
        if (nl < 0) {
            m_partial.append(head.data(), size_t(head.size()));
            break;
        }
        Failure f;
        // A line that lies whole in the piece is parsed where it is. One cut in two is joined
        // first: a piece ending in the digit 4 and a next one starting with 2 and a line feed give
        // the number 42, not 4.
        if (m_partial.empty()) {
            f = line(head);
        } else {
            m_partial.append(head.data(), size_t(head.size()));
            f = line(QByteArrayView(m_partial));
            m_partial.clear();
        }
        if (f.failed())
            return f;
        piece = piece.sliced(nl + 1);
    }
    return {};
}

Failure XlsAnswer::finish()
{
    if (m_state == Refused)
        return m_refusal;
    // Each line ends with a line feed, END too, so bytes left here are a line cut short.
    if (!m_partial.empty())
        return unreadable(QStringLiteral("a last line without its end"));
    if (m_state != Whole)
        return damaged(QStringLiteral("the .xls reader's answer ends before its end"),
                       QStringLiteral("el lector de archivos .xls no terminó de leerlo"));
    return {};
}

Failure XlsAnswer::line(QByteArrayView text)
{
    ++m_lines;
    if (m_state == Whole)
        return text.isEmpty() ? Failure{} : unreadable(QStringLiteral("a line after END"));
    QByteArrayView fields[5];
    int count = 0;
    // Splits at tabs without copying. Five slots are one more than a cell line uses, so a fifth
    // field shows in count and fails the tests below; a sixth is refused here.
    for (QByteArrayView rest = text; count < 5;) {
        const qsizetype tab = rest.indexOf('\t');
        fields[count++] = tab < 0 ? rest : rest.first(tab);
        if (tab < 0)
            break;
        rest = rest.sliced(tab + 1);
        if (count == 5)
            return unreadable(QStringLiteral("more fields than a line has"));
    }
    // Tested before the state, since a refusal may come instead of OK as well as between cells.
    if (fields[0] == "ERR") {
        std::string es;
        if (count != 3 || !unescape(fields[1], &es) || !unescape(fields[2], &m_text) || es.empty() || m_text.empty())
            return unreadable(QStringLiteral("a refusal without both its reasons"));
        m_state = Refused;
        m_refusal = {QString::fromUtf8(es.data(), qsizetype(es.size())), QString::fromUtf8(m_text.data(), qsizetype(m_text.size()))};
        return m_refusal;
    }
    if (m_state == Head) {
        qint64 columns = 0;
        if (count != 3 || fields[0] != "OK" || !readWhole(fields[1], Workbook::kMaxRows, &m_rows)
            || !readWhole(fields[2], Workbook::kMaxColumns, &columns))
            return unreadable(QStringLiteral("no OK with the sheet's size first"));
        m_state = Cells;
        return {};
    }
    if (count == 1 && fields[0] == "END") {
        m_state = Whole;
        return {};
    }
    qint64 row = 0;
    qint64 column = 0;
    // Rows and columns are held to the worksheet's limits, not to the size OK gave. A kind of
    // exactly one character makes front() below valid.
    if (count != 4 || !readWhole(fields[0], Workbook::kMaxRows, &row) || row < 1 || !readWhole(fields[1], Workbook::kMaxColumns, &column)
        || column < 1 || fields[2].size() != 1)
        return unreadable(QStringLiteral("a cell line without row, column and kind"));
    if (m_context.cancelled())
        return ReadContext::cancellation();
    // In thousandths: row 50 of 200 tells 250. The cap of 999 holds for the last row and for rows
    // past m_rows; a size of 0 rows would divide by zero.
    if (m_rows > 0)
        m_context.tell(int(std::min<qint64>(row * 1000 / m_rows, 999)));
    const QByteArrayView value = fields[3];
    switch (fields[2].front()) {
    case 'n': {
        double number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc() || end != value.data() + value.size())
            return unreadable(QStringLiteral("a number that does not read"));
        return m_store.addNumber(int(row), int(column), number);
    }
    case 'd': {
        const QDateTime date = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
        if (!date.isValid())
            return unreadable(QStringLiteral("a date that does not read"));
        return m_store.addDate(int(row), int(column), date);
    }
    case 't':
        if (!unescape(value, &m_text))
            return unreadable(QStringLiteral("an escape it does not know"));
        return m_store.addText(int(row), int(column), QByteArrayView(m_text));
    default:
        return unreadable(QStringLiteral("a kind of cell it does not know"));
    }
}

Failure readXls(const QString &path, CellStore &store, ReadContext &context)
{
    const QString program = readerProgram();
    if (!QFileInfo(program).isExecutable())
        return {QStringLiteral("no se puede leer: falta el lector de archivos .xls (%1)").arg(program),
                QStringLiteral("the .xls reader %1 is missing").arg(program)};
    QProcess reader;
    reader.setProgram(program);
    reader.setArguments({path});
    // Standard output carries the answer alone; what the program says on its error channel goes to
    // this process's own.
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start();
    if (!reader.waitForStarted(10000))
        return {QStringLiteral("no se puede leer: el lector de archivos .xls no arranca"),
                QStringLiteral("the .xls reader did not start (%1)").arg(reader.errorString())};
    // Ends the child before the failure is returned and waits up to 5 seconds for it to be gone.
    auto stop = [&](const Failure &f) {
        reader.kill();
        reader.waitForFinished(5000);
        return f;
    };
    XlsAnswer answer(store, context);
    QElapsedTimer clock;
    clock.start();
    // The answer is read as it comes, so a file past a limit stops the
    // reader early; a reader stuck on a damaged file is stopped.
    for (;;) {
        if (context.cancelled())
            return stop(ReadContext::cancellation());
        // Waits at most 100 ms, so cancelling and the time limit are looked at again even while
        // the reader is silent.
        if (reader.state() != QProcess::NotRunning && reader.bytesAvailable() == 0)
            reader.waitForReadyRead(100);
        const QByteArray piece = reader.readAllStandardOutput();
        if (!piece.isEmpty()) {
            if (Failure f = answer.feed(QByteArrayView(piece)); f.failed())
                return stop(f);
            // Goes round again while there is output, so the end of the process counts only when a
            // read has found nothing left.
            continue;
        }
        if (reader.state() == QProcess::NotRunning)
            break;
        // Counted from the start of the loop, 120000 ms or two minutes, and looked at just on a
        // pass without output.
        if (clock.elapsed() > kReaderTimeoutMs)
            return stop(damaged(QStringLiteral("damaged: the .xls reader did not finish reading it"),
                                    QStringLiteral("el lector de archivos .xls no terminó de leerlo")));
    }
    // Asked before finish(), which would call the answer of a crashed reader merely cut short.
    if (reader.exitStatus() != QProcess::NormalExit)
        return damaged(QStringLiteral("damaged: the .xls reader stopped on it"),
                           QStringLiteral("el lector de archivos .xls se detuvo al leerlo"));
    if (Failure f = answer.finish(); f.failed())
        return f;
    // The program ends with 1 when it could not write its answer, so a non-zero status refuses the
    // file even after END.
    if (reader.exitCode() != 0)
        return damaged(QStringLiteral("damaged: the .xls reader ended with status %1").arg(reader.exitCode()),
                           QStringLiteral("el lector de archivos .xls no terminó de leerlo"));
    return {};
}

} // namespace qv::workbook::detail
