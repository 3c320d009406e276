#include "WordProcessorCheck.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace qv::report::testing {

namespace {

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

// Our words line by line (a word joins the line of the word above it when
// its middle lies within half its height of that word's middle), each line
// left to right.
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

} // namespace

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

QString printWithWordProcessor(const QStringList &files, const QString &folder)
{
    if (files.isEmpty())
        return {}; // soffice without a file waits for a person
    QDir().mkpath(folder);
    QStringList args{QStringLiteral("-env:UserInstallation=")
                         + QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("lo-profile"))).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), folder};
    args << files;
    return run(QStringLiteral("soffice"), args, 900000);
}

QList<QImage> pageImages(const QString &pdf, double dpi)
{
    QTemporaryDir dir;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), pdf, dir.filePath(QStringLiteral("page"))},
        300000);
    QList<QImage> images;
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
        images << QImage(dir.filePath(name));
    return images;
}

double ruleShownShare(const QImage &page, double dpi, const QLine &rule, int near)
{
    const double scale = dpi / 1440;
    const bool level = rule.dy() == 0;
    const int from = level ? std::min(rule.x1(), rule.x2()) : std::min(rule.y1(), rule.y2());
    const int to = level ? std::max(rule.x1(), rule.x2()) : std::max(rule.y1(), rule.y2());
    const int along0 = int(std::lround(from * scale)), along1 = int(std::lround(to * scale));
    const int across = int(std::lround((level ? rule.y1() : rule.x1()) * scale));
    const int reach = int(std::ceil(near * scale));
    const auto dark = [&](int a, int c) {
        const int x = level ? a : c, y = level ? c : a;
        return x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 200;
    };
    const int length = std::max(1, along1 - along0);
    double best = 0;
    for (int c = across - reach; c <= across + reach; ++c) {
        int shown = 0;
        for (int a = along0; a < along1; ++a)
            shown += dark(a, c) || dark(a, c + 1) ? 1 : 0;
        best = std::max(best, double(shown) / length);
    }
    return best;
}

QStringList lineFaults(const PdfPage &ours, const PdfPage &theirs)
{
    const double near = 2 / 25.4 * 72; // points
    QStringList faults;
    for (const QList<PdfWord> &line : linesOf(ours.words)) {
        double middle = 0;
        QStringList words;
        for (const PdfWord &w : line) {
            middle += w.box.center().y() / double(line.size());
            words << w.text;
        }
        QList<PdfWord> there;
        for (const PdfWord &w : theirs.words)
            if (std::abs(w.box.center().y() - middle) <= near)
                there << w;
        std::stable_sort(there.begin(), there.end(),
                         [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
        QStringList read;
        for (const PdfWord &w : there)
            read << w.text;
        // Each word after the one before, no farther across than 2 mm.
        qsizetype at = 0;
        for (const PdfWord &w : line) {
            while (at < there.size()
                   && (there[at].text != w.text || std::abs(there[at].box.left() - w.box.left()) > near))
                ++at;
            if (at == there.size()) {
                at = -1;
                break;
            }
            ++at;
        }
        if (at < 0)
            faults << QStringLiteral("\"%1\" at %2 mm reads \"%3\"")
                          .arg(words.join(QLatin1Char(' ')))
                          .arg(middle * 25.4 / 72, 0, 'f', 1)
                          .arg(read.join(QLatin1Char(' ')));
    }
    return faults;
}

} // namespace qv::report::testing
