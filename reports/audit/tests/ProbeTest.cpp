/*
 * Runs one demo report chosen by CODE, AUD and FMT (2 when unset or zero) and prints its messages,
 * file and text, asserting nothing.
 */
#include "ReportRun.h"
#include <gtest/gtest.h>
#include <cstdio>
using namespace QvInformes::audit::test;
TEST(Probe, All)
{
    ReportRun run(ReportRun::demoDatabase());
    const QString code = qEnvironmentVariable("CODE");
    const QString id = qEnvironmentVariable("AUD", "2009001");
    Outcome o = run.run({code, auditFilter(id), qEnvironmentVariableIntValue("FMT") ?: 2});
    printf("MESSAGES: %s\nFILE: %s\n%s\n", qPrintable(o.messages.join(" | ")), qPrintable(o.file), qPrintable(o.text));
}
