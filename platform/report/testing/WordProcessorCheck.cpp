#include "WordProcessorCheck.h"

#include "report/Fonts.h"
#include "system/WordProcessorProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <thread>

namespace qv::report::testing {

namespace {

constexpr double kMmTwips = 1440 / 25.4;

QString run(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("%1 did not finish in %2 s").arg(program).arg(timeoutMs / 1000);
    }
    return QString::fromLocal8Bit(p.readAll());
}

} // namespace

QList<QList<PdfWord>> linesOf(QList<PdfWord> words)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfWord &a, const PdfWord &b) { return a.box.center().y() < b.box.center().y(); });
    QList<QList<PdfWord>> lines;
    for (const PdfWord &w : words) {
        if (lines.isEmpty() || w.box.center().y() - lines.last().first().box.center().y() > w.box.height() / 2)
            lines.append(QList<PdfWord>{});
        lines.last() << w;
    }
    for (QList<PdfWord> &line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
    return lines;
}

bool showsOnWhite(qint64 ole)
{
    const int r = int(ole & 0xFF), g = int((ole >> 8) & 0xFF), b = int((ole >> 16) & 0xFF);
    return (r * 299 + g * 587 + b * 114) / 1000 < 200;
}

QList<QLine> pageRules(const Page &page, int shortest)
{
    QList<QLine> rules;
    const auto add = [&](const QLine &l) {
        if ((l.dx() == 0 || l.dy() == 0) && std::max(std::abs(l.dx()), std::abs(l.dy())) >= shortest)
            rules << l;
    };
    for (const PageItem &it : page.items) {
        const ItemStyle &st = it.style;
        const QRect &r = it.rect;
        const int right = r.left() + r.width(), bottom = r.top() + r.height();
        // Left, top, right, bottom, as the borders are numbered.
        const QLine sides[] = {QLine(r.left(), r.top(), r.left(), bottom), QLine(r.left(), r.top(), right, r.top()),
                               QLine(right, r.top(), right, bottom), QLine(r.left(), bottom, right, bottom)};
        if (it.kind == PageItem::Line && st.lineStyle == 1 && showsOnWhite(st.lineColor)) {
            add(it.line);
        } else if (it.kind == PageItem::Shape && st.shape == 0 && st.lineStyle == 1 && showsOnWhite(st.lineColor)) {
            for (const QLine &side : sides)
                add(side);
        } else if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && showsOnWhite(st.borderColor)) {
            for (int i = 0; i < 4; ++i)
                if (st.borderStyle[i])
                    add(sides[i]);
        }
    }
    return rules;
}

bool haveWordProcessor()
{
    for (const char *tool : {"soffice", "pdftotext", "pdftoppm", "pdftocairo"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    return true;
}

QString convertWithWordProcessor(const QStringList &files, const QString &folder, const QString &format)
{
    if (files.isEmpty())
        return {}; // soffice without a file waits for a person
    QDir().mkpath(folder);
    // A start converts a few dozen files at most: one that hangs or dies
    // on a file, or runs out of its time on a loaded machine, loses no
    // more than those.
    constexpr qsizetype kPerStart = 40;
    const auto convert = [&](const QStringList &some, const QString &profile) {
        QString said;
        for (qsizetype i = 0; i < some.size(); i += kPerStart) {
            QStringList args{qv::sys::wordProcessorProfile(QDir(folder).filePath(profile)), QStringLiteral("--headless"),
                             QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), folder};
            args << some.mid(i, kPerStart);
            said += run(QStringLiteral("soffice"), args, 900000);
        }
        return said;
    };
    const auto missing = [&] {
        QStringList left;
        for (const QString &file : files)
            if (!QFile::exists(QDir(folder).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + format)))
                left << file;
        return left;
    };
    // Two starts side by side, every other file each (the files of a series
    // grow one after the other), each with a profile of its own: a test
    // holds one slot of the word-processor pool and takes two cores of it,
    // so that on a loaded machine it gets twice the share one start would.
    QStringList even, odd;
    for (qsizetype i = 0; i < files.size(); ++i)
        (i % 2 ? odd : even) << files[i];
    QString saidByOdd;
    std::thread other([&] { saidByOdd = convert(odd, QStringLiteral("lo-profile-2")); });
    QString said = convert(even, QStringLiteral("lo-profile"));
    other.join();
    said += saidByOdd;
    // What a start lost is converted once more, by a start of its own.
    if (const QStringList left = missing(); !left.isEmpty() && left.size() < files.size())
        said += convert(left, QStringLiteral("lo-profile"));
    return said;
}

QString printWithWordProcessor(const QStringList &files, const QString &folder)
{
    return convertWithWordProcessor(files, folder, QStringLiteral("pdf"));
}

namespace {

// A page as pdftoppm writes it, a binary grey map ("P5", width, height,
// 255, then the rows), read whole: Qt's reader takes such a file in small
// pieces, which cost more CPU than poppler drawing it. Anything else is left
// to Qt's reader.
QImage greyMap(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    qsizetype at = 2;
    const auto number = [&]() -> qint64 {
        while (at < bytes.size() && std::isspace(uchar(bytes[at])))
            ++at;
        qint64 n = -1;
        for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && n < (1 << 20); ++at)
            n = std::max<qint64>(n, 0) * 10 + (bytes[at] - '0');
        return n;
    };
    const qint64 width = bytes.startsWith("P5") ? number() : -1, height = number(), most = number();
    if (width <= 0 || height <= 0 || most != 255 || at >= bytes.size() || !std::isspace(uchar(bytes[at]))
        || bytes.size() - at - 1 < width * height)
        return QImage(file);
    const char *rows = bytes.constData() + at + 1;
    QImage image(int(width), int(height), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), rows + y * width, size_t(width));
    return image;
}

} // namespace

QList<QImage> pageImages(const QString &pdf, double dpi)
{
    QTemporaryDir dir;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), pdf, dir.filePath(QStringLiteral("page"))},
        300000);
    QList<QImage> images;
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
        images << greyMap(dir.filePath(name));
    return images;
}

double darkRunShare(const QImage &image, bool level, int from, int to, int across, int reach, int below)
{
    // A grey image's byte is the grey qGray() gives its pixel.
    const uchar *grey = image.format() == QImage::Format_Grayscale8 ? image.constBits() : nullptr;
    const qsizetype line = image.bytesPerLine();
    const int width = image.width(), height = image.height();
    const auto dark = [&](int a, int c) {
        const int x = level ? a : c, y = level ? c : a;
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        return (grey ? grey[y * line + x] : qGray(image.pixel(x, y))) < below;
    };
    const int length = std::max(1, to - from + 1);
    double best = 0;
    for (int c = across - reach; c <= across + reach; ++c) {
        int shown = 0;
        for (int a = from; a <= to; ++a)
            shown += dark(a, c) || dark(a, c + 1) ? 1 : 0;
        best = std::max(best, double(shown) / length);
    }
    return best;
}

double ruleShownShare(const QImage &page, double dpi, const QLine &rule, int near)
{
    const double scale = dpi / 1440;
    const bool level = rule.dy() == 0;
    const int from = level ? std::min(rule.x1(), rule.x2()) : std::min(rule.y1(), rule.y2());
    const int to = level ? std::max(rule.x1(), rule.x2()) : std::max(rule.y1(), rule.y2());
    const int along0 = int(std::lround(from * scale)), along1 = int(std::lround(to * scale));
    const int across = int(std::lround((level ? rule.y1() : rule.x1()) * scale));
    return darkRunShare(page, level, along0, along1 - 1, across, int(std::ceil(near * scale)), 200);
}

namespace {

constexpr double kNear = 2 / 25.4 * 72; // 2 mm, in points

QRectF inPoints(const QRect &r) { return QRectF(r.left() / 20.0, r.top() / 20.0, r.width() / 20.0, r.height() / 20.0); }

} // namespace

QList<PdfWord> readingOrder(const QList<PdfWord> &words)
{
    QList<PdfWord> out;
    for (const QList<PdfWord> &line : linesOf(words))
        out << line;
    return out;
}

QStringList tokens(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                 Qt::SkipEmptyParts);
}

namespace {

QString quotedStart(const QStringList &words)
{
    const QString shown = words.mid(0, 12).join(QLatin1Char(' '));
    return QStringLiteral("\"%1%2\"").arg(shown, words.size() > 12 ? QStringLiteral("…") : QString());
}

} // namespace

QList<QList<PdfWord>> wordsOfTexts(const QList<PageText> &texts, const QList<PdfWord> &words)
{
    QList<QList<PdfWord>> out(texts.size());
    for (const PdfWord &w : words) {
        qsizetype best = -1;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QRectF box = inPoints(texts[i].box).adjusted(-1, -1, 1, 1);
            if (box.contains(w.box.center())
                && (best < 0 || qint64(texts[i].box.width()) * texts[i].box.height()
                                    < qint64(texts[best].box.width()) * texts[best].box.height()))
                best = i;
        }
        if (best >= 0)
            out[best] << w;
    }
    for (QList<PdfWord> &list : out)
        list = readingOrder(list);
    return out;
}

namespace {

// Where the words `wanted` stand in `among`, in order, read as their
// characters: a word the engine broke inside (a formula wider than its
// column) may be broken elsewhere, or not at all, by the word processor, so
// a word of `among` may hold the end of one word of ours and the start of
// the next. Words of `among` that are not ours (a text beside it) are read
// past. For each word of ours, the word of `among` that holds its last
// character; empty, and `*missing` the first word not found, when they do
// not stand there.
QList<qsizetype> charactersInOrder(const QStringList &wanted, const QList<PdfWord> &among, qsizetype *missing,
                                   QList<qsizetype> *read)
{
    QString chars;
    QList<qsizetype> ends; // of each word of ours in `chars`
    for (const QString &w : wanted) {
        chars += w;
        ends << chars.size();
    }
    const qsizetype n = chars.size();
    // reach[j][i]: the first i characters read by the first j words.
    QList<QList<bool>> reach(among.size() + 1, QList<bool>(n + 1, false));
    reach[0][0] = true;
    qsizetype furthest = 0;
    for (qsizetype j = 0; j < among.size(); ++j) {
        const QString &word = among[j].text;
        for (qsizetype i = 0; i <= n; ++i) {
            if (!reach[j][i])
                continue;
            reach[j + 1][i] = true;
            if (i + word.size() <= n && QStringView(chars).sliced(i, word.size()) == word) {
                reach[j + 1][i + word.size()] = true;
                furthest = std::max(furthest, i + word.size());
            }
        }
    }
    if (!reach[among.size()][n]) {
        *missing = std::upper_bound(ends.begin(), ends.end(), furthest) - ends.begin();
        return {};
    }
    // Back from the end: the words read, and the characters each holds.
    QList<qsizetype> holder(n, -1);
    for (qsizetype j = among.size(), i = n; j > 0; --j) {
        if (reach[j - 1][i])
            continue;
        const qsizetype from = i - among[j - 1].text.size();
        for (qsizetype c = from; c < i; ++c)
            holder[c] = j - 1;
        i = from;
    }
    QList<qsizetype> at;
    for (const qsizetype end : ends)
        at << holder[std::max<qsizetype>(0, end - 1)];
    if (read) {
        read->clear();
        for (const qsizetype h : std::as_const(holder))
            if (read->isEmpty() || read->last() != h)
                *read << h;
    }
    return at;
}

} // namespace

QList<qsizetype> findInOrder(const QStringList &wanted, const QList<PdfWord> &among, qsizetype *missing,
                             QList<qsizetype> *read)
{
    qsizetype start = 0;
    const qsizetype lead = std::min<qsizetype>(3, wanted.size());
    for (qsizetype i = 0; i + lead <= among.size(); ++i) {
        qsizetype k = 0;
        while (k < lead && among[i + k].text == wanted[k])
            ++k;
        if (k == lead) {
            start = i;
            break;
        }
    }
    QList<qsizetype> at;
    qsizetype j = start;
    for (qsizetype k = 0; k < wanted.size(); ++k) {
        while (j < among.size() && among[j].text != wanted[k])
            ++j;
        if (j == among.size())
            return charactersInOrder(wanted, among, missing, read);
        at << j++;
    }
    if (read)
        *read = at;
    return at;
}

QStringList textsOf(const QList<PdfWord> &words)
{
    QStringList out;
    for (const PdfWord &w : words)
        out << w.text;
    return out;
}

namespace {

// Words counted, for the page's words as a whole.
void countWords(const QStringList &words, QHash<QString, int> &counts, int sign)
{
    for (const QString &w : words)
        counts[w] += sign;
}

QStringList countFaults(const QHash<QString, int> &counts)
{
    QStringList missing, added;
    // Words broken elsewhere hold the same characters.
    QHash<QChar, int> characters;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        for (int n = 0; n < std::abs(it.value()); ++n)
            (it.value() > 0 ? missing : added) << QStringLiteral("\"%1\"").arg(it.key());
        for (const QChar c : it.key())
            characters[c] += it.value();
    }
    if (std::all_of(characters.begin(), characters.end(), [](int n) { return n == 0; }))
        return {};
    missing.sort();
    added.sort();
    QStringList faults;
    if (!missing.isEmpty())
        faults << QStringLiteral("words missing: ") + missing.mid(0, 20).join(QStringLiteral(", "));
    if (!added.isEmpty())
        faults << QStringLiteral("words added: ") + added.mid(0, 20).join(QStringLiteral(", "));
    return faults;
}

} // namespace

PageText pageText(const PageItem &it)
{
    return PageText{it.rect, textArea(it).toRect(), it.control, it.text, it.caption, it.band, it.sectionKind, it.keeping};
}

QList<PageText> pageTexts(const Page &page)
{
    QList<PageText> texts;
    for (const PageItem &it : page.items)
        if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && !it.text.trimmed().isEmpty())
            texts << pageText(it);
    return texts;
}

QStringList textFaults(const QList<PageText> &texts, const PdfPage &ours, const PdfPage &theirs)
{
    QStringList faults;
    const QList<QList<PdfWord>> held = wordsOfTexts(texts, ours.words);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (held[i].isEmpty())
            continue;
        const QRectF column = inPoints(texts[i].box).adjusted(-kNear, -kNear, kNear, kNear);
        QList<PdfWord> there;
        for (const PdfWord &w : theirs.words)
            if (column.contains(w.box.center()))
                there << w;
        there = readingOrder(there);
        const QStringList wanted = textsOf(held[i]);
        qsizetype missing = 0;
        if (findInOrder(wanted, there, &missing).isEmpty())
            faults << QStringLiteral("%1 (at %2, %3 mm) reads %4: \"%5\" is missing")
                          .arg(quotedStart(wanted))
                          .arg(texts[i].box.left() / kMmTwips, 0, 'f', 1)
                          .arg(texts[i].box.top() / kMmTwips, 0, 'f', 1)
                          .arg(quotedStart(textsOf(there)), wanted[missing]);
    }
    QHash<QString, int> counts;
    countWords(textsOf(ours.words), counts, 1);
    countWords(textsOf(theirs.words), counts, -1);
    return faults + countFaults(counts);
}

QStringList editFaults(const QList<QList<PageText>> &texts, const QList<PdfPage> &ours, const QList<PdfPage> &theirs,
                       const QList<Edit> &edits, const QList<QRect> &furniture)
{
    QStringList faults;
    // Nothing drawn outside its page.
    for (qsizetype q = 0; q < theirs.size(); ++q)
        for (const PdfWord &w : theirs[q].words)
            if (!QRectF(QPointF(0, 0), theirs[q].size).adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
                faults << QStringLiteral("page %1: \"%2\" is drawn outside the page").arg(q + 1).arg(w.text);
    // Every word of ours and every word typed, none added. The furniture's
    // words are not counted: ours, and on each sheet the words that read a
    // furniture text of ours (any of its pages', a number for a number: the
    // page's) within 2 mm of its box.
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    const auto keyed = [](QList<PdfWord> words) {
        for (PdfWord &w : words)
            if (number.match(w.text).hasMatch())
                w.text = QStringLiteral("0");
        return words;
    };
    const auto within = [](const QList<PdfWord> &words, const QRect &box, double by) {
        const QRectF area = inPoints(box).adjusted(-by, -by, by, by);
        QList<PdfWord> out;
        for (const PdfWord &w : words)
            if (area.contains(w.box.center()))
                out << w;
        return readingOrder(out);
    };
    QList<QList<QStringList>> furnitureTexts(furniture.size());
    QHash<QString, int> counts;
    for (const PdfPage &page : ours) {
        QList<PdfWord> rest = page.words;
        for (qsizetype i = 0; i < furniture.size(); ++i) {
            const QList<PdfWord> held = within(page.words, furniture[i], 1);
            if (const QStringList words = textsOf(keyed(held)); !words.isEmpty() && !furnitureTexts[i].contains(words)) {
                // The longest first: a text that holds another ("001/2009 -
                // Auditoría ..." and "Auditoría ...") is read whole.
                const auto at = std::find_if(furnitureTexts[i].begin(), furnitureTexts[i].end(),
                                             [&](const QStringList &t) { return t.size() < words.size(); });
                furnitureTexts[i].insert(at, words);
            }
            rest.removeIf([&](const PdfWord &w) {
                return std::any_of(held.begin(), held.end(), [&](const PdfWord &h) { return h.box == w.box; });
            });
        }
        countWords(textsOf(rest), counts, 1);
    }
    for (const Edit &edit : edits)
        countWords(tokens(edit.typed), counts, 1);
    for (const PdfPage &page : theirs) {
        QList<PdfWord> rest = page.words;
        for (qsizetype i = 0; i < furniture.size(); ++i) {
            const QList<PdfWord> there = within(rest, furniture[i], kNear);
            const QList<PdfWord> keys = keyed(there);
            for (const QStringList &words : std::as_const(furnitureTexts[i])) {
                qsizetype missing = 0;
                QList<qsizetype> read;
                if (findInOrder(words, keys, &missing, &read).isEmpty())
                    continue;
                rest.removeIf([&](const PdfWord &w) {
                    return std::any_of(read.begin(), read.end(), [&](qsizetype k) { return there[k].box == w.box; });
                });
                break;
            }
        }
        countWords(textsOf(rest), counts, -1);
    }
    faults << countFaults(counts);

    // Their words page by page in reading order, with their pages.
    QList<PdfWord> stream;
    QList<int> pageOf;
    for (qsizetype q = 0; q < theirs.size(); ++q)
        for (const PdfWord &w : readingOrder(theirs[q].words)) {
            stream << w;
            pageOf << int(q);
        }
    QList<bool> editFound(edits.size(), false);
    for (qsizetype p = 0; p < ours.size() && p < texts.size(); ++p) {
        const QList<QList<PdfWord>> held = wordsOfTexts(texts[p], ours[p].words);
        for (qsizetype i = 0; i < texts[p].size(); ++i) {
            const PageText &t = texts[p][i];
            QStringList wanted = textsOf(held[i]);
            if (wanted.isEmpty() || furniture.contains(t.box))
                continue;
            // The edited paragraph, where it stands among the text's words.
            qsizetype from = -1, count = 0;
            QSet<qsizetype> ends;
            const auto edited = std::find_if(edits.begin(), edits.end(), [&](const Edit &e) {
                return p == e.page && t.box == e.text.box && t.control == e.text.control;
            });
            if (edited != edits.end()) {
                const Edit &edit = *edited;
                const QStringList typed = tokens(edit.typed);
                const QStringList paragraph = tokens(edit.paragraph), after = tokens(edit.after);
                for (qsizetype s = 0; s + paragraph.size() <= wanted.size() && from < 0; ++s)
                    if (wanted.mid(s, paragraph.size()) == paragraph)
                        from = s;
                if (from < 0 || paragraph.mid(0, after.size()) != after) {
                    faults << QStringLiteral("the edited paragraph %1 is not among the words of its text %2")
                                  .arg(quotedStart(paragraph), quotedStart(wanted));
                    continue;
                }
                editFound[edited - edits.begin()] = true;
                for (qsizetype k = 0; k < typed.size(); ++k)
                    wanted.insert(from + after.size() + k, typed[k]);
                count = paragraph.size() + typed.size();
                // The words after which a paragraph ends where a line end
                // was typed (an Enter).
                qsizetype n = after.size();
                const QStringList parts = edit.typed.split(QLatin1Char('\n'));
                for (qsizetype q = 0; q + 1 < parts.size(); ++q)
                    ends.insert((n += tokens(parts[q]).size()) - 1);
            }
            const QRectF box = inPoints(t.box);
            QList<PdfWord> column;
            QList<int> columnPage;
            for (qsizetype k = 0; k < stream.size(); ++k)
                if (pageOf[k] >= p && stream[k].box.center().x() >= box.left() - kNear
                    && stream[k].box.center().x() <= box.right() + kNear) {
                    column << stream[k];
                    columnPage << pageOf[k];
                }
            qsizetype missing = 0;
            const QList<qsizetype> at = findInOrder(wanted, column, &missing);
            if (at.isEmpty()) {
                faults << QStringLiteral("page %1: %2 does not read in order from its page on: \"%3\" (word %4) is missing")
                              .arg(p + 1)
                              .arg(quotedStart(wanted), wanted[missing])
                              .arg(missing + 1);
                continue;
            }
            if (from < 0)
                continue;
            // The edited paragraph's lines: each but its last nearly full,
            // or too full for the next line's first word (a narrow column;
            // the word processor's measure is a little wider than ours).
            const double width = t.area.width() / 20.0;
            struct Line
            {
                int page;
                double middle, left, right;
                QStringList words;
                double first; // the width of its first word, and a blank
                qsizetype last; // its last word's, in the paragraph
            };
            QList<Line> lines;
            for (qsizetype k = from; k < from + count; ++k) {
                const PdfWord &w = column[at[k]];
                const int q = columnPage[at[k]];
                if (lines.isEmpty() || lines.last().page != q
                    || std::abs(w.box.center().y() - lines.last().middle) > w.box.height() / 2)
                    lines << Line{q, w.box.center().y(), w.box.left(), w.box.right(), {},
                                  w.box.width() + w.box.height() / 4, 0};
                Line &l = lines.last();
                l.last = k - from;
                l.left = std::min(l.left, w.box.left());
                l.right = std::max(l.right, w.box.right());
                l.words << w.text;
            }
            for (qsizetype k = 0; k + 1 < lines.size(); ++k)
                if (const double used = lines[k].right - lines[k].left;
                    !ends.contains(lines[k].last) && used < 0.8 * width && used + lines[k + 1].first <= 0.97 * width)
                    faults << QStringLiteral("page %1: the edited paragraph's line %2 is %3 % of its text's width")
                                  .arg(lines[k].page + 1)
                                  .arg(quotedStart(lines[k].words))
                                  .arg(int(100 * (lines[k].right - lines[k].left) / width));
        }
    }
    for (qsizetype e = 0; e < edits.size(); ++e)
        if (!editFound[e])
            faults << QStringLiteral("the edited text %1 is not on our page %2")
                          .arg(quotedStart(tokens(edits[e].text.text)))
                          .arg(edits[e].page + 1);
    return faults;
}

} // namespace qv::report::testing
