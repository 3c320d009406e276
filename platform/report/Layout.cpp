// Layout members by name, section order, code-behind registry and the
// run / show / print front door.
#include "report/Layout.h"

#include "automation/AutomationError.h"
#include "report/Printing.h"
#include "report/ReportRunner.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace qv::report {

namespace {
// Finds layouts by name, keeps their sections in report order and drives a run from layout to
// pages. Creating a layout searches the folders in order, reads the first matching file and then
// applies the code-behind registered for that name. Code-behind, extra folders and the show and
// run hooks live in one registry shared by the whole process, while sections, names, handlers and
// pages belong to each layout. A run stores its pages before the run hook sees them; showing hands
// the layout to the show hook, and printing runs the report again first.
struct Registry
{
    QHash<QString, QList<Layout::CodeBehind>> code; // lower-case layout name
    QStringList paths;
    Layout::ShowHook showHook;
    Layout::RunHook runHook;
};
Registry &registry()
{
    // Built on first use, so code-behind registered by static initializers in other source files
    // finds it ready whatever order those run in.
    static Registry r;
    return r;
}

// Orders the bands on the page. Kinds of equal rank, such as several group headers, keep the order
// in which the insertion code places them.
int rank(SectionKind k)
{
    switch (k) {
    case SectionKind::ReportHeader: return 0;
    case SectionKind::PageHeader: return 1;
    case SectionKind::GroupHeader: return 2;
    case SectionKind::Detail: return 3;
    case SectionKind::GroupFooter: return 4;
    case SectionKind::PageFooter: return 5;
    case SectionKind::ReportFooter: return 6;
    }
    return 3;
}
} // namespace

// Publishes the C++ fields as members reachable by name. The accessors hold `this` or pointers to
// its fields, so they are valid only for this very object.
Layout::Layout(const QString &name) : m_name(name), m_printer(std::make_shared<Printer>())
{
    addProperty(QStringLiteral("Name"), [this] { return Variant(m_name); });
    addProperty(QStringLiteral("Printer"), [this] { return Variant(ObjectPtr(m_printer)); });
    auto intProp = [this](const char *n, int *p) {
        addProperty(QString::fromLatin1(n), [p] { return Variant(*p); },
                    [p](const Variant &v) { *p = int(v.toInt()); });
    };
    intProp("PageTopMargin", &pageTopMargin);
    intProp("PageBottomMargin", &pageBottomMargin);
    intProp("PageLeftMargin", &pageLeftMargin);
    intProp("PageRightMargin", &pageRightMargin);
    intProp("Width", &width);
    intProp("PrintWidth", &printWidth);
    addProperty(QStringLiteral("Caption"), [this] { return Variant(caption); },
                [this](const Variant &v) { caption = v.toText(); });
    addMethod(QStringLiteral("Run"), [this](VariantList &) {
        run();
        return Variant();
    });
    // Reading this member runs the report when there are no pages yet, so code that walks all
    // members has to leave it out.
    addProperty(QStringLiteral("Pages"), [this] { return Variant(ObjectPtr(pages())); });
    addMethod(QStringLiteral("Show"), [this](VariantList &) {
        show();
        return Variant();
    });
    addMethod(QStringLiteral("PrintReport"), [this](VariantList &a) {
        return Variant(printReport(a.isEmpty() ? true : a[0].toBool()));
    });
}

Layout::~Layout() = default;

void Layout::registerCodeBehind(const QString &layoutName, CodeBehind code)
{
    // Appended under the lower-case name, so one layout may have several pieces of code-behind,
    // applied in the order they were registered.
    registry().code[layoutName.toLower()] << std::move(code);
}

void Layout::addSearchPath(const QString &folder)
{
    if (!registry().paths.contains(folder))
        registry().paths << folder;
}

QStringList Layout::searchPaths()
{
    // Order matters, as the first folder with the file wins: built-in resources, then the
    // environment's folders, then those added by code.
    QStringList paths{QStringLiteral(":/layouts")};
    const QString env = qEnvironmentVariable("QUOVANT_LAYOUT_PATH");
    if (!env.isEmpty())
        paths << env.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    paths << registry().paths;
    return paths;
}

LayoutPtr Layout::create(const QString &name)
{
    for (const QString &dir : searchPaths()) {
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".json");
        if (QFile::exists(file)) {
            LayoutPtr l = fromFile(file);
            // The name asked for replaces the one in the file. Code-behind comes last, so it finds
            // every section and control in place and can override what the file set.
            l->m_name = name;
            for (const CodeBehind &code : registry().code.value(name.toLower()))
                code(*l);
            return l;
        }
    }
    throw AutomationError::standard(AutomationError::CannotCreateObject,
                                    QStringLiteral("layout %1 (no file %1.json in %2)")
                                        .arg(name, searchPaths().join(QStringLiteral(", "))));
}

SectionPtr Layout::addSection(SectionKind kind, const QString &name)
{
    // Sections and controls share one set of names, compared without regard to case, so a
    // control's name is taken too.
    if (findObject(name))
        throw AutomationError(5, QStringLiteral("QvReport"),
                              QStringLiteral("A section named '%1' already exists in %2").arg(name, m_name));
    auto s = std::make_shared<Section>(kind, name);
    s->setLayout(this);
    // After the last section of the same or a lower rank.
    int at = int(m_sections.size());
    // Stops at the first section of higher rank. With report header, page header and detail
    // present, a group header goes in at 2, before the detail; a second one lands after the first
    // and so is the inner group.
    for (int i = 0; i < m_sections.size(); ++i)
        if (rank(m_sections[i]->kind()) > rank(kind)) {
            at = i;
            break;
        }
    m_sections.insert(at, s);
    registerName(name, s);
    return s;
}

std::pair<SectionPtr, SectionPtr> Layout::addGroup(const QString &headerName, const QString &footerName)
{
    SectionPtr h = addSection(SectionKind::GroupHeader, headerName);
    if (findObject(footerName))
        throw AutomationError(5, QStringLiteral("QvReport"),
                              QStringLiteral("A section named '%1' already exists in %2").arg(footerName, m_name));
    auto f = std::make_shared<Section>(SectionKind::GroupFooter, footerName);
    f->setLayout(this);
    int at = int(m_sections.size());
    // Unlike addSection, equal rank stops the search too, so the new footer goes before the
    // existing ones. Adding group A, then B, gives header A, header B, detail, footer B, footer A.
    for (int i = 0; i < m_sections.size(); ++i)
        if (rank(m_sections[i]->kind()) >= rank(SectionKind::GroupFooter)) {
            at = i;
            break;
        }
    m_sections.insert(at, f);
    registerName(footerName, f);
    return {h, f};
}

SectionPtr Layout::section(const QString &name) const
{
    // Null when the name is unknown or belongs to a control.
    return std::dynamic_pointer_cast<Section>(findObject(name));
}

SectionPtr Layout::section(SectionKind kind) const
{
    for (const auto &s : m_sections)
        if (s->kind() == kind)
            return s;
    return nullptr;
}

ControlPtr Layout::control(const QString &name) const
{
    return std::dynamic_pointer_cast<Control>(findObject(name));
}

ObjectPtr Layout::findObject(const QString &name) const
{
    return m_names.value(name.toLower());
}

void Layout::registerName(const QString &name, ObjectPtr object)
{
    m_names.insert(name.toLower(), object);
    // A section or control never hides a member of the layout itself.
    if (hasProperty(name) || hasMethod(name))
        return;
    // The member refers to the object weakly, so it doesn't keep it alive; the name table holds
    // the owning reference.
    std::weak_ptr<Object> weak = object;
    addProperty(name, [weak] { return Variant(weak.lock()); });
}

void Layout::raiseReportStart()
{
    for (const Handler &h : m_reportStart)
        h(*this);
    raiseEvent(QStringLiteral("ReportStart"));
}

void Layout::raiseFormat(Section &section)
{
    // Lower-case to match the key under which onFormat stored the handlers. They run before the
    // named event is raised.
    auto it = m_format.constFind(section.name().toLower());
    if (it != m_format.constEnd())
        for (const Handler &h : it.value())
            h(*this);
    raiseEvent(section.name() + QStringLiteral("_Format"));
}

void Layout::run()
{
    m_pages = ReportRunner(*this).run();
    if (registry().runHook)
        registry().runHook(*this, *m_pages);
}

PageDocumentPtr Layout::pages()
{
    // Pages are kept from the last run, so properties changed since then show only after another
    // run.
    if (!m_pages)
        run();
    return m_pages;
}

void Layout::show()
{
    ShowHook hook = registry().showHook;
    if (!hook)
        throw AutomationError(5, QStringLiteral("QvReport"),
                              QStringLiteral("No preview window is available for %1").arg(m_name));
    // The hook receives shared ownership, so the layout must itself be held by a shared_ptr, as
    // those from create() are.
    hook(std::static_pointer_cast<Layout>(shared_from_this()));
}

bool Layout::printReport(bool prompt)
{
    // Runs anew instead of using the stored pages, so that the print follows the layout's present
    // settings.
    run();
    return printPages(*m_pages, m_name, prompt);
}

void Layout::setShowHook(ShowHook hook)
{
    registry().showHook = std::move(hook);
}

void Layout::setRunHook(RunHook hook)
{
    registry().runHook = std::move(hook);
}

} // namespace qv::report
