// How an error reads when it reaches a host: with and without a source, and
// after the entry object stamps its own source on an error in hand.
#include "automation/AutomationError.h"

#include <gtest/gtest.h>

using qv::AutomationError;

TEST(AutomationError, ReadsWithItsSource)
{
    AutomationError e = AutomationError::standard(438, QStringLiteral("'PrintReport_C07R51' of CReportC07"));
    EXPECT_EQ(e.toString(),
              "Error 438: Object doesn't support this property or method: 'PrintReport_C07R51' of CReportC07");
    EXPECT_STREQ(e.what(), e.toString().toUtf8().constData());

    e.setSource(QStringLiteral("[QvInformes.Build]"));
    EXPECT_EQ(e.source(), "[QvInformes.Build]");
    EXPECT_EQ(e.toString(), "Error 438 ([QvInformes.Build]): Object doesn't support this property or method: "
                            "'PrintReport_C07R51' of CReportC07");
    EXPECT_STREQ(e.what(), e.toString().toUtf8().constData()) << "what() must follow the new source";
}
