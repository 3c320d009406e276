// The dialog template: fade, drag, close buttons, modal run, data access and
// the combo Tag rule.
#include "runtime/FDialog.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "runtime/DialogDataAccess.h"
#include "runtime/MFunciones.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "ui/UiServices.h"
#include "widgets/DatePicker.h"
#include "runtime/MFunctions.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace QvSeguimiento {
namespace {
// &H0098432E, the forms' dark blue, as (red, green, blue).
const QColor kFormBlue(0x2E, 0x43, 0x98);
} // namespace

// Sizes come in twips and px turns them into pixels. The container starts 60 twips from the left
// and is 50 lower in height than the dialog: 6000 by 4000 gives 5940 by 3950. The fade timer is
// only prepared here; Form_Load starts it.
FDialog::FDialog(const QString &formName, int fadeStep, int widthTwips, int heightTwips, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_fadeStep(fadeStep)
{
    setObjectName(formName);
    setModal(true);
    resize(px(widthTwips), px(heightTwips));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);
    setFont(verdana);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormBlue);
    setPalette(pal);
    setAutoFillBackground(true);

    QVContainer = new QvInformes::QVFrameContainer(this);
    QVContainer->setGeometry(px(60), 0, px(widthTwips - 60), px(heightTwips - 50));
    QVContainer->setBorderColor(kFormBlue);

    cmdQuit = makeButton("cmdQuit", QStringLiteral("X"), QVContainer);
    connect(cmdQuit, &QPushButton::clicked, this, &FDialog::cancelDialog);

    tmrFade = new QTimer(this);
    tmrFade->setObjectName(QStringLiteral("tmrFade"));
    connect(tmrFade, &QTimer::timeout, this, &FDialog::fadeTick);
}

// The pointer is moved, not copied: ReturnDialogDataAccess keeps an access only when it is the
// sole holder, and a copy left in the member would make the count two.
FDialog::~FDialog() { ReturnDialogDataAccess(std::move(m_procedure)); }

QPushButton *FDialog::makeButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one.
    button->setAutoDefault(false);
    return button;
}

// Repeats the constructor's insets for the current size and sets both buttons from the right edge.
// With a dialog 10000 twips wide and buttons of 300, the frame is 9940, the quit button stands at
// 9590 and the maximise button at 9280, which leaves 10 between them.
QSize FDialog::LayoutFrame(QPushButton *maximise)
{
    const int frameW = twips(width()) - 60, frameH = twips(height()) - 50;
    QVContainer->setGeometry(px(60), 0, px(frameW), px(frameH));
    const int quitW = twips(cmdQuit->width()), maxW = twips(maximise->width());
    cmdQuit->move(px(frameW - quitW - 50), cmdQuit->y());
    maximise->move(px(frameW - quitW - maxW - 60), maximise->y());
    return {frameW, frameH};
}

void FDialog::ToggleMaximised()
{
    if (windowState() & Qt::WindowMaximized)
        showNormal();
    else
        showMaximized();
}

// Without a data access no combo is filled, not even those whose Tag is a fixed list; the dialog
// still fades in and is centred.
void FDialog::Form_Load()
{
    m_fadeLevel = 10;
    tmrFade->setInterval(100);
    tmrFade->start();
    if (CreateDataAccess())
        FillCombosFromTags();
    // Centred on the screen, as the forms start.
    if (const QScreen *where = screen())
        move(where->geometry().center() - rect().center());
}

void FDialog::fadeTick()
{
    // A tick that comes once the dialog is opaque (one already queued when
    // the fade ended) neither fades nor beeps again.
    if (m_fadeLevel >= 255)
        return;
    // The level starts at 10 and grows by the step every 100 ms. A step of 50 gives 60, 110, 160,
    // 210 and then 260, so the fifth tick makes the dialog opaque. The step must be positive for
    // the fade to end.
    m_fadeLevel += m_fadeStep;
    if (m_fadeLevel < 255) {
        setWindowOpacity(m_fadeLevel / 255.0);
        return;
    }
    tmrFade->stop();
    setWindowOpacity(1.0);
    if (!m_fadeBeep)
        return;
    ++m_beeps;
    QApplication::beep();
}

bool FDialog::CreateDataAccess()
{
    try {
        m_procedure = LeaseDialogDataAccess();
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << objectName() << "data access:" << e.what();
        m_procedure.reset();
    }
    return m_procedure != nullptr;
}

bool FDialog::FillCombosFromTags() { return QvSeguimiento::FillCombosFromTags(this, m_procedure, &m_lastCombo); }

// A refused check returns before anything changes: the dialog stays open and m_result keeps its
// value, which runModal uses to tell that no button has closed it.
void FDialog::acceptDialog()
{
    if (!acceptable())
        return;
    m_result = ResultAccepted;
    readOutputs();
    tmrFade->stop();
    done(QDialog::Accepted);
}

bool FDialog::acceptable() { return TypedDatesValid(this); }

void FDialog::cancelDialog()
{
    m_result = ResultCancelled;
    clearOutputs();
    tmrFade->stop();
    done(QDialog::Rejected);
}

// Answers m_result and not the dialog code of QDialog. The buttons set it through acceptDialog or
// cancelDialog, and a value still at ResultNone when the run ends is settled here.
int FDialog::runModal(const QString &text)
{
    qv::ui::Shown what;
    what.kind = QStringLiteral("dialog");
    what.title = QVContainer->caption();
    what.text = text;
    what.buttons = QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")};
    qv::ui::UiServices &ui = qv::ui::UiServices::instance();
    const QString role = ui.runModal(this, what, [] { return QString(); });
    if (ui.isUnattended()) {
        // Nobody waits for the fade: the scripted button is pressed at once,
        // unless the dialog's own buttons were pressed already (a test that
        // works the dialog as a person would). A refused OK cancels, since
        // nobody is there to correct it.
        tmrFade->stop();
        if (m_result == ResultNone && role.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
            acceptDialog();
        if (m_result == ResultNone)
            cancelDialog();
    } else if (m_result == ResultNone) {
        // Closed some other way than by its buttons: as Cancel.
        m_result = ResultCancelled;
        clearOutputs();
    }
    QCoreApplication::processEvents();
    return m_result;
}

void FDialog::keyPressEvent(QKeyEvent *event)
{
    // No cancel key: only the dialog's buttons close it.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Escape, so the event must not reach it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !QVContainer->isVisible())
        return;
    m_dragging = true;
    // The distance from the window's corner to the pointer, kept for the whole drag. A window at
    // (100, 50) pressed at (130, 70) gives (30, 20), and moving the pointer to (200, 100) puts the
    // window at (170, 80).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void FDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void FDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        QCoreApplication::processEvents();
    }
}

QString InvalidDateText(const QString &typed)
{
    return QStringLiteral("Atención, [ ") + typed + QStringLiteral(" ] no es una Fecha Válida (dd/mm/aaaa)");
}

// Stops at the first picker with invalid text, so the user gets one message at a time, with the
// focus on that field and its text selected for retyping.
bool TypedDatesValid(QWidget *form)
{
    for (qv::widgets::DatePicker *picker : form->findChildren<qv::widgets::DatePicker *>()) {
        if (!picker->hasInvalidText())
            continue;
        QvInformes::ShowMessage(InvalidDateText(picker->text()), 64, QStringLiteral("Quovant"),
                                QvInformes::ModuleBuild::Seguimiento);
        picker->setFocus();
        picker->selectAll();
        return false;
    }
    return true;
}

// A Tag with a "|" is a fixed list; any other Tag is run as a query. The first failure is logged
// and ends the loop, leaving later combos unfilled. An answer that is no record set is not a
// failure: its combo is just emptied. The last query's rows, or null, go to `last` when it is
// given.
bool FillCombosFromTags(QWidget *form, const qv::ObjectPtr &procedure, qv::data::RecordsetPtr *last)
{
    const QList<QComboBox *> combos = form->findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        try {
            const QString tag = combo->property("Tag").toString();
            if (tag.contains(QLatin1Char('|'))) {
                LoadArray(combo, tag);
                continue;
            }
            if (!procedure)
                throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet, QStringLiteral("data access"));
            qv::VariantList args{Settings().mApplicationName, tag, qv::Variant::null(), true, 0, 1, 0};
            const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
            auto rows = result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
            if (last)
                *last = rows;
            QCoreApplication::processEvents();
            LoadRecordSet(combo, rows);
            QCoreApplication::processEvents();
        } catch (const std::exception &e) {
            qCWarning(lcQvSeguimiento) << form->objectName() << combo->objectName() << e.what();
            return false;
        }
    }
    return true;
}

void LoadArray(QComboBox *combo, const QString &items)
{
    // Empty parts are dropped but a part of spaces is not: "A | B||C" gives A, B and C, while "A|
    // |B" has a blank entry in the middle.
    combo->clear();
    for (const QString &item : items.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        combo->addItem(item.trimmed());
}

void LoadRecordSet(QComboBox *combo, const qv::data::RecordsetPtr &rows)
{
    combo->clear();
    if (!rows || rows->recordCount() == 0)
        return;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
        QStringList parts;
        // All fields of a row become one text: 12 and Norte give "12 - Norte". ComboValue reads
        // the number back from the front, so a query meant for it must put the number in its first
        // field.
        for (int f = 0; f < rows->fieldCount(); ++f)
            parts << rows->value(f).toString().trimmed();
        combo->addItem(parts.join(QStringLiteral(" - ")));
    }
    // The walk ends past the last row; the cursor goes back so that the next user of the same
    // record set starts at the first.
    rows->moveFirst();
}

// The blank entry goes in after loading, because LoadRecordSet clears the combo first. It is there
// even without rows, and ComboValue gives 0 for it.
void LoadRecordSetWithBlank(QComboBox *combo, const qv::data::RecordsetPtr &rows)
{
    LoadRecordSet(combo, rows);
    combo->insertItem(0, QString());
    combo->setCurrentIndex(0);
}

qint32 ComboValue(const QComboBox *combo)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return 0;
    return WholeNumber(GetToken(text, QStringLiteral("-"), 0));
}

} // namespace QvSeguimiento
