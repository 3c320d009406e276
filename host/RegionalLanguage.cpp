// Qt looks its catalogues up by language ("qtbase_es.qm" serves es_AR); they
// come with Debian's qt6-translations-l10n, in Qt's translations folder.
#include "RegionalLanguage.h"

#include "system/RegionalSettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qv::host {
namespace {

// Qt 6 moved the file kinds a file dialog lists ("Folder", "Drive", "%1
// File") from QFileDialog to QAbstractFileIconProvider; catalogues made for
// Qt 5's texts (Debian 12's among them) still carry them under the old name.
class MovedTexts : public QTranslator
{
public:
    MovedTexts(const QTranslator *catalogue, QObject *parent) : QTranslator(parent), m_catalogue(catalogue) {}
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return m_catalogue->translate("QFileDialog", source, disambiguation, n);
    }

private:
    const QTranslator *m_catalogue;
};

} // namespace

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
    auto *qtbase = new QTranslator(QCoreApplication::instance());
    if (!qtbase->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        || !QCoreApplication::installTranslator(qtbase)) {
        delete qtbase;
        return installed;
    }
    installed << qtbase->filePath();
    QCoreApplication::installTranslator(new MovedTexts(qtbase, QCoreApplication::instance()));
    return installed;
}

} // namespace qv::host
