// MFunctions: the helper functions the report classes share: left padding,
// blanking of empty values, items of a delimited text, the user name, the
// folder browser, the message routine, temporary export names and the
// conversion of rich text to plain text.
#pragma once
#include "automation/Variant.h"
#include "runtime/FQVMsgBox.h"

#include <QString>

class QWidget;

namespace QvInformes {

// Title of every message of the reports module.
inline constexpr const char *kModuleTitle = "Quovant - Módulo de Informes y Reportes";

// `fill` repeated (width - length of the trimmed text) times in front of the
// trimmed text. A fill of "NULL" in any case becomes " ", also in the caller's variable.
QString PadText(const QString &text, int width, QString &fill);

// "" for Empty, Null, and a date or date text that prints as a bare time
// ("00:00", "12:00"); any other value unchanged.
qv::Variant ValueOrEmpty(const qv::Variant &value);

// Item `index` (from 0) of `text` split at every `delimiter`, trimmed; ""
// when there is no such item, or when `singleMeansNone` and the delimiter does not occur.
QString GetToken(const QString &text, const QString &delimiter, int index, bool singleMeansNone);

// Logon name of the user that runs the process.
QString GetWindowsUserName();

// The folder the user chose, or "" when he cancelled.
QString BrowseForFolder(QWidget *owner, const QString &title);

// Shows `text` in a new message box with the button set `buttons` and
// returns the code of the button pressed (FQVMsgBox codes).
int ShowMessage(const QString &text, int buttons, const QString &title,
                ModuleBuild build = ModuleBuild::Informes);

// Keeps a window invisible until a fade gives it its first opacity.
void MakeLayered(QWidget *window);

// A name for a temporary export in `folder`: "RG", the user name, day,
// hour, minute and second (two digits each), a counter, "." and `extension`.
// The name is new: no existing file is ever replaced.
QString TempFileName(const QString &folder, const QString &extension);

// The plain text of a rich text; text that is no rich text comes back unchanged.
QString RtfToText(const QString &richText);

} // namespace QvInformes
