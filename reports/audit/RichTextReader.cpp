// Rich-text controls of the module's layouts show RTF formatted: the report
// engine reads them through the rich-text layer once this module is loaded
// (the engine alone shows them as plain text). The engine lays documents out
// in twips, the rich-text layer in points and 1/96 inch, so sizes and
// lengths are carried over.
#ifdef QV_HAVE_RICHTEXT
#include "report/RichTextSeam.h"
#include "richtext/RichText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace QvInformes::audit {
namespace {

constexpr double TwipsPerPoint = 20.0;
constexpr double TwipsPerUnit = 15.0; // one 1/96 inch

void lengthsToTwips(QTextBlockFormat &f)
{
    f.setLeftMargin(f.leftMargin() * TwipsPerUnit);
    f.setRightMargin(f.rightMargin() * TwipsPerUnit);
    f.setTopMargin(f.topMargin() * TwipsPerUnit);
    f.setBottomMargin(f.bottomMargin() * TwipsPerUnit);
    f.setTextIndent(f.textIndent() * TwipsPerUnit);
    QList<QTextOption::Tab> tabs = f.tabPositions();
    for (QTextOption::Tab &t : tabs)
        t.position *= TwipsPerUnit;
    f.setTabPositions(tabs);
}

// Point sizes become pixel sizes of one twip each, as the engine's fonts are.
void sizesToTwips(QTextCharFormat &f)
{
    if (!f.hasProperty(QTextFormat::FontPointSize))
        return;
    const double points = f.doubleProperty(QTextFormat::FontPointSize);
    f.clearProperty(QTextFormat::FontPointSize);
    f.setProperty(QTextFormat::FontPixelSize, int(points * TwipsPerPoint + 0.5));
}

void toTwips(QTextDocument *doc)
{
    QTextCursor cursor(doc);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat bf = block.blockFormat();
        lengthsToTwips(bf);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(bf);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat cf = fragment.charFormat();
            sizesToTwips(cf);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(cf);
        }
    }
}

const bool readerInstalled = [] {
    qv::report::setRichTextReader([](const QString &text, QTextDocument *doc) {
        if (qv::richtext::isRtf(text)) {
            qv::richtext::readRtf(text, doc);
            toTwips(doc);
        } else {
            doc->setPlainText(text);
        }
    });
    return true;
}();

} // namespace
} // namespace QvInformes::audit
#endif
