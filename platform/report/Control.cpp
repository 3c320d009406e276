// Name table of a control: each property maps onto a typed member so the
// engine reads plain values while report code writes them by name.
#include "report/Control.h"

#include "automation/AutomationError.h"
#include "data/Recordset.h"
#include "report/Layout.h"
#include "report/Picture.h"
#include "report/RichTextSeam.h"

#include <QTextDocument>

namespace qv::report {

namespace {
// Gives a control its members by name: the constructor ties each property to a getter and, where
// writing is allowed, a setter that work straight on the object's fields, so a value written by
// report code is what the engine reads next. The closures hold this object's address or those of
// its fields, and so serve this object alone and only while it lives. Colours pass through
// colorValue first, which takes text or a number. Text is routed by the control's kind, and
// setBoundValue keeps a typed value beside its text.
qint64 colorValue(const Variant &v)
{
    if (v.type() == Variant::Type::String) {
        QString s = v.toString().trimmed();
        if (s.startsWith(QLatin1Char('#')))
            return oleFromColor(QColor(s));
    }
    return v.toInt();
}
} // namespace

Control::Control(ControlKind kind, const QString &name) : m_kind(kind), m_name(name)
{
    // Texts of any length show whole unless a layout says otherwise: a
    // caption that needs a second line gets it.
    canGrow = kind == ControlKind::Field || kind == ControlKind::Label || kind == ControlKind::RichText;

    // The pointer is captured by value because the helper's own parameters are gone once it
    // returns, while the closures stay with the property. Numbers are cut to int on writing; no
    // range is checked here.
    auto intProp = [this](const char *n, int *p) {
        addProperty(QString::fromLatin1(n), [p] { return Variant(*p); },
                    [p](const Variant &v) { *p = int(v.toInt()); });
    };
    auto boolProp = [this](const char *n, bool *p) {
        addProperty(QString::fromLatin1(n), [p] { return Variant(*p); },
                    [p](const Variant &v) { *p = v.toBool(); });
    };
    auto textProp = [this](const char *n, QString *p) {
        addProperty(QString::fromLatin1(n), [p] { return Variant(*p); },
                    [p](const Variant &v) { *p = v.toText(); });
    };
    auto colorProp = [this](const char *n, qint64 *p) {
        addProperty(QString::fromLatin1(n), [p] { return Variant(*p); },
                    [p](const Variant &v) { *p = colorValue(v); });
    };

    // Name and Kind get no setter: both are fixed by the constructor, and the other properties
    // choose their behaviour by the kind.
    addProperty(QStringLiteral("Name"), [this] { return Variant(m_name); });
    addProperty(QStringLiteral("Kind"), [this] { return Variant(controlKindName(m_kind)); });
    intProp("Left", &left);
    intProp("Top", &top);
    intProp("Width", &width);
    intProp("Height", &height);
    boolProp("Visible", &visible);
    textProp("FontName", &font.name);
    // The size is a double, so it skips intProp, which would turn 8.5 into a whole number.
    addProperty(QStringLiteral("FontSize"), [this] { return Variant(font.size); },
                [this](const Variant &v) { font.size = v.toDouble(); });
    boolProp("FontBold", &font.bold);
    boolProp("FontItalic", &font.italic);
    boolProp("FontUnderline", &font.underline);
    colorProp("ForeColor", &foreColor);
    colorProp("BackColor", &backColor);
    intProp("BackStyle", &backStyle);
    intProp("Alignment", &alignment);
    intProp("VerticalAlignment", &verticalAlignment);
    intProp("BorderLeftStyle", &borderStyle[0]);
    intProp("BorderTopStyle", &borderStyle[1]);
    intProp("BorderRightStyle", &borderStyle[2]);
    intProp("BorderBottomStyle", &borderStyle[3]);
    colorProp("BorderColor", &borderColor);
    boolProp("WordWrap", &wordWrap);
    boolProp("CanGrow", &canGrow);
    boolProp("MultiLine", &multiLine);
    textProp("Tag", &tag);

    textProp("Caption", &caption);
    textProp("DataField", &dataField);
    textProp("DataSource", &dataSource);
    textProp("OutputFormat", &outputFormat);
    intProp("SummaryType", &summaryType);
    intProp("SummaryFunc", &summaryFunc);
    intProp("SummaryRunning", &summaryRunning);
    textProp("SummaryGroup", &summaryGroup);

    // Text: a field's text; on rich text, the plain text shown, and a whole
    // RTF document written to it shows formatted as through TextRTF.
    addProperty(
        QStringLiteral("Text"),
        [this] {
            // The source is parsed again at each read. Writing back what was read here replaces
            // the source with its plain text, so the formatting is lost; TextRTF gives the source
            // itself.
            if (m_kind == ControlKind::RichText)
                return Variant(plainTextOfRich());
            // On a label, Text and Caption are two names for one member. Other kinds apart from
            // rich text use m_text, and their Caption is separate.
            return Variant(m_kind == ControlKind::Label ? caption : m_text);
        },
        [this](const Variant &v) {
            // The field branch goes through setText, which also replaces the typed value by the
            // string: a bound number stays text until the next setBoundValue.
            if (m_kind == ControlKind::RichText)
                richText = v.toText();
            else if (m_kind == ControlKind::Label)
                caption = v.toText();
            else
                setText(v.toText());
        });
    textProp("TextRTF", &richText);
    // Only stored: the setters of Text and TextRTF do not shorten what they are given.
    intProp("MaxLength", &maxLength);

    intProp("X1", &x1);
    intProp("Y1", &y1);
    intProp("X2", &x2);
    intProp("Y2", &y2);
    intProp("LineWeight", &lineWeight);
    colorProp("LineColor", &lineColor);
    intProp("LineStyle", &lineStyle);
    intProp("Shape", &shape);

    addProperty(
        QStringLiteral("Picture"),
        [this]() -> Variant {
            // No picture reads as an empty Variant, so report code can test for it as for any
            // unset value.
            if (picture.isNull())
                return {};
            // Each read wraps the image in a new Picture, so two reads give two different objects.
            return Variant(ObjectPtr(std::make_shared<Picture>(picture)));
        },
        [this](const Variant &v) {
            // Blank is tested first, so that an empty value clears the picture instead of being
            // taken for a file name.
            if (v.isBlank()) {
                picture = QImage();
            } else if (v.isObject()) {
                auto p = std::dynamic_pointer_cast<Picture>(v.toObject());
                // Thrown before the member is touched: after an object of the wrong class the
                // control still has its former picture.
                if (!p)
                    throw AutomationError::standard(AutomationError::TypeMismatch,
                                                    QStringLiteral("Picture of %1").arg(m_name));
                picture = p->image();
            } else {
                // Any other value is a file path, loaded at once into a local image. A file that
                // cannot be read raises the error and leaves the old picture; a file changed later
                // does not alter the control.
                QImage img(v.toString());
                if (img.isNull())
                    throw AutomationError(481, QStringLiteral("QvReport"),
                                          QStringLiteral("Invalid picture: %1").arg(v.toString()));
                picture = img;
            }
        });
    intProp("PictureAlignment", &pictureAlignment);

    auto subGet = [this]() -> Variant {
        // Hands out the layout itself, not a copy, so changes made through this property reach the
        // sub-report that is run.
        return subReport ? Variant(ObjectPtr(subReport)) : Variant();
    };
    auto subSet = [this](const Variant &v) {
        // Null comes from a blank value as well as from a failed cast, hence the second blank test
        // below: only the failed cast is an error.
        subReport = v.isBlank() ? nullptr : std::dynamic_pointer_cast<Layout>(v.toObject());
        if (!v.isBlank() && !subReport)
            throw AutomationError::standard(AutomationError::TypeMismatch,
                                            QStringLiteral("object of %1").arg(m_name));
    };
    addProperty(QStringLiteral("object"), subGet, subSet);
    addProperty(
        QStringLiteral("Recordset"),
        [this]() -> Variant { return recordset ? Variant(ObjectPtr(recordset)) : Variant(); },
        [this](const Variant &v) {
            recordset = v.isBlank() ? nullptr : std::dynamic_pointer_cast<data::Recordset>(v.toObject());
            if (!v.isBlank() && !recordset)
                throw AutomationError::standard(AutomationError::TypeMismatch,
                                                QStringLiteral("Recordset of %1").arg(m_name));
        });
}

QString Control::className() const
{
    // Uses the same kind name as the Kind property, so the two change together.
    return QStringLiteral("QvReport.") + controlKindName(m_kind);
}

void Control::setBoundValue(const Variant &v)
{
    // Both members are set together. Calling setText instead would leave a string as the value,
    // and formatting could no longer tell a number or date from text.
    m_value = v;
    m_text = v.toText();
}

QString Control::plainTextOfRich() const
{
    QTextDocument doc;
    readRichText(richText, &doc);
    return doc.toPlainText();
}

} // namespace qv::report
