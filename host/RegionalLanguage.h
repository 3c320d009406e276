// The language Qt speaks in its own windows: the regional settings' locale
// becomes Qt's default (calendars, month and day names) and Qt's translations
// of its own texts for that language are installed (dialog buttons, the file
// and print dialogs). Only what Qt itself writes changes; texts the modules
// give stay exactly as given.
#pragma once
#include <QStringList>

namespace qv::host {

// Installs the regional language into the running application. Returns the
// translation catalogues installed; none when the language has none or Qt's
// translations are not installed, and then Qt's texts stay English.
QStringList installRegionalLanguage();

} // namespace qv::host
