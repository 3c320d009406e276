// The register's detail dialogs and the extension dialog: their controls in
// twips, their lists and the exchange of their public values.
#include "register/RegisterDialogs.h"

#include "controls/QVSlider.h"
#include "register/RegisterWriters.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TextBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace QvSeguimiento {

namespace {
constexpr int kWidth = 10665, kHeight = 5760;
constexpr int kFade = 10;
const QColor kLabelColour(0x21, 0x5D, 0xC6);

// Draws a straight line as a filled widget without a frame. A thickness such as 5100 to 5102 twips
// is less than a pixel, so both sides are kept at 2 pixels or more; otherwise the line could
// vanish.
QFrame *Line(QWidget *parent, const char *name, const QColor &colour, int x1, int y1, int x2, int y2)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::NoFrame);
    // Without this the window colour set below would not be painted, and with no frame shape
    // nothing would be seen.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    line->setGeometry(FDialog::px(x1), FDialog::px(y1), std::max(2, FDialog::px(x2 - x1)),
                      std::max(2, FDialog::px(y2 - y1)));
    return line;
}

QString DayText(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

// Builds what the detail dialogs share: caption, buttons and three lines. Each derived constructor
// then adds its own controls and calls Load. line3Top places the line under the header fields:
// 1440 where they take two rows, as for risks, and 1020 where they take one.
FDetailDialog::FDetailDialog(const QString &formName, const QString &title, int line3Top, QWidget *parent)
    : FDialog(formName, kFade, kWidth, kHeight, parent)
{
    QVContainer->setCaption(title);
    cmdQuit->setGeometry(px(10260 - 60), px(60), px(300), px(270));
    cmdOK = makeButton("cmdOK", QStringLiteral("&Ok"), QVContainer);
    cmdOK->setGeometry(px(9480 - 60), px(5220), px(915), px(330));
    cmdCancel = makeButton("cmdCancel", QStringLiteral("&Cancel"), QVContainer);
    cmdCancel->setGeometry(px(8520 - 60), px(5220), px(915), px(330));
    connect(cmdOK, &QPushButton::clicked, this, &FDetailDialog::acceptDialog);
    connect(cmdCancel, &QPushButton::clicked, this, &FDetailDialog::cancelDialog);
    Line(QVContainer, "Line1", QColor(0x2E, 0x43, 0x98), 720, 5100, 10500, 5102);
    Line(QVContainer, "Line2", QColor(0xA0, 0xB4, 0xD6), 960, 480, 962, 5340);
    Line(QVContainer, "Line3", QColor(0xCD, 0xD3, 0xBC), 720, line3Top, 10500, line3Top + 2);
}

// A width above 0 fixes the label's box; otherwise it is fitted once to the caption. A label whose
// text changes later needs a width, since it is not fitted again: the two extension labels pass
// 2790 and 5130.
QLabel *FDetailDialog::addLabel(const char *name, const QString &caption, int left, int top, int width)
{
    auto *label = new QLabel(caption, QVContainer);
    label->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kLabelColour);
    label->setPalette(p);
    label->move(px(left), px(top));
    if (width > 0)
        label->resize(px(width), px(240));
    else
        label->adjustSize();
    return label;
}

qv::widgets::ComboBox *FDetailDialog::addCombo(const char *name, const QString &query, int left, int top, int width)
{
    auto *combo = new qv::widgets::ComboBox(QVContainer);
    combo->setObjectName(QString::fromLatin1(name));
    // The query is only stored with the combo here, not run. The list is filled later, so a combo
    // has to exist before Load is called.
    combo->setProperty("Tag", query);
    // The user chooses one of the items; nothing typed.
    combo->setChooseOnly(true);
    combo->setGeometry(px(left), px(top), px(width), px(315));
    return combo;
}

qv::widgets::DatePicker *FDetailDialog::addDate(const char *name, int left, int top)
{
    auto *date = new qv::widgets::DatePicker(QVContainer);
    date->setObjectName(QString::fromLatin1(name));
    date->setGeometry(px(left), px(top), px(1455), px(315));
    return date;
}

QVEditorCtl *FDetailDialog::addEditor(const char *name, int top, int height)
{
    // Load switches on the editor kept here, so a dialog can have one: a second call would replace
    // the pointer and leave the first editor disabled.
    m_editor = new QVEditorCtl(QVContainer);
    m_editor->setObjectName(QString::fromLatin1(name));
    m_editor->setGeometry(px(1140), px(top), px(9075), px(height));
    m_editor->setEnabled(false);
    return m_editor;
}

// Has to be the derived constructor's call once its combos and editor are made. The base
// constructor cannot do it, because those controls do not exist yet at that point.
void FDetailDialog::Load()
{
    Form_Load();
    // The editor is switched on only when the lists were filled.
    if (dataAccess() && m_editor)
        m_editor->setEnabled(true);
}

// ---- risks

FObservacionesRiesgosABM::FObservacionesRiesgosABM(QWidget *parent)
    : FDetailDialog(QStringLiteral("FObservacionesRiesgosABM"), QStringLiteral("Riesgos"), 1440, parent)
{
    addLabel("lblTipoRiesgoId", QStringLiteral("Tipo de Riesgo"), 1200, 600);
    cboTipoRiesgoId = addCombo("cboTipoRiesgoId",
                               QStringLiteral("Select TipoRiesgoId , TipoRiesgo From TipoRiesgos Where IsEnabled = 1"),
                               2880, 540, 7305);
    addLabel("lblRiesgoId", QStringLiteral("Riesgo"), 1200, 1020);
    cboRiesgoId = addCombo("cboRiesgoId", QStringLiteral("Select RiesgoId , Riesgo From Riesgos Where IsEnabled = 1"),
                           2880, 960, 3705);
    rtfComentario = addEditor("rtfComentario", 1620, 3315);
    Load();
}

// The caller sets the public members first; this copies them into the controls and runs the
// dialog. Values set after the call starts do not reach the screen.
int FObservacionesRiesgosABM::ShowForm()
{
    cboTipoRiesgoId->Find(QString::number(mTipoRiesgoId));
    cboRiesgoId->Find(QString::number(mRiesgoId));
    rtfComentario->setTextRTF(mComentarioRTF);
    return runModal();
}

// The base check comes first, so store never runs for input that it refuses. Without a store
// function the dialog closes on OK like the other detail dialogs; with one, closing depends on the
// write.
bool FObservacionesRiesgosABM::acceptable()
{
    if (!FDetailDialog::acceptable())
        return false;
    if (!store)
        return true;
    // store gets the dialog itself and reads its public members. Without this copy it would write
    // the values the dialog was opened with instead of those on screen.
    readOutputs();
    if (store(*this))
        return true;
    // The dialog stays open, and the focus goes to the type, the field that the duplicate check
    // refuses.
    cboTipoRiesgoId->setFocus();
    return false;
}

void FObservacionesRiesgosABM::readOutputs()
{
    mTipoRiesgoId = ComboValue(cboTipoRiesgoId);
    mRiesgoId = ComboValue(cboRiesgoId);
    mComentario = rtfComentario->text();
    mComentarioRTF = rtfComentario->textRTF();
}

// ---- recommendations

FObservacionesRecomendacionesABM::FObservacionesRecomendacionesABM(QWidget *parent)
    : FDetailDialog(QStringLiteral("FObservacionesRecomendacionesABM"), QStringLiteral("Recomendaciones"), 1020, parent)
{
    addLabel("lblGerenciaId", QStringLiteral("Gerencia"), 1200, 600);
    cboGerenciaId = addCombo("cboGerenciaId",
                             QStringLiteral("Select GerenciaId , Gerencia From Gerencias Where IsEnabled = 1"), 2820,
                             540, 7365);
    rtfRecomendacion = addEditor("rtfRecomendacion", 1200, 3735);
    Load();
}

// The editor is filled from the formatted text alone, so a caller that sets only mRecomendacion
// would see an empty editor.
int FObservacionesRecomendacionesABM::ShowForm()
{
    cboGerenciaId->Find(QString::number(mGerenciaId));
    rtfRecomendacion->setTextRTF(mRecomendacionRTF);
    return runModal();
}

// Takes both forms of the text: the plain one goes to the database, the formatted one to the grid
// for the next edit.
void FObservacionesRecomendacionesABM::readOutputs()
{
    mGerenciaId = ComboValue(cboGerenciaId);
    mRecomendacion = rtfRecomendacion->text();
    mRecomendacionRTF = rtfRecomendacion->textRTF();
}

// Leaves -1 as the department id instead of the last choice, so the members do not look like a
// usable answer.
void FObservacionesRecomendacionesABM::clearOutputs()
{
    FDetailDialog::clearOutputs();
    mGerenciaId = -1;
    mRecomendacion.clear();
    mRecomendacionRTF.clear();
}

// ---- requests

FObservacionesPedidosABM::FObservacionesPedidosABM(QWidget *parent)
    : FDetailDialog(QStringLiteral("FObservacionesPedidosABM"), QStringLiteral("Pedidos"), 1020, parent)
{
    addLabel("lblAuditadoId", QStringLiteral("Auditado"), 1200, 600);
    cboAuditadoId = addCombo(
        "cboAuditadoId",
        QStringLiteral("Select EmpleadoId , Empleado From Empleados Where IsEnabled = 1 And IsAuditor = 0"), 2820, 540,
        4785);
    addLabel("lblFechaPedido", QStringLiteral("Fecha"), 7860, 600);
    dtpFechaPedido = addDate("dtpFechaPedido", 8700, 540);
    rtfPedido = addEditor("rtfPedido", 1200, 3735);
    Load();
}

int FObservacionesPedidosABM::ShowForm()
{
    cboAuditadoId->Find(mAuditadoId);
    rtfPedido->setTextRTF(mPedidoRTF);
    // An invalid date, which CellDate gives for an empty or unreadable cell, is not handed on; the
    // picker then keeps the date it has.
    if (mFechaPedido.isValid())
        dtpFechaPedido->setValue(mFechaPedido);
    return runModal();
}

// The employee id is text here, unlike the numeric ids of the other dialogs. Opened with 15 and
// nothing chosen, it stays 15; opened with blanks only, it becomes 0.
void FObservacionesPedidosABM::readOutputs()
{
    // No employee chosen keeps the one given; none given is "0".
    if (!cboAuditadoId->currentText().isEmpty())
        mAuditadoId = qv::widgets::ComboBox::itemId(cboAuditadoId->currentText());
    if (mAuditadoId.trimmed().isEmpty())
        mAuditadoId = QStringLiteral("0");
    mPedido = rtfPedido->text();
    mPedidoRTF = rtfPedido->textRTF();
    mFechaPedido = dtpFechaPedido->value();
}

// Empties the texts but leaves mAuditadoId and mFechaPedido as they are.
void FObservacionesPedidosABM::clearOutputs()
{
    FDetailDialog::clearOutputs();
    mPedido.clear();
    mPedidoRTF.clear();
}

// ---- answers

FObservacionesRespuestasABM::FObservacionesRespuestasABM(QWidget *parent)
    : FDetailDialog(QStringLiteral("FObservacionesRespuestasABM"), QStringLiteral("Respuestas"), 1020, parent)
{
    addLabel("lblFechaRespuesta", QStringLiteral("Fecha de Respuesta"), 1200, 600);
    dtpFechaRespuesta = addDate("dtpFechaRespuesta", 3540, 540);
    rtfRespuesta = addEditor("rtfRespuesta", 1200, 3735);
    Load();
}

// The date is set only when valid, as for requests. EditRespuesta offers today for an unanswered
// request, so the picker gets a date from it in either case.
int FObservacionesRespuestasABM::ShowForm()
{
    if (mFechaRespuesta.isValid())
        dtpFechaRespuesta->setValue(mFechaRespuesta);
    rtfRespuesta->setTextRTF(mRespuestaRTF);
    return runModal();
}

void FObservacionesRespuestasABM::readOutputs()
{
    mFechaRespuesta = dtpFechaRespuesta->value();
    mRespuesta = rtfRespuesta->text();
    mRespuestaRTF = rtfRespuesta->textRTF();
}

// ---- extension

FObservacionesProrrogaABM::FObservacionesProrrogaABM(QWidget *parent)
    : FDetailDialog(QStringLiteral("FObservacionesProrrogaABM"), QStringLiteral("Prorroga de Fecha de Regularización"),
                    1440, parent)
{
    // The captions are placeholders until ShowForm and the slider's handler write the real days
    // and dates.
    lblDiasProrroga = addLabel("lblDiasProrroga", QStringLiteral("Prorroga [0] Dias"), 1200, 540, 2790);
    lblDiasCalculo =
        addLabel("lblDiasCalculo", QStringLiteral("Desde el [dd/mm/yyyy] al [dd/mm/yyyy]"), 4980, 540, 5130);
    lblDiasCalculo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDiasProrroga = new qv::widgets::TextBox(QVContainer);
    txtDiasProrroga->setObjectName(QStringLiteral("txtDiasProrroga"));
    txtDiasProrroga->setGeometry(px(1140), px(900), px(600), px(330));
    txtDiasProrroga->setAlignment(Qt::AlignCenter);
    QVSDiasProrroga = new QVSlider(QVContainer);
    QVSDiasProrroga->setObjectName(QStringLiteral("QVSDiasProrroga"));
    QVSDiasProrroga->setGeometry(px(1800), px(900), px(8355), px(375));
    QVSDiasProrroga->setBackColor(14646139);
    // This maximum and the value below hold only until ShowForm, which sets the limit from the
    // settings and starts from 0. Both are set before the connections, so they do not reach the
    // handler.
    QVSDiasProrroga->setMax(720);
    QVSDiasProrroga->setValue(1);
    rtfComentario = addEditor("rtfComentario", 1620, 3315);
    connect(QVSDiasProrroga, &QVSlider::ValueChange, this, &FObservacionesProrrogaABM::QVSDiasProrroga_ValueChange);
    // textEdited is sent only for what the user types, not for setText. The slider's handler can
    // therefore write into the box without starting this one again.
    connect(txtDiasProrroga, &QLineEdit::textEdited, this, &FObservacionesProrrogaABM::txtDiasProrroga_Change);
    Load();
    if (dataAccess())
        QVSDiasProrroga->setValue(0);
}

// Each showing starts from 0 days and an empty comment, so nothing is kept from an earlier one.
// mCorreccionEstimada has to be set before the call, since the range shown is counted from it. If
// the setup throws, the dialog is not opened and ResultNone is returned.
int FObservacionesProrrogaABM::ShowForm()
{
    try {
        QVSDiasProrroga->setMin(0);
        QVSDiasProrroga->setMax(Settings().mProrrogaMax);
        QVSDiasProrroga->setValue(0);
        QVSDiasProrroga->setBackColor(0xFFFFFF);
        QVSDiasProrroga->setForeColor(0xC00000);
        QVSDiasProrroga->setTabSelectColor(38631);
        QVSDiasProrroga->setValue(0);
        rtfComentario->setTextRTF(QString());
        // With 0 days the range starts and ends on the same date, so one text serves for both.
        const QString d = DayText(mCorreccionEstimada);
        lblDiasCalculo->setText(QStringLiteral("Desde el [") + d + QStringLiteral("] al [") + d + QStringLiteral("]"));
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FObservacionesProrrogaABM" << e.what();
        return ResultNone;
    }
    return runModal();
}

// Brings both labels and the box in line with the slider, which holds the count. The days are
// calendar days: from 20/02/2024 an extension of 15 ends on 06/03/2024.
void FObservacionesProrrogaABM::QVSDiasProrroga_ValueChange()
{
    const int n = QVSDiasProrroga->Value();
    lblDiasProrroga->setText(QStringLiteral("Prorroga [ ") + QString::number(n) + QStringLiteral(" ] Dias "));
    lblDiasCalculo->setText(QStringLiteral("Desde el [") + DayText(mCorreccionEstimada) + QStringLiteral("] al [")
                            + DayText(mCorreccionEstimada.addDays(n)) + QStringLiteral("]"));
    const QString text = QString::number(n);
    // Setting the text moves the cursor to the end, so a box that already shows the number is left
    // alone while the user types. Typing 015 does rewrite it, as 15.
    if (txtDiasProrroga->text() != text)
        txtDiasProrroga->setText(text);
}

void FObservacionesProrrogaABM::txtDiasProrroga_Change()
{
    bool ok = false;
    const int n = txtDiasProrroga->text().trimmed().toInt(&ok);
    // An empty box or a text that is no whole number, as happens halfway through typing, leaves
    // the slider and the labels at the last number.
    if (!ok)
        return;
    QVSDiasProrroga->setValue(n);
    // Called directly, so that labels and box follow the typed number without depending on a
    // signal from the slider.
    QVSDiasProrroga_ValueChange();
}

bool FObservacionesProrrogaABM::acceptable()
{
    // A typed number moves the slider past its ends; a negative count would
    // move the date back. The dialog stays open with the comment typed.
    if (!FDetailDialog::acceptable())
        return false;
    const int n = QVSDiasProrroga->Value();
    const int maximum = Settings().mProrrogaMax;
    // 0 is allowed, and the upper limit is never below 1. With a maximum of 30, 0 to 30 pass while
    // 31 and -1 are refused; with a maximum of 0, 0 and 1 pass.
    if (n >= 0 && n <= std::max(maximum, 1))
        return true;
    QvInformes::ShowMessage(RegisterWriters::ExtensionDaysText(maximum), 64, QStringLiteral("Quovant"),
                            QvInformes::ModuleBuild::Seguimiento);
    // The whole number is selected, so the next typing replaces it.
    txtDiasProrroga->setFocus();
    txtDiasProrroga->selectAll();
    return false;
}

void FObservacionesProrrogaABM::readOutputs()
{
    // The count comes from the slider, the same value that acceptable has checked, and not from
    // the text in the box.
    mDiasProrroga = QVSDiasProrroga->Value();
    mComentario = rtfComentario->text();
    mComentarioRTF = rtfComentario->textRTF();
}

} // namespace QvSeguimiento
