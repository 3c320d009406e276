// The private LibreOffice profile of a headless conversion (the .doc export,
// the tests' prints), each conversion with a profile of its own so that
// conversions side by side never share one.
//
// LibreOffice runs its graphics self-test at every start whose profile has
// not recorded a version as new as its own, and a headless conversion never
// records one: some 7 seconds of CPU at each start, most of what converting a
// report costs it. The profile is given that record before its first start.
#pragma once
#include <QString>

namespace qv::sys {

// Makes `folder` such a profile (one already there is left as it is) and
// returns the soffice argument that starts LibreOffice with it
// ("-env:UserInstallation=file:///…"). Where the folder cannot be written,
// LibreOffice makes the profile itself, only more slowly.
QString wordProcessorProfile(const QString &folder);

} // namespace qv::sys
