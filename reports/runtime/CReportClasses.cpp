// The report category classes: their member lists, their registration by
// class name, and the two members that do nothing.
#include "runtime/CReportC00.h"
#include "runtime/CReportC01.h"
#include "runtime/CReportC02.h"
#include "runtime/CReportC04.h"
#include "runtime/CReportC05.h"
#include "runtime/CReportC06.h"
#include "runtime/CReportC07.h"
#include "runtime/CReportC08.h"
#include "runtime/CReportC09.h"
#include "automation/ClassRegistry.h"
#include "runtime/ReportMembers.h"

namespace QvInformes {

// Ties each report category class to the report members it can offer. Each constructor passes its
// class name and reportMemberNames() to CReportCategory, which looks every name up with
// FindReportMember and adds a method only for those found; a name nothing has registered is passed
// over silently. Being static, the list can be read in the initializer, before the base exists.
// The registered class names must equal "QvInformes.CReport" plus the first three characters of a
// report code, since the dispatch rows are built that way.
QStringList CReportC00::reportMemberNames() { return {QStringLiteral("PrintReport_C00R01")}; }
CReportC00::CReportC00() : CReportCategory(QStringLiteral("QvInformes.CReportC00"), reportMemberNames()) {}

QStringList CReportC01::reportMemberNames() { return {QStringLiteral("PrintReport_C01R06"), QStringLiteral("PrintReport_C01R08")}; }
CReportC01::CReportC01() : CReportCategory(QStringLiteral("QvInformes.CReportC01"), reportMemberNames()) {}

// No dispatch row leads here, yet an object created by class name still offers the method, because
// the lookup finds the function registered further down.
QStringList CReportC02::reportMemberNames() { return {QStringLiteral("PrintReport_C02R01")}; }
CReportC02::CReportC02() : CReportCategory(QStringLiteral("QvInformes.CReportC02"), reportMemberNames()) {}

// Thirty names serve the thirty-one C04 codes of the dispatch table: C04R40 has no name of its
// own, as its row points to PrintReport_C04R39. A new C04 report needs its name here as well as a
// dispatch row; with the row alone, the call by name finds no method.
QStringList CReportC04::reportMemberNames() { return {QStringLiteral("PrintReport_C04R01"), QStringLiteral("PrintReport_C04R02"), QStringLiteral("PrintReport_C04R03"), QStringLiteral("PrintReport_C04R11"), QStringLiteral("PrintReport_C04R12"), QStringLiteral("PrintReport_C04R13"), QStringLiteral("PrintReport_C04R14"), QStringLiteral("PrintReport_C04R15"), QStringLiteral("PrintReport_C04R16"), QStringLiteral("PrintReport_C04R17"), QStringLiteral("PrintReport_C04R18"), QStringLiteral("PrintReport_C04R19"), QStringLiteral("PrintReport_C04R20"), QStringLiteral("PrintReport_C04R21"), QStringLiteral("PrintReport_C04R22"), QStringLiteral("PrintReport_C04R23"), QStringLiteral("PrintReport_C04R24"), QStringLiteral("PrintReport_C04R31"), QStringLiteral("PrintReport_C04R32"), QStringLiteral("PrintReport_C04R33"), QStringLiteral("PrintReport_C04R34"), QStringLiteral("PrintReport_C04R35"), QStringLiteral("PrintReport_C04R36"), QStringLiteral("PrintReport_C04R37"), QStringLiteral("PrintReport_C04R38"), QStringLiteral("PrintReport_C04R39"), QStringLiteral("PrintReport_C04R51"), QStringLiteral("PrintReport_C04R52"), QStringLiteral("PrintReport_C04R53"), QStringLiteral("PrintReport_C04R55")}; }
// mSubReport and mWorkingValues are constructed after the base has added the methods. That order
// is harmless because the base's lambdas only keep the object pointer and use it when a method is
// called.
CReportC04::CReportC04() : CReportCategory(QStringLiteral("QvInformes.CReportC04"), reportMemberNames()) {}

QStringList CReportC05::reportMemberNames() { return {QStringLiteral("PrintReport_C05R03"), QStringLiteral("PrintReport_C05R04"), QStringLiteral("PrintReport_C05R05"), QStringLiteral("PrintReport_C05R07"), QStringLiteral("PrintReport_C05R08"), QStringLiteral("PrintReport_C05R09")}; }
CReportC05::CReportC05() : CReportCategory(QStringLiteral("QvInformes.CReportC05"), reportMemberNames()) {}

// Twelve names against thirteen C06 dispatch rows; the extra row is C06R02.
QStringList CReportC06::reportMemberNames() { return {QStringLiteral("PrintReport_C06R01"), QStringLiteral("PrintReport_C06R28"), QStringLiteral("PrintReport_C06R29"), QStringLiteral("PrintReport_C06R30"), QStringLiteral("PrintReport_C06R31"), QStringLiteral("PrintReport_C06R32"), QStringLiteral("PrintReport_C06R61"), QStringLiteral("PrintReport_C06R62"), QStringLiteral("PrintReport_C06R63"), QStringLiteral("PrintReport_C06R64"), QStringLiteral("PrintReport_C06R65"), QStringLiteral("PrintReport_C06R66")}; }
CReportC06::CReportC06() : CReportCategory(QStringLiteral("QvInformes.CReportC06"), reportMemberNames()) {}

// With an empty list the base's loop adds nothing, but the object still has the request properties
// and the shared output methods such as ExecuteReport and GetPapers.
QStringList CReportC07::reportMemberNames() { return {}; }
CReportC07::CReportC07() : CReportCategory(QStringLiteral("QvInformes.CReportC07"), reportMemberNames()) {}

QStringList CReportC08::reportMemberNames() { return {QStringLiteral("PrintReport_C08R05")}; }
CReportC08::CReportC08() : CReportCategory(QStringLiteral("QvInformes.CReportC08"), reportMemberNames()) {}

QStringList CReportC09::reportMemberNames() { return {QStringLiteral("PrintReport_C09R01"), QStringLiteral("PrintReport_C09R02"), QStringLiteral("PrintReport_C09R04")}; }
CReportC09::CReportC09() : CReportCategory(QStringLiteral("QvInformes.CReportC09"), reportMemberNames()) {}

namespace {
// Categories 00 and 02 are never dispatched; their members query nothing.
bool PrintReport_C00R01(CReportCategory &) { return true; }
// Neither function sets mReport, so on a new object ExecuteReport still returns false after the
// true given here.
bool PrintReport_C02R01(CReportCategory &) { return true; }
} // namespace

// The text must match the entry in reportMemberNames() exactly, because the two meet only through
// the lookup by name. A difference compiles and merely leaves the method off the object.
QV_REPORT_MEMBER("PrintReport_C00R01", PrintReport_C00R01)
QV_REPORT_MEMBER("PrintReport_C02R01", PrintReport_C02R01)

QV_REGISTER_CLASS("QvInformes.CReportC00", CReportC00)
QV_REGISTER_CLASS("QvInformes.CReportC01", CReportC01)
QV_REGISTER_CLASS("QvInformes.CReportC02", CReportC02)
QV_REGISTER_CLASS("QvInformes.CReportC04", CReportC04)
QV_REGISTER_CLASS("QvInformes.CReportC05", CReportC05)
QV_REGISTER_CLASS("QvInformes.CReportC06", CReportC06)
QV_REGISTER_CLASS("QvInformes.CReportC07", CReportC07)
QV_REGISTER_CLASS("QvInformes.CReportC08", CReportC08)
QV_REGISTER_CLASS("QvInformes.CReportC09", CReportC09)

} // namespace QvInformes
