// The few facts about the machine and the session that the modules ask of
// the operating system: who is logged on, where temporary and module files
// live, and how a path written with '\' reads here.
#pragma once
#include <QString>

namespace qv::sys {

// Logon name of the current user. QUOVANT_USER overrides it (tests, demos).
QString userName();

// Folder for temporary files: $TEMP when set, else the platform's own.
QString tempFolder();

// Folder of the shared library or program that holds `addressInModule`.
QString moduleFolder(const void *addressInModule);

// A path as the modules write it ("C:\x\y", "\RC04R11.pdf") with the
// separators of this platform.
QString nativePath(const QString &path);

// A file named by the data (a logo, an attachment) as a path here: a
// relative name reads against `folder` (the module's own), never against
// the working folder of whoever started the program.
QString resolvedPath(const QString &path, const QString &folder);

} // namespace qv::sys
