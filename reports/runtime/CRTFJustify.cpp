// The paragraph class over our rich-text object: what the rich-edit messages
// did (select, read and write the paragraph format) done on its document.
// Positions and tab stops are checked here, where the messages did not.
#include "CRTFJustify.h"

#include "automation/AutomationError.h"
#include "richtext/RichTextObject.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cmath>
#include <limits>

using qv::AutomationError;
using qv::Variant;
using qv::richtext::RichTextObject;

namespace {

// The paragraph-format record holds 32 tab positions.
constexpr int kMaxTabStops = 32;
// Document units (1/96 inch) against twips.
constexpr double kTwipsPerUnit = 15.0;

RichTextObject &richText(const Variant &hwndr)
{
    const qv::ObjectPtr object = hwndr.toObject();
    auto *rich = dynamic_cast<RichTextObject *>(object.get());
    if (!rich)
        throw AutomationError::standard(
            AutomationError::TypeMismatch,
            QStringLiteral("hwndr is a %1, not a rich-text object").arg(object->className()));
    if (!rich->document())
        throw AutomationError::standard(AutomationError::ObjectNotSet,
                                        QStringLiteral("hwndr has no document"));
    return *rich;
}

qint64 whole(const Variant &v, qint64 low, qint64 high, const char *name)
{
    const qint64 n = v.isEmpty() ? 0 : v.toInt();
    if (n < low || n > high)
        throw AutomationError::standard(AutomationError::Overflow,
                                        QStringLiteral("%1 = %2").arg(QLatin1String(name)).arg(n));
    return n;
}

qint64 long32(const Variant &v, const char *name)
{
    return whole(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), name);
}

// Selects start..end as the control did: a negative end means the end of
// the text, a reversed range is turned round, and both ends are kept
// inside the document.
void select(RichTextObject &rich, qint64 start, qint64 end)
{
    const qint64 count = rich.characterCount();
    if (end < 0)
        end = count;
    start = std::clamp<qint64>(start, 0, count);
    end = std::clamp<qint64>(end, 0, count);
    if (start > end)
        std::swap(start, end);
    rich.setSelection(int(start), int(end - start));
}

// The paragraphs the selection touches, first to last.
QList<QTextBlock> selectedBlocks(const RichTextObject &rich)
{
    QTextDocument *doc = rich.document();
    const int start = rich.selStart();
    const int end = start + rich.selLength();
    QList<QTextBlock> blocks;
    for (QTextBlock b = doc->findBlock(start); b.isValid(); b = b.next()) {
        // A paragraph that begins where the selection ends is not in it.
        if (!blocks.isEmpty() && b.position() >= end)
            break;
        blocks.append(b);
        if (end == start)
            break;
    }
    return blocks;
}

void setBlockFormat(const QTextBlock &block, const QTextBlockFormat &format)
{
    QTextCursor cursor(block);
    cursor.setBlockFormat(format);
}

bool isLeftAligned(const QTextBlockFormat &f)
{
    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
    return h == Qt::AlignLeft || h == Qt::AlignLeading || h == (Qt::AlignLeft | Qt::AlignAbsolute);
}

} // namespace

CRTFJustify::CRTFJustify()
{
    addMethod(QStringLiteral("Justify"), [this](qv::VariantList &args) {
        Justify(args.value(0), args.value(1), args.value(2));
        return Variant();
    });
    addMethod(QStringLiteral("SetTabs"), [this](qv::VariantList &args) {
        Variant *end = args.size() > 4 && !args[4].isEmpty() ? &args[4] : nullptr;
        SetTabs(args.value(0), args.value(1), args.value(2), args.value(3), end);
        return Variant();
    });
}

void CRTFJustify::Justify(const Variant &hwndr, const Variant &intStart, const Variant &intEnd)
{
    RichTextObject &rich = richText(hwndr);
    const qint64 start = whole(intStart, -32768, 32767, "intStart");
    const qint64 end = whole(intEnd, -32768, 32767, "intEnd");
    select(rich, start, end);
    // Each left-aligned paragraph becomes justified; centred, right-aligned
    // and justified ones keep their alignment.
    for (const QTextBlock &b : selectedBlocks(rich)) {
        QTextBlockFormat f = b.blockFormat();
        if (!isLeftAligned(f))
            continue;
        f.setAlignment(Qt::AlignJustify);
        setBlockFormat(b, f);
    }
    rich.setSelection(0, 0);
}

void CRTFJustify::SetTabs(const Variant &hwndr, const Variant &lngArrTabs, const Variant &rwidth,
                          const Variant &lngstart, Variant *lngEnd)
{
    RichTextObject &rich = richText(hwndr);
    const qint64 width = long32(rwidth, "rwidth");
    const qint64 start = long32(lngstart, "lngstart");
    const qint64 end = lngEnd ? long32(*lngEnd, "lngEnd") : 0;
    const qint64 increased = long32(Variant(end + 4), "lngEnd + 4");
    if (lngEnd)
        *lngEnd = Variant(increased);
    select(rich, start, increased);

    if (!lngArrTabs.isArray())
        throw AutomationError::standard(AutomationError::SubscriptOutOfRange,
                                        QStringLiteral("lngArrTabs has no bounds"));
    const qv::VariantList &positions = lngArrTabs.toArray();
    const qsizetype upper = positions.size() - 1;

    // The record starts as the format of the range: its tab stops and count.
    const QList<QTextBlock> blocks = selectedBlocks(rich);
    QList<qint64> tabs(kMaxTabStops, 0);
    qsizetype count = 0;
    if (!blocks.isEmpty()) {
        const QList<QTextOption::Tab> current = blocks.first().blockFormat().tabPositions();
        count = std::min<qsizetype>(current.size(), kMaxTabStops);
        for (qsizetype i = 0; i < count; ++i)
            tabs[i] = std::lround(current.at(i).position * kTwipsPerUnit);
    }
    for (qsizetype i = 0; i < upper; ++i) {
        const qint64 position = long32(positions.at(i + 1), "lngArrTabs");
        // A position before the left edge is no tab stop: passed over as
        // one beyond rwidth is.
        if (position > width || position < 0)
            continue;
        if (i >= kMaxTabStops)
            throw AutomationError::standard(
                AutomationError::SubscriptOutOfRange,
                QStringLiteral("lngArrTabs(%1): at most %2 tab stops").arg(i + 1).arg(kMaxTabStops));
        tabs[i] = position;
        count = i + 1;
    }

    QList<QTextOption::Tab> written;
    for (qsizetype i = 0; i < count; ++i)
        written.append(QTextOption::Tab(tabs.at(i) / kTwipsPerUnit, QTextOption::LeftTab));
    for (const QTextBlock &b : blocks) {
        QTextBlockFormat f = b.blockFormat();
        f.setTabPositions(written);
        setBlockFormat(b, f);
    }
    rich.setSelection(0, 0);
}
