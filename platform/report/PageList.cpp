// The pages of a run: the first few in memory, the rest in a temporary page
// file written as each page is finished and read back on demand.
#include "report/PageDocument.h"

#include "automation/OutputError.h"
#include "system/SystemInfo.h"
#include "system/WriteFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <list>
#include <optional>
#include <map>
#include <sys/statvfs.h>

namespace qv::report {

// Found by the style table's hash through the style's own namespace.
static size_t qHash(const ItemStyle &st, size_t seed = 0)
{
    return qHashMulti(seed, st.font.name, st.font.size, st.font.bold, st.font.italic, st.font.underline,
                      st.foreColor, st.backColor, st.backStyle, st.alignment, st.verticalAlignment,
                      st.borderStyle[0], st.borderStyle[1], st.borderStyle[2], st.borderStyle[3], st.borderColor,
                      st.wordWrap, st.lineWeight, st.lineColor, st.lineStyle, st.shape, st.pictureAlignment);
}

namespace {

// A write of the page file that failed while its disk had less room left
// than this (or than the write itself) failed for want of room.
constexpr qint64 kRoomForAPage = 1 << 20;

// Values that repeat on every page (section and control names, output
// formats, styles) stay in memory once: the file names them by their place
// in the table.
template <typename T>
struct Table
{
    QList<T> values;
    QHash<T, qint32> index;
    qint32 of(const T &v)
    {
        const auto found = index.constFind(v);
        if (found != index.constEnd())
            return *found;
        const qint32 i = qint32(values.size());
        values << v;
        index.insert(v, i);
        return i;
    }
    // The same, trying first the place `hint` (updated).
    qint32 of(const T &v, qint32 &hint)
    {
        if (!has(hint) || !(values[hint] == v))
            hint = of(v);
        return hint;
    }
    bool has(qint32 i) const { return i >= 0 && i < values.size(); }
};

// The lines of `wrapped` as (start, length) pieces of `text`, when every
// line is one and only blanks and line ends lie between them (the usual
// case: the run breaks the text at blanks); else empty.
QList<qint32> piecesOf(const QString &text, const QString &wrapped)
{
    QList<qint32> pieces;
    qsizetype at = 0;
    for (QStringView line : QStringView(wrapped).tokenize(QLatin1Char('\n'))) {
        while (!QStringView(text).sliced(at).startsWith(line)) {
            if (at >= text.size())
                return {};
            const QChar c = text[at];
            if (c != QLatin1Char(' ') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                return {};
            ++at;
        }
        pieces << qint32(at) << qint32(line.size());
        at += line.size();
    }
    return pieces;
}

// How an item's wrapped text is kept in the file.
enum Wrapped : quint8 { NoWrapped, WrappedPieces, WrappedWhole };

// The file never leaves the process that writes it: values go in as they
// lie in memory, texts as their UTF-16 code units (-1 long when null).
struct Writer
{
    QByteArray &bytes;
    template <typename T>
    void put(T v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    void put(const QString &t)
    {
        put(qint32(t.isNull() ? -1 : t.size()));
        bytes.append(reinterpret_cast<const char *>(t.constData()), t.size() * qsizetype(sizeof(QChar)));
    }
    void put(const QRect &r) { put(std::array<qint32, 4>{r.left(), r.top(), r.right(), r.bottom()}); }
    void put(const QLine &l) { put(std::array<qint32, 4>{l.x1(), l.y1(), l.x2(), l.y2()}); }
};

struct Reader
{
    const char *at;
    const char *end;
    bool ok = true;
    template <typename T>
    T get()
    {
        T v{};
        if (end - at < qsizetype(sizeof v)) {
            ok = false;
            return v;
        }
        std::memcpy(&v, at, sizeof v);
        at += sizeof v;
        return v;
    }
    QString text()
    {
        const qint32 n = get<qint32>();
        if (n < 0)
            return QString();
        if (n > (end - at) / qsizetype(sizeof(QChar))) {
            ok = false;
            return QString();
        }
        QString t(reinterpret_cast<const QChar *>(at), n);
        at += n * qsizetype(sizeof(QChar));
        return t;
    }
    QRect rect()
    {
        const auto v = get<std::array<qint32, 4>>();
        return QRect(QPoint(v[0], v[1]), QPoint(v[2], v[3]));
    }
    QLine line()
    {
        const auto v = get<std::array<qint32, 4>>();
        return QLine(v[0], v[1], v[2], v[3]);
    }
};

} // namespace

struct PageList::Store
{
    int residentLimit = PageList::defaultResidentLimit();
    QList<Page> resident;            // pages 0 .. resident.size() - 1
    std::unique_ptr<QTemporaryFile> file;
    QList<qint64> offsets;           // the pages after them, in the file
    qint64 fileEnd = 0;              // where the next page goes
    mutable bool atEnd = true;       // whether the file stands at fileEnd
    std::optional<Page> open;        // the last page, being filled
    // Pictures are written once and named by their place in this table: a
    // logo on every page is one image, not one per page.
    QList<QImage> images;
    QHash<qint64, int> imageIndex;
    Table<QString> names;
    Table<ItemStyle> styles;
    // The style each control had last: a control mostly keeps its style.
    QList<qint32> styleOfControl;
    QByteArray buffer;               // one page's bytes, reused
    mutable QByteArray readBuffer;
    std::function<void(PageItem &, int, int)> resolve;
    // Spilled pages read back, the most recent first.
    mutable std::map<int, Page> cache;
    mutable std::list<int> recent;

    int size() const { return int(resident.size() + offsets.size()) + (open ? 1 : 0); }

    // The folder the page file is (or was to be) in.
    QString folder() const { return file ? QFileInfo(file->fileName()).absolutePath() : sys::tempFolder(); }
    QString fullDisk() const
    {
        return QStringLiteral("el disco de la carpeta temporal \"%1\" está lleno").arg(folder());
    }

    // The page file could not be made, written or read: the run cannot be
    // completed. `code` is the system's error, 0 when unknown.
    [[noreturn]] void fail(const QString &what, int code, const QString &cause) const
    {
        throw OutputError(OutputError::FileAccess, QStringLiteral("QvReport"),
                          QStringLiteral("Cannot %1 the temporary page file %2: %3")
                              .arg(what, file ? file->fileName() : folder(),
                                   file ? file->errorString()
                                   : code ? QString::fromLocal8Bit(std::strerror(code))
                                          : QStringLiteral("not created")),
                          cause);
    }

    [[noreturn]] void failReading() const
    {
        fail(QStringLiteral("read"), 0,
             QStringLiteral("no se pudo leer el archivo de páginas de la carpeta temporal \"%1\"").arg(folder()));
    }

    // A write of `pending` bytes failed. Qt says "Unknown error" of a write
    // the disk took only part of, so a full disk is told by the room left.
    [[noreturn]] void failWriting(qint64 pending) const
    {
        struct statvfs disk;
        if (::statvfs(QFile::encodeName(folder()).constData(), &disk) == 0
            && qint64(disk.f_bavail) * qint64(disk.f_frsize) < qMax(pending, kRoomForAPage))
            fail(QStringLiteral("write"), ENOSPC, fullDisk());
        fail(QStringLiteral("write"), 0,
             QStringLiteral("no se pudo grabar el archivo de páginas en la carpeta temporal \"%1\": %2")
                 .arg(folder(), sys::writeFailureCause(0, file ? file->errorString() : QString())));
    }

    qint32 imageOf(const QImage &image)
    {
        if (image.isNull())
            return -1;
        const auto found = imageIndex.constFind(image.cacheKey());
        if (found != imageIndex.constEnd())
            return *found;
        const int i = int(images.size());
        images << image;
        imageIndex.insert(image.cacheKey(), i);
        return i;
    }

    qint32 styleOf(qint32 control, const ItemStyle &style)
    {
        if (control >= styleOfControl.size())
            styleOfControl.resize(control + 1, -1);
        return styles.of(style, styleOfControl[control]);
    }

    void spill(Page &&page)
    {
        if (int(resident.size()) < residentLimit && offsets.isEmpty()) {
            resident << std::move(page);
            return;
        }
        if (!file) {
            file = std::make_unique<QTemporaryFile>(sys::tempFolder() + QStringLiteral("/quovant-pages-XXXXXX"));
            errno = 0;
            if (!file->open()) {
                const int code = errno;
                file.reset();
                fail(QStringLiteral("create"), code,
                     code == ENOSPC || code == EDQUOT
                         ? fullDisk()
                         : QStringLiteral("no se pudo crear el archivo de páginas en la carpeta temporal \"%1\": %2")
                               .arg(folder(), sys::writeFailureCause(code)));
            }
        }
        buffer.resize(0); // keeps its room for the next page
        Writer w{buffer};
        w.put(qint32(page.items.size()));
        w.put(quint8(page.endsAtBreak));
        qint32 sectionHint = -1, formatHint = -1;
        for (const PageItem &it : page.items) {
            const qint32 control = names.of(it.control);
            const QList<qint32> pieces = it.wrapped.isEmpty() ? QList<qint32>() : piecesOf(it.text, it.wrapped);
            const quint8 wrapped = it.wrapped.isEmpty() ? NoWrapped : pieces.isEmpty() ? WrappedWhole : WrappedPieces;
            w.put(quint8(it.kind));
            w.put(quint8(it.pageField));
            w.put(quint8(it.textFits));
            w.put(quint8(it.caption));
            w.put(it.keeping);
            w.put(wrapped);
            w.put(quint8(it.sectionKind));
            w.put(qint32(it.band));
            w.put(qint32(it.designedTop));
            w.put(qint32(it.bandBottom));
            w.put(qint32(it.textInset));
            w.put(names.of(it.section, sectionHint));
            w.put(control);
            w.put(names.of(it.outputFormat, formatHint));
            w.put(styleOf(control, it.style));
            w.put(imageOf(it.image));
            w.put(it.rect);
            w.put(it.line);
            w.put(it.text);
            w.put(it.html);
            w.put(quint8(it.richLaidOut));
            w.put(qint32(it.richRuns.size()));
            for (const RichRun &run : it.richRuns) {
                w.put(std::array<double, 2>{run.at.x(), run.at.y()});
                w.put(run.text);
                w.put(names.of(run.font));
                w.put(quint8(run.kerning | (run.ownColor << 1)));
                w.put(run.color);
            }
            if (wrapped == WrappedPieces) {
                w.put(qint32(pieces.size()));
                buffer.append(reinterpret_cast<const char *>(pieces.constData()), pieces.size() * qsizetype(sizeof(qint32)));
            } else if (wrapped == WrappedWhole) {
                w.put(it.wrapped);
            }
        }
        if ((!atEnd && !file->seek(fileEnd)) || file->write(buffer) != buffer.size())
            failWriting(buffer.size());
        atEnd = true;
        offsets << fileEnd;
        fileEnd += buffer.size();
    }

    Page read(int index) const
    {
        QTemporaryFile &f = *file;
        const int slot = index - int(resident.size());
        const qint64 from = offsets[slot];
        const qint64 length = (slot + 1 < offsets.size() ? offsets[slot + 1] : fileEnd) - from;
        if (!f.flush())
            failWriting(0);
        if (!f.seek(from))
            failReading();
        atEnd = false;
        readBuffer.resize(length);
        if (f.read(readBuffer.data(), length) != length)
            failReading();
        Reader r{readBuffer.constData(), readBuffer.constData() + length};
        Page page;
        const qint32 n = r.get<qint32>();
        page.endsAtBreak = r.get<quint8>() != 0;
        page.items.reserve(qBound(0, n, 1 << 16));
        for (qint32 i = 0; i < n && r.ok; ++i) {
            PageItem it;
            it.kind = PageItem::Kind(r.get<quint8>());
            it.pageField = r.get<quint8>();
            it.textFits = r.get<quint8>() != 0;
            it.caption = r.get<quint8>() != 0;
            it.keeping = r.get<quint8>();
            const quint8 wrapped = r.get<quint8>();
            it.sectionKind = SectionKind(r.get<quint8>());
            it.band = r.get<qint32>();
            it.designedTop = r.get<qint32>();
            it.bandBottom = r.get<qint32>();
            it.textInset = r.get<qint32>();
            const qint32 section = r.get<qint32>(), control = r.get<qint32>(), format = r.get<qint32>(),
                         style = r.get<qint32>(), image = r.get<qint32>();
            if (!names.has(section) || !names.has(control) || !names.has(format) || !styles.has(style)) {
                r.ok = false;
                break;
            }
            it.section = names.values[section];
            it.control = names.values[control];
            it.outputFormat = names.values[format];
            it.style = styles.values[style];
            if (image >= 0 && image < images.size())
                it.image = images[image];
            it.rect = r.rect();
            it.line = r.line();
            it.text = r.text();
            it.html = r.text();
            it.richLaidOut = r.get<quint8>() != 0;
            const qint32 runs = r.get<qint32>();
            for (qint32 k = 0; k < runs && r.ok; ++k) {
                RichRun run;
                const auto at = r.get<std::array<double, 2>>();
                run.at = QPointF(at[0], at[1]);
                run.text = r.text();
                const qint32 font = r.get<qint32>();
                const quint8 flags = r.get<quint8>();
                run.color = r.get<QRgb>();
                if (!names.has(font)) {
                    r.ok = false;
                    break;
                }
                run.font = names.values[font];
                run.kerning = flags & 1;
                run.ownColor = flags & 2;
                it.richRuns << std::move(run);
            }
            if (wrapped == WrappedPieces) {
                const qint32 count = r.get<qint32>();
                it.wrapped.reserve(it.text.size());
                for (qint32 p = 0; p + 1 < count && r.ok; p += 2) {
                    const qint32 start = r.get<qint32>(), size = r.get<qint32>();
                    if (p > 0)
                        it.wrapped += QLatin1Char('\n');
                    it.wrapped += QStringView(it.text).mid(start, size);
                }
            } else if (wrapped == WrappedWhole) {
                it.wrapped = r.text();
            }
            page.items << std::move(it);
        }
        if (!r.ok)
            failReading();
        if (resolve)
            for (PageItem &it : page.items)
                if (it.pageField)
                    resolve(it, index, size());
        return page;
    }

    const Page &cached(int index) const
    {
        auto found = cache.find(index);
        if (found != cache.end()) {
            recent.remove(index);
            recent.push_front(index);
            return found->second;
        }
        if (int(cache.size()) >= PageList::kCachedPages) {
            cache.erase(recent.back());
            recent.pop_back();
        }
        recent.push_front(index);
        return cache.emplace(index, read(index)).first->second;
    }
};

PageList::PageList() : d(std::make_unique<Store>()) {}
PageList::~PageList() = default;
PageList::PageList(PageList &&) noexcept = default;
PageList &PageList::operator=(PageList &&) noexcept = default;

int PageList::size() const
{
    return d->size();
}

const Page &PageList::at(int index) const
{
    Q_ASSERT(index >= 0 && index < size());
    if (index < d->resident.size())
        return d->resident[index];
    if (d->open && index == size() - 1)
        return *d->open;
    return d->cached(index);
}

void PageList::append(Page page)
{
    if (d->open)
        d->spill(std::move(*d->open));
    d->open = std::move(page);
}

Page &PageList::open()
{
    Q_ASSERT(d->open);
    return *d->open;
}

void PageList::resolveFields(std::function<void(PageItem &, int, int)> resolve)
{
    const int n = size();
    for (int p = 0; p < d->resident.size(); ++p)
        for (PageItem &it : d->resident[p].items)
            if (it.pageField)
                resolve(it, p, n);
    if (d->open)
        for (PageItem &it : d->open->items)
            if (it.pageField)
                resolve(it, n - 1, n);
    d->cache.clear();
    d->recent.clear();
    d->resolve = std::move(resolve);
}

void PageList::setResidentLimit(int pages)
{
    d->residentLimit = qMax(0, pages);
}

int PageList::defaultResidentLimit()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("QUOVANT_RESIDENT_PAGES", &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : 16;
}

bool PageList::spilled() const
{
    return !d->offsets.isEmpty();
}

} // namespace qv::report
