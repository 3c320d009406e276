// One control of a layout section: label, field, rich text, line, shape,
// picture, sub-report, page break or data control. Geometry in twips; every
// property is reachable by name ("Left", "Caption", "Visible", ...).
#pragma once
#include "automation/Object.h"
#include "report/ReportTypes.h"

#include <QImage>

namespace qv::data { class Recordset; }

namespace qv::report {

class Layout;
class Section;

struct FontSpec
{
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec &) const = default;
};

class Control : public qv::Object
{
public:
    Control(ControlKind kind, const QString &name);
    QString className() const override;

    ControlKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    Section *section() const { return m_section; }
    void setSection(Section *s) { m_section = s; }

    // Convenience for report code: setProperty("Visible", false).
    void setProperty(const QString &name, const Variant &value) { set(name, value); }
    Variant property(const QString &name) { return get(name); }

    // Geometry (twips).
    int left = 0, top = 0, width = 1440, height = 285;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // lines
    bool visible = true;

    FontSpec font;
    qint64 foreColor = 0;
    qint64 backColor = 0xFFFFFF;
    int backStyle = 0;     // 0 transparent, 1 opaque
    int alignment = 0;     // 0 left, 1 right, 2 centre
    int verticalAlignment = 0;
    int borderStyle[4] = {0, 0, 0, 0}; // left, top, right, bottom: 0 none, 1 solid
    qint64 borderColor = 0;
    bool wordWrap = true;
    bool canGrow = false;
    bool multiLine = true;
    QString tag;

    // Label and field texts.
    QString caption;
    QString dataField;
    QString dataSource;
    QString outputFormat;
    int summaryType = 0, summaryFunc = 0, summaryRunning = 0;
    QString summaryGroup;

    // Field text; binding sets `value` as well so formatting sees the type.
    QString text() const { return m_text; }
    void setText(const QString &t) { m_text = t; m_value = Variant(t); }
    const Variant &value() const { return m_value; }
    void setBoundValue(const Variant &v);

    // Rich text: the document text as given (RTF or plain) and its capacity.
    QString richText;
    int maxLength = 0;
    QString plainTextOfRich() const;

    // Line and shape.
    int lineWeight = 1;
    qint64 lineColor = 0;
    int lineStyle = 1; // 0 transparent, 1 solid, 2 dash, 3 dot
    int shape = 0;     // 0 rectangle, 1 ellipse, 2 rounded rectangle

    // Picture.
    QImage picture;
    int pictureAlignment = 0;

    // Sub-report and data control.
    std::shared_ptr<Layout> subReport;
    std::shared_ptr<data::Recordset> recordset;

private:
    ControlKind m_kind;
    QString m_name;
    Section *m_section = nullptr;
    QString m_text;
    Variant m_value;
};

using ControlPtr = std::shared_ptr<Control>;

} // namespace qv::report
