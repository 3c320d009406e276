// libFuzzer target over the page-document reader: any file is loaded or
// refused with an error, and what loads holds only item kinds that exist
// and coordinates whose sums cannot overflow.
#include "automation/AutomationError.h"
#include "report/PageDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString file = QDir::temp().filePath(QStringLiteral("quovant-fuzz-%1.rdf").arg(getpid()));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    qv::report::PageDocument doc;
    try {
        doc.load(file);
    } catch (const qv::AutomationError &) {
        return 0;
    }
    for (const qv::report::Page &page : doc.pages) {
        for (const qv::report::PageItem &it : page.items) {
            if (it.kind < qv::report::PageItem::Text || it.kind > qv::report::PageItem::Picture)
                abort();
            (void)it.rect.united(it.rect.translated(it.rect.width(), it.rect.height()));
            (void)(it.line.dx() + it.line.dy());
        }
    }
    return 0;
}
