// A banded report layout and its run: sections in their fixed order,
// controls by name, printer and margins, code-behind handlers, and the
// pages a run produces. Layouts come from layout files (see README.md) or
// are built from code; both are the same model.
#pragma once
#include "automation/Object.h"
#include "report/PageDocument.h"
#include "report/Printer.h"
#include "report/Section.h"

#include <QHash>
#include <functional>

namespace qv::report {

class Layout;
using LayoutPtr = std::shared_ptr<Layout>;

class Layout : public qv::Object
{
public:
    using Handler = std::function<void(Layout &)>;
    // Installs a layout's code-behind on a fresh instance; state the
    // handlers keep belongs in the closure, so each instance has its own.
    using CodeBehind = std::function<void(Layout &)>;

    explicit Layout(const QString &name = QStringLiteral("Layout"));
    ~Layout() override;
    QString className() const override { return QStringLiteral("QvReport.Layout"); }

    // A new instance of the layout `name`: its file (resource
    // ":/layouts/<name>.json", then each search path) with its code-behind.
    // Throws AutomationError 429 naming the layout when no file is found.
    static LayoutPtr create(const QString &name);
    static void registerCodeBehind(const QString &layoutName, CodeBehind code);
    static void addSearchPath(const QString &folder);
    static QStringList searchPaths();
    // Reads one layout file (no code-behind).
    static LayoutPtr fromFile(const QString &fileName);
    // Writes the layout as a layout file.
    void saveToFile(const QString &fileName) const;

    QString name() const { return m_name; }

    // Sections are kept in report order whatever order they are added in:
    // report header, page header, group headers (outermost first), detail,
    // group footers (innermost first), page footer, report footer.
    SectionPtr addSection(SectionKind kind, const QString &name);
    // Adds an innermost group: its header after the other headers, its
    // footer before the other footers.
    std::pair<SectionPtr, SectionPtr> addGroup(const QString &headerName, const QString &footerName);
    const QList<SectionPtr> &sections() const { return m_sections; }
    SectionPtr section(const QString &name) const;
    SectionPtr section(SectionKind kind) const; // first of that kind
    ControlPtr control(const QString &name) const;
    ObjectPtr findObject(const QString &name) const;
    void registerName(const QString &name, ObjectPtr object);

    Printer &printer() { return *m_printer; }
    const Printer &printer() const { return *m_printer; }
    int pageTopMargin = 1440, pageBottomMargin = 1440, pageLeftMargin = 1440, pageRightMargin = 1440;
    int width = 0;       // as set by report code; read back to place controls
    int printWidth = 9360;
    QString caption;

    // Handlers, run in the order they were added.
    void onReportStart(Handler h) { m_reportStart << std::move(h); }
    void onFormat(const QString &sectionName, Handler h) { m_format[sectionName.toLower()] << std::move(h); }
    void raiseReportStart();
    void raiseFormat(Section &section);

    // Lays the report out into pages (page numbers filled in).
    void run();
    // The pages of the last run; runs first when there are none.
    PageDocumentPtr pages();
    // The preview window, which keeps the layout alive until it closes.
    void show();
    // Prints the pages with the printer settings.
    bool printReport(bool prompt = true);

    // Set by the preview library so that Show reaches a window.
    using ShowHook = std::function<void(LayoutPtr)>;
    static void setShowHook(ShowHook hook);
    // Called after every run with the layout and its pages, so that tests
    // can check the pages of any report as laid out; none by default.
    using RunHook = std::function<void(const Layout &, const PageDocument &)>;
    static void setRunHook(RunHook hook);

private:
    QString m_name;
    QList<SectionPtr> m_sections;
    QHash<QString, ObjectPtr> m_names; // lower-case name -> section or control
    std::shared_ptr<Printer> m_printer;
    QList<Handler> m_reportStart;
    QHash<QString, QList<Handler>> m_format;
    PageDocumentPtr m_pages;
};

} // namespace qv::report

// Registers the code-behind of a layout when the library holding it loads:
// QV_REGISTER_LAYOUT_CODE(RC04R11, [](qv::report::Layout &l) { ... })
#define QV_REGISTER_LAYOUT_CODE(layoutName, fn)                                          \
    namespace {                                                                          \
    const bool qvLayoutCode_##layoutName = [] {                                          \
        ::qv::report::Layout::registerCodeBehind(QStringLiteral(#layoutName), fn);       \
        return true;                                                                     \
    }();                                                                                 \
    }
