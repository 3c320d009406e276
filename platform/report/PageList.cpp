// The pages of a run: the first few in memory, the rest in a temporary page
// file written as each page is finished and read back on demand.
#include "report/PageDocument.h"
#include "report/PageStream_p.h"

#include "automation/AutomationError.h"

#include <QDir>
#include <QHash>
#include <QTemporaryFile>

#include <list>
#include <optional>
#include <map>

namespace qv::report {

struct PageList::Store
{
    int residentLimit = PageList::defaultResidentLimit();
    QList<Page> resident;            // pages 0 .. resident.size() - 1
    std::unique_ptr<QTemporaryFile> file;
    QList<qint64> offsets;           // the pages after them, in the file
    std::optional<Page> open;        // the last page, being filled
    // Pictures are written once and named by their place in this table: a
    // logo on every page is one image, not one per page.
    QList<QImage> images;
    QHash<qint64, int> imageIndex;
    std::function<void(PageItem &, int, int)> resolve;
    // Spilled pages read back, the most recent first.
    mutable std::map<int, Page> cache;
    mutable std::list<int> recent;

    int size() const { return int(resident.size() + offsets.size()) + (open ? 1 : 0); }

    [[noreturn]] void fail(const QString &what) const
    {
        throw AutomationError(75, QStringLiteral("QvReport"),
                              QStringLiteral("Cannot %1 the temporary page file %2: %3")
                                  .arg(what, file ? file->fileName() : QDir::tempPath(),
                                       file ? file->errorString() : QStringLiteral("not created")));
    }

    void spill(Page &&page)
    {
        if (int(resident.size()) < residentLimit && offsets.isEmpty()) {
            resident << std::move(page);
            return;
        }
        if (!file) {
            file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quovant-pages-XXXXXX"));
            if (!file->open())
                fail(QStringLiteral("create"));
        }
        const qint64 at = file->size();
        if (!file->seek(at))
            fail(QStringLiteral("write"));
        QDataStream s(file.get());
        s.setVersion(QDataStream::Qt_6_0);
        s << qint32(page.items.size());
        for (const PageItem &it : page.items) {
            qint32 image = -1;
            if (!it.image.isNull()) {
                const auto found = imageIndex.constFind(it.image.cacheKey());
                if (found != imageIndex.constEnd()) {
                    image = *found;
                } else {
                    image = int(images.size());
                    images << it.image;
                    imageIndex.insert(it.image.cacheKey(), image);
                }
            }
            s << qint32(it.kind) << it.section << it.control << it.rect << it.line << it.text << it.html << it.style
              << image << qint32(it.pageField) << it.outputFormat << it.textFits << it.wrapped;
        }
        if (s.status() != QDataStream::Ok)
            fail(QStringLiteral("write"));
        offsets << at;
    }

    Page read(int index) const
    {
        QTemporaryFile &f = *file;
        if (!f.flush() || !f.seek(offsets[index - int(resident.size())]))
            fail(QStringLiteral("read"));
        QDataStream s(&f);
        s.setVersion(QDataStream::Qt_6_0);
        Page page;
        qint32 n = 0;
        s >> n;
        page.items.reserve(n);
        for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
            PageItem it;
            qint32 kind = 0, image = -1, field = 0;
            s >> kind >> it.section >> it.control >> it.rect >> it.line >> it.text >> it.html >> it.style >> image
                >> field >> it.outputFormat >> it.textFits >> it.wrapped;
            it.kind = PageItem::Kind(kind);
            it.pageField = field;
            if (image >= 0 && image < images.size())
                it.image = images[image];
            page.items << std::move(it);
        }
        if (s.status() != QDataStream::Ok)
            fail(QStringLiteral("read"));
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
