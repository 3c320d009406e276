// A stand-in for the report engine in the runtime tests: layouts whose
// controls keep whatever is written into them, a printer with real paper
// widths, pages that save a marker file, and export filters registered
// under the engine's class names that write the format into the file.
#pragma once
#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <functional>

namespace fakeengine {

// An object that answers to the names it was given and remembers values.
class Bag : public qv::Object
{
public:
    Bag(QString cls, const QStringList &names) : m_class(std::move(cls))
    {
        // Names are lowered on write and on read, so "Left", "left" and value("LEFT") meet in one
        // entry. Each lambda copies n because the loop variable is gone by the time a property is
        // used. A name never written reads as an empty value.
        for (const QString &n : names)
            addProperty(n, [this, n] { return values.value(n.toLower()); },
                        [this, n](const qv::Variant &v) { values.insert(n.toLower(), v); });
    }
    QString className() const override { return m_class; }
    qv::Variant value(const QString &n) const { return values.value(n.toLower()); }
    // Open to the tests for seeding and removing values directly; keys used here must already be
    // lower case.
    QHash<QString, qv::Variant> values;

private:
    QString m_class;
};

class Printer : public Bag
{
public:
    Printer() : Bag(QStringLiteral("Fake.Printer"), {"PaperSize", "Orientation", "Copies"})
    {
        // Read-only and worked out at each read from the stored size and orientation, in twips.
        // Size 1 with orientation 2 gives 15840; with other values in both it gives 11906, the
        // short side of A4.
        addProperty(QStringLiteral("PaperWidth"), [this] {
            const bool landscape = value(QStringLiteral("Orientation")).toInt() == 2;
            const bool letter = value(QStringLiteral("PaperSize")).toInt() == 1;
            const int shortSide = letter ? 12240 : 11906, longSide = letter ? 15840 : 16838;
            return qv::Variant(landscape ? longSide : shortSide);
        });
    }
};

class Pages : public qv::Object
{
public:
    Pages()
    {
        // Writes a fixed marker to the path in the first argument, enough for a test to see that a
        // save took place. A path that cannot be opened raises error 75.
        addMethod(QStringLiteral("Save"), [](qv::VariantList &a) {
            QFile f(a.value(0).toString());
            if (!f.open(QIODevice::WriteOnly))
                throw qv::AutomationError(75, {}, QStringLiteral("cannot write ") + f.fileName());
            f.write("page document");
            return qv::Variant();
        });
    }
    QString className() const override { return QStringLiteral("Fake.Pages"); }
};

// The properties a fake control answers to. A step that writes another one needs its name added
// here, since Bag registers only the names it is given.
const QStringList kControlProperties = {"Caption", "Text", "Visible", "Left", "Width", "X1", "X2", "Picture",
                                        "PictureAlignment", "Recordset", "DataField"};

// Offers its controls, printer, pages and page measures as named properties, as the report code
// asks for them, and keeps the same objects in public members where a test can look at them
// afterwards.
class Layout : public qv::Object
{
public:
    // `controls`: the names the layout carries; geometry starts as given.
    Layout(QString name, const QStringList &controls) : m_name(std::move(name))
    {
        printer = std::make_shared<Printer>();
        pages = std::make_shared<Pages>();
        for (const QString &c : controls) {
            auto bag = std::make_shared<Bag>(QStringLiteral("Fake.Control"), kControlProperties);
            // Known starting geometry: the frame tests work out their expected positions from this
            // left of 600 and width of 400.
            bag->values.insert(QStringLiteral("left"), 600);
            bag->values.insert(QStringLiteral("width"), 400);
            // The parameter hides the member of the same name, hence this->. Keys keep the case
            // given, unlike the values inside a Bag.
            this->controls.insert(c, bag);
            // The lambda holds its own share of the control, so the property does not depend on
            // the controls table.
            addProperty(c, [bag] { return qv::Variant(qv::ObjectPtr(bag)); });
        }
        addProperty(QStringLiteral("Printer"), [this] { return qv::Variant(qv::ObjectPtr(printer)); });
        addProperty(QStringLiteral("Pages"), [this] { return qv::Variant(qv::ObjectPtr(pages)); });
        // Page measures go into props under the exact spelling listed, not lowered, so a test
        // reads props.value("Width").
        for (const char *n : {"Width", "PrintWidth", "PageTopMargin", "PageLeftMargin", "PageRightMargin",
                              "PageBottomMargin"}) {
            const QString name = QString::fromLatin1(n);
            addProperty(name, [this, name] { return props.value(name); },
                        [this, name](const qv::Variant &v) { props.insert(name, v); });
        }
        addMethod(QStringLiteral("Run"), [this](qv::VariantList &) {
            // Logged before failIfAsked(), so a Run that throws still appears in calls.
            calls << QStringLiteral("Run");
            failIfAsked();
            return qv::Variant();
        });
        addMethod(QStringLiteral("Show"), [this](qv::VariantList &) {
            calls << QStringLiteral("Show");
            failIfAsked();
            return qv::Variant();
        });
        addMethod(QStringLiteral("PrintReport"), [this](qv::VariantList &a) {
            // The first argument is part of the log entry: a true value gives "PrintReport(True)".
            calls << QStringLiteral("PrintReport(%1)").arg(a.value(0).toBool() ? "True" : "False");
            failIfAsked();
            return qv::Variant();
        });
    }
    QString className() const override { return QStringLiteral("Fake.Layout"); }
    std::shared_ptr<Bag> control(const QString &name) const { return controls.value(name); }
    // The control must be one the layout was built with, as the pointer found is used without a
    // check.
    qv::Variant prop(const QString &control, const QString &p) const { return controls.value(control)->value(p); }

    QString m_name;
    std::shared_ptr<Printer> printer;
    std::shared_ptr<Pages> pages;
    QHash<QString, std::shared_ptr<Bag>> controls;
    QHash<QString, qv::Variant> props;
    QStringList calls;
    // Thrown by Run, Show and PrintReport when set: the pages could not be
    // made or put out.
    std::function<void()> failure;

private:
    // Does nothing while failure is unset. What the function throws passes through to the caller
    // of Run, Show or PrintReport.
    void failIfAsked() const
    {
        if (failure)
            failure();
    }
};

// Writes "<format>" (or a small RTF for the RTF filter) into FileName.
class Exporter : public Bag
{
public:
    explicit Exporter(QString format) : Bag(QStringLiteral("Fake.Export"), {"FileName", "Version"}), m_format(std::move(format))
    {
        // Checks run in a fixed order: the argument must be an object, then the format must not be
        // listed in failing(), and only then is the file opened. A format told to fail therefore
        // leaves no file behind.
        addMethod(QStringLiteral("Export"), [this](qv::VariantList &a) {
            if (!a.value(0).isObject())
                throw qv::AutomationError(13, {}, QStringLiteral("Export takes the pages"));
            if (failing().contains(m_format))
                throw qv::AutomationError(75, {}, QStringLiteral("disk full"));
            QFile f(value(QStringLiteral("FileName")).toString());
            if (!f.open(QIODevice::WriteOnly))
                throw qv::AutomationError(75, {}, QStringLiteral("cannot write ") + f.fileName());
            // The content names the filter that ran: a pdf export writes the three letters "pdf".
            // The RTF filter writes a small real document instead, so its output can be read as
            // RTF.
            f.write(m_format == QLatin1String("rtf") ? QByteArray("{\\rtf1\\ansi Informe de prueba\\par }")
                                                     : m_format.toLatin1());
            // The registry makes the exporter and the code under test holds it, so the version is
            // copied to a static where a test can read it. Only the xlsx filter records one.
            if (m_format == QLatin1String("xlsx"))
                lastVersion() = value(QStringLiteral("Version"));
            return qv::Variant();
        });
    }
    // Formats whose export must fail, shared by all exporters. It outlives a test, so a fixture
    // has to clear it.
    static QStringList &failing()
    {
        static QStringList f;
        return f;
    }
    static qv::Variant &lastVersion()
    {
        static qv::Variant v;
        return v;
    }

private:
    QString m_format;
};

// Registers one factory per class name. Each creation gives a new Exporter, so FileName and
// Version do not carry over from one export to the next.
inline void installExporters()
{
    const std::pair<const char *, const char *> filters[] = {
        {"QvReport.TextExport", "txt"}, {"QvReport.PdfExport", "pdf"}, {"QvReport.RtfExport", "rtf"},
        {"QvReport.XlsxExport", "xlsx"}, {"QvReport.HtmlExport", "html"}};
    for (const auto &[cls, format] : filters) {
        // Copied into a QString for the factory to capture, so each registered class keeps its own
        // format after the loop ends.
        const QString f = QString::fromLatin1(format);
        qv::ClassRegistry::registerClass(QString::fromLatin1(cls), [f] { return std::make_shared<Exporter>(f); });
    }
}

} // namespace fakeengine
