// libFuzzer target over the layout loader: any file is read into a layout or
// refused with an error; a loaded layout is saved and read back.
#include "automation/AutomationError.h"
#include "report/Layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt picks its platform plugin while the application object is built, so this must come first
    // for the target to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The process id keeps parallel fuzzing processes from overwriting each other's files; within
    // one process every input reuses the same two paths.
    static const QString file = QDir::temp().filePath(QStringLiteral("quovant-fuzz-%1.json").arg(getpid()));
    static const QString again = QDir::temp().filePath(QStringLiteral("quovant-fuzz-%1-again.json").arg(getpid()));
    {
        // The inner scope closes the file, flushing its buffered bytes, before the loader opens it
        // by path.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    qv::report::LayoutPtr layout;
    try {
        layout = qv::report::Layout::fromFile(file);
    } catch (const qv::AutomationError &) {
        return 0;
    } catch (const std::exception &) {
        return 0;
    }
    try {
        // From here an AutomationError aborts, since the layout was already accepted once; other
        // exceptions go uncaught and end the process too.
        layout->saveToFile(again);
        (void)qv::report::Layout::fromFile(again);
    } catch (const qv::AutomationError &e) {
        fprintf(stderr, "a loaded layout does not save and load: %s\n", qPrintable(e.description()));
        abort();
    }
    return 0;
}
