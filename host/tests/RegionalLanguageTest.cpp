// Qt's own windows after the host's start-up, offscreen: the folder chooser,
// the print dialog and the date picker's calendar speak the regional
// language (es_AR), while captions the system gives stay as given.
#include "RegionalLanguage.h"

#include "system/RegionalSettings.h"
#include "ui/FileDialogs.h"
#include "widgets/DatePicker.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace qv::host;

namespace {

// Every text a window shows on its buttons and labels.
QStringList shownTexts(const QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(window))
            texts << b->text().remove(QLatin1Char('&'));
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisibleTo(window))
            texts << l->text().remove(QLatin1Char('&'));
    return texts;
}

std::string joined(const QStringList &texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

class RegionalLanguageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installed = installRegionalLanguage(); }
    static QStringList installed;
};
QStringList RegionalLanguageTest::installed;

} // namespace

TEST_F(RegionalLanguageTest, QtsCataloguesAndTheRegionalLocaleAreInstalled)
{
    ASSERT_EQ(installed.size(), 1) << "Qt's Spanish translations (qt6-translations-l10n) are not installed";
    EXPECT_TRUE(installed.first().endsWith(QStringLiteral("qtbase_es.qm"))) << joined(installed);
    EXPECT_EQ(QLocale().name(), QStringLiteral("es_AR"));
    // What Qt formats itself follows; fixed patterns do not.
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("enero"));
    EXPECT_EQ(QDate(2009, 10, 31).toString(QStringLiteral("dd MMM yyyy")), QStringLiteral("31 Oct 2009"));
    EXPECT_EQ(QString::number(1234.5), QStringLiteral("1234.5"));
}

// Regional settings whose language Qt has no catalogue for leave Qt's own
// English texts and fail nothing.
TEST(RegionalLanguage, ALanguageWithoutCatalogueLeavesQtsTexts)
{
    const qv::sys::RegionalSettings kept = qv::sys::RegionalSettings::current();
    qv::sys::RegionalSettings::setCurrent(qv::sys::RegionalSettings::forLocale(QStringLiteral("en_US")));
    EXPECT_TRUE(installRegionalLanguage().isEmpty());
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    qv::sys::RegionalSettings::setCurrent(kept);
    QLocale::setDefault(kept.locale);
}

TEST_F(RegionalLanguageTest, FolderChooserIsSpanishAndKeepsTheGivenCaption)
{
    // The folder chooser the modules open, as the desktop's UI service builds it.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("informes")));
    const auto made = qv::ui::makeFolderDialog(nullptr, QStringLiteral("Open Folder"), folder.path());
    QFileDialog &dialog = *made;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QStringList texts = shownTexts(&dialog);
    for (const char *text : {"Open Folder", "Ver en:", "Directorio:", "Seleccionar", "Cancelar"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << ": " << joined(texts);
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel"))) << joined(texts);
    EXPECT_FALSE(texts.contains(QStringLiteral("Look in:"))) << joined(texts);
    // The kind of each entry listed, as the list shows it.
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_TRUE(model);
    const QModelIndex entry = model->index(QDir(folder.path()).filePath(QStringLiteral("informes")), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->data(entry).toString().isEmpty(); }, 30000));
    EXPECT_EQ(model->data(entry).toString(), QStringLiteral("Carpeta"));
}

// The file dialogs open wide enough that every column of their list shows
// its Spanish caption whole, and once the folder is listed every size, kind
// and date, without scrolling sideways (the export's save dialog used to
// cut the last caption).
TEST_F(RegionalLanguageTest, FileDialogsShowEveryColumnWhole)
{
    QTemporaryDir folder;
    for (const char *name : {"quovant-demo.sqlite", "quovant-demo.sqlite-wal", "RC04R11.pdf", "Observaciones.xlsx"}) {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qv::ui::FileRequest save;
    save.save = true;
    save.title = QStringLiteral("Show Open");
    save.start = folder.path();
    qv::ui::FileRequest open = save;
    open.save = false;
    const struct
    {
        const char *what;
        std::function<std::unique_ptr<QFileDialog>()> make;
    } cases[] = {
        {"save", [&] { return qv::ui::makeFileDialog(nullptr, save); }},
        {"open", [&] { return qv::ui::makeFileDialog(nullptr, open); }},
        {"folder", [&] { return qv::ui::makeFolderDialog(nullptr, QStringLiteral("Open Folder"), folder.path()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QFileDialog> dialog = c.make();
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_TRUE(model);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }));
        auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_TRUE(list && list->isVisible());
        const QHeaderView *header = list->header();
        // The dialog grows to the listed entries as a window does: laid out
        // again once the resize has reached it.
        const int last = header->logicalIndex(header->count() - 1);
        QTest::qWaitFor([&] { return header->sectionViewportPosition(last) + header->sectionSize(last) <= header->viewport()->width(); });
        const QFontMetrics font = list->fontMetrics();
        // What the list shows, as written for it.
        const QAbstractItemModel *shown = list->model();
        const QModelIndex root = list->rootIndex();
        QStringList captions;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString caption = model->headerData(i, Qt::Horizontal).toString();
            captions << caption;
            EXPECT_GE(header->sectionSize(i), header->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
            EXPECT_LE(header->sectionViewportPosition(i) + header->sectionSize(i), header->viewport()->width())
                << caption.toStdString() << " runs past the list's right edge";
            for (int row = 0; i > 0 && row < shown->rowCount(root); ++row) {
                const QString value = shown->index(row, i, root).data().toString();
                EXPECT_GE(header->sectionSize(i), font.horizontalAdvance(value)) << caption.toStdString() << ": " << value.toStdString();
            }
        }
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Nombre"), QStringLiteral("Tamaño"), QStringLiteral("Tipo"),
                                         QStringLiteral("Última modificación")}));
        dialog->reject();
    }
}

// The file dialogs write sizes and dates in the regional language, as the
// calendars do, whatever the environment's locale (Qt's file list takes
// the environment's: "13 Dec 2026 10:00:00" under C.UTF-8).
TEST_F(RegionalLanguageTest, FileDialogsWriteDatesAndSizesInTheRegionalLanguage)
{
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(QStringLiteral("RC04R11.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(1536, 'x'));
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(10, 0)), QFileDevice::FileModificationTime));
    file.close();
    qv::ui::FileRequest open;
    open.title = QStringLiteral("Show Open");
    open.start = folder.path();
    const std::unique_ptr<QFileDialog> dialog = qv::ui::makeFileDialog(nullptr, open);
    auto *model = dialog->findChild<QFileSystemModel *>();
    ASSERT_TRUE(model);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }));
    auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(list && list->isVisible());
    const QAbstractItemModel *shown = list->model();
    ASSERT_EQ(shown->rowCount(list->rootIndex()), 1);
    const auto cell = [&](const QString &caption) {
        for (int column = 0; column < shown->columnCount(list->rootIndex()); ++column)
            if (shown->headerData(column, Qt::Horizontal).toString() == caption)
                return shown->index(0, column, list->rootIndex()).data().toString();
        return QStringLiteral("no column %1").arg(caption);
    };
    EXPECT_EQ(cell(QStringLiteral("Última modificación")).toStdString(), "13 dic 2026 10:00");
    EXPECT_EQ(cell(QStringLiteral("Tamaño")).toStdString(), "1,50 KiB");
    dialog->reject();
}

TEST_F(RegionalLanguageTest, PrintDialogIsSpanish)
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QStringList texts = shownTexts(&dialog);
    for (const char *text : {"Imprimir", "Cancelar"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << ": " << joined(texts);
    for (const char *text : {"Print", "Cancel", "Options >>"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(text))) << text << ": " << joined(texts);
}

TEST_F(RegionalLanguageTest, DatePickersCalendarShowsSpanishMonthsAndDays)
{
    qv::widgets::DatePicker picker;
    picker.setValue(QDate(2009, 10, 31));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Opened as a person opens it: a click on the picker's arrow.
    ASSERT_TRUE(picker.dropButton());
    QTest::mouseClick(picker.dropButton(), Qt::LeftButton);
    QCalendarWidget *calendar = picker.calendar();
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->locale().name(), QStringLiteral("es_AR"));
    // The month button of the navigation bar and the day headings.
    QStringList buttons;
    for (const QToolButton *b : calendar->findChildren<QToolButton *>())
        if (b->isVisible())
            buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("octubre"))) << joined(buttons);
    EXPECT_FALSE(buttons.contains(QStringLiteral("October"))) << joined(buttons);
    const QAbstractItemModel *days = calendar->findChild<QAbstractItemView *>()->model();
    QStringList headings;
    for (int c = 0; c < days->columnCount(); ++c)
        if (const QString h = days->data(days->index(0, c)).toString(); !h.isEmpty())
            headings << h; // the week-number column has no heading
    EXPECT_EQ(headings.first(), QStringLiteral("lun")) << joined(headings);
    EXPECT_TRUE(headings.contains(QStringLiteral("dom"))) << joined(headings);
    QTest::keyClick(calendar->findChild<QAbstractItemView *>(), Qt::Key_Escape);
}
