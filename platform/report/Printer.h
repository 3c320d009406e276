// The printer settings of a layout: paper by its code (1 Letter, 5 Legal,
// 8 A3, 9 A4, ...; 0 or an unknown code is A4), orientation (2 landscape,
// anything else portrait) and copies. Paper sizes read back in twips for
// the orientation set.
#pragma once
#include "automation/Object.h"

#include <QPageLayout>
#include <QPageSize>

namespace qv::report {

class Printer : public qv::Object
{
public:
    Printer();
    QString className() const override { return QStringLiteral("QvReport.Printer"); }

    int paperSize = 9;
    int orientation = 1;
    int copies = 1;

    bool landscape() const { return orientation == 2; }
    // Twips, for the orientation set.
    int paperWidth() const;
    int paperHeight() const;
    QPageSize pageSize() const { return pageSizeForCode(paperSize); }
    static QPageSize pageSizeForCode(int code);
    // Paper codes the default printer offers, in its own order ("PaperSizes"
    // by name); empty when no printer is configured.
    static QList<int> availablePaperSizes();
};

} // namespace qv::report
