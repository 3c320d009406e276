// The shared helper functions of the report classes.
#include "runtime/MFunctions.h"

#include "runtime/QvInformesLog.h"
#include "system/RegionalSettings.h"
#include "system/SystemInfo.h"
#include "ui/UiServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <atomic>

#ifdef QV_HAVE_RICHTEXT
#include "richtext/RichText.h"
#endif

namespace QvInformes {
namespace {

// Blanks only, as the old Trim: tabs and line breaks stay.
QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// `text` as a name filter that matches only itself.
QString wildcardEscaped(QString text)
{
    text.replace(QLatin1Char('['), QStringLiteral("[[]"));
    text.replace(QLatin1Char('*'), QStringLiteral("[*]"));
    text.replace(QLatin1Char('?'), QStringLiteral("[?]"));
    return text;
}

// The text a date prints as: a date on the zero day prints as its time alone.
QString dateText(const QDateTime &dt)
{
    if (dt.date() == QDate(1899, 12, 30))
        return dt.time().toString(qv::sys::RegionalSettings::current().timePattern);
    return qv::Variant(dt).toString();
}

} // namespace

QString PadText(const QString &text, int width, QString &fill)
{
    if (fill.toUpper() == QLatin1String("NULL"))
        fill = QStringLiteral(" ");
    const QString trimmed = trimBlanks(text);
    const int count = qint16(width - trimmed.size());
    QString result;
    for (int i = 0; i < count; ++i)
        result += fill;
    return result + trimmed;
}

qv::Variant ValueOrEmpty(const qv::Variant &value)
{
    if (value.isEmpty() || value.isNull())
        return QString();
    QDateTime dt;
    bool isDate = false;
    if (value.type() == qv::Variant::Type::Date) {
        dt = value.toDateTime();
        isDate = true;
    } else if (value.type() == qv::Variant::Type::String) {
        isDate = qv::Variant::parseDate(value.toString(), &dt);
    }
    if (isDate) {
        const QString head = dateText(dt).left(5);
        if (head == QLatin1String("00:00") || head == QLatin1String("12:00"))
            return QString();
    }
    return value;
}

QString GetToken(const QString &text, const QString &delimiter, int index, bool singleMeansNone)
{
    if (text.isEmpty() || index < 0)
        return QString();
    const QStringList items = delimiter.isEmpty() ? QStringList{text} : text.split(delimiter);
    if (singleMeansNone && items.size() == 1)
        return QString();
    if (index >= items.size())
        return QString();
    return trimBlanks(items.at(index));
}

QString GetWindowsUserName() { return qv::sys::userName(); }

QString BrowseForFolder(QWidget *owner, const QString &title)
{
    try {
        if (const auto folder = qv::ui::UiServices::instance().browseForFolder(owner, title))
            return *folder;
    } catch (const std::exception &e) {
        qCWarning(lcQvInformes) << "folder browser failed:" << e.what();
    }
    return QString();
}

int ShowMessage(const QString &text, int buttons, const QString &title, ModuleBuild build)
{
    FQVMsgBox box(build);
    // The module-wide reference names the box on screen; a message shown
    // from inside another box's modal loop hands it back afterwards.
    const FQVMsgBox::CurrentScope current(&box);
    box.QVButtons = buttons;
    box.Load();
    MakeLayered(&box);
    box.QVContainer->setCaption(title);
    box.LMessage->setText(text);
    return box.ShowForm();
}

void MakeLayered(QWidget *window)
{
    if (window)
        window->setWindowOpacity(0.0);
}

QString TempFileName(const QString &folder, const QString &extension)
{
    static std::atomic<int> counter{0};
    try {
        const QDateTime now = QDateTime::currentDateTime();
        const QDir dir(qv::sys::nativePath(folder));
        const QString stem =
            QStringLiteral("RG") + trimBlanks(GetWindowsUserName()) + now.toString(QStringLiteral("ddHHmmss"));
        // Reserving the name by creating the file keeps two exports, of this
        // process or another, from ever sharing one. A stem already used under
        // another extension (the .doc made from an RTF) is passed over too.
        for (int attempt = 0; attempt < 10000; ++attempt) {
            const QString base = QStringLiteral("%1_%2").arg(stem).arg(++counter, 3, 10, QLatin1Char('0'));
            if (!dir.entryList({wildcardEscaped(base) + QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty())
                continue;
            const QString name = dir.filePath(base + QLatin1Char('.') + extension);
            QFile file(name);
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return name;
            if (!QFile::exists(name))
                break; // the folder cannot be written
        }
    } catch (const std::exception &e) {
        qCWarning(lcQvInformes) << "no temporary name:" << e.what();
    }
    return QString();
}

QString RtfToText(const QString &richText)
{
#ifdef QV_HAVE_RICHTEXT
    try {
        return qv::richtext::rtfToPlainText(richText);
    } catch (const std::exception &e) {
        qCWarning(lcQvInformes) << "rich text not converted:" << e.what();
    }
#endif
    return richText;
}

} // namespace QvInformes
