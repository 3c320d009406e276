/*
 * Shared settings and small helpers for the rating reports. ratingRow returns a fresh ReportRow by
 * value, which the caller completes with its own query and body; the other functions read header
 * columns or set one control property through the frame.
 */
#include "planning/RatingSupport.h"
#include "system/Clock.h"

#include <QDate>

namespace QvInformes::planning {

ReportRow ratingRow(const QString &code)
{
    ReportRow row;
    row.code = code;
    row.filter = FilterStyle::Whole;
    row.footerStart = QStringLiteral("[ Impresión Emitida por : ");
    row.tag = FooterTag::Short;
    row.setsEntityVisibility = false;
    row.fullWidthLines = {QStringLiteral("Line03")};
    row.fit = [](ReportFrame &f) {
        f.setProperty(QStringLiteral("SMarcoH"), QStringLiteral("Left"), 500);
        // Leaves 500 on the left and 1000 on the right: a layout width of 11000 gives a frame 9500
        // wide, ending at 10000.
        f.setProperty(QStringLiteral("SMarcoH"), QStringLiteral("Width"), f.layoutWidth() - 500 - 1000);
    };
    return row;
}

void setText(ReportFrame &frame, const char *control, const QString &text)
{
    frame.setProperty(QLatin1String(control), QStringLiteral("Text"), text);
}

QString idAndName(const ReportFrame &frame, const char *id, const char *name)
{
    return frame.header(QLatin1String(id)).toText() + QStringLiteral(" - ") + frame.header(QLatin1String(name)).toText();
}

void todayInto(ReportFrame &frame, const char *control)
{
    setText(frame, control, ReportFrame::formatDate(qv::sys::today()));
}

void setFormat(ReportFrame &frame, const QStringList &controls, const QString &format)
{
    for (const QString &c : controls)
        frame.setProperty(c, QStringLiteral("OutputFormat"), format);
}

} // namespace QvInformes::planning
