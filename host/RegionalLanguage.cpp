// Qt looks its catalogues up by language ("qtbase_es.qm" serves es_AR); they
// come with Debian's qt6-translations-l10n, in Qt's translations folder.
#include "RegionalLanguage.h"

#include "system/RegionalSettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qv::host {

QStringList installRegionalLanguage()
{
    const QLocale locale = sys::RegionalSettings::current().locale;
    // Every QLocale() made from here on, a calendar's among them, is the
    // regional one. Report texts never take the default: they format through
    // the regional settings or in fixed patterns.
    QLocale::setDefault(locale);
    QStringList installed;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the texts of the widgets and of the print dialogs.
    for (const char *catalogue : {"qtbase"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator))
            installed << translator->filePath();
        else
            delete translator;
    }
    return installed;
}

} // namespace qv::host
