// The register's small modal dialogs on the follow-up dialog frame: a
// risk, a recommendation, a request, an answer, and an extension of the
// correction date. The caller sets the public values, calls ShowForm (4
// accepted, 1 cancelled, 0 not shown) and reads them back; the risk dialog
// has the caller write on OK, so a refused or failed write keeps it open.
#pragma once
#include "runtime/FDialog.h"

#include <QDate>
#include <functional>

class QLabel;
class QFrame;

namespace qv::widgets {
class ComboBox;
class DatePicker;
class TextBox;
} // namespace qv::widgets

namespace QvSeguimiento {

class QVEditorCtl;
class QVSlider;

// The frame the five dialogs share: title, OK and Cancel, the three lines.
class FDetailDialog : public FDialog
{
    Q_OBJECT
public:
    double mObservacionSeguimientoId = -1;

    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QVEditorCtl *editor() const { return m_editor; }

protected:
    FDetailDialog(const QString &formName, const QString &title, int line3Top, QWidget *parent);
    QLabel *addLabel(const char *name, const QString &caption, int left, int top, int width = 0);
    qv::widgets::ComboBox *addCombo(const char *name, const QString &query, int left, int top, int width);
    qv::widgets::DatePicker *addDate(const char *name, int left, int top);
    QVEditorCtl *addEditor(const char *name, int top, int height);
    // Load step: fade, data access, lists, then the editor is switched on.
    void Load();
    void clearOutputs() override { mObservacionSeguimientoId = -1; }

    QVEditorCtl *m_editor = nullptr;
};

class FObservacionesRiesgosABM : public FDetailDialog
{
    Q_OBJECT
public:
    explicit FObservacionesRiesgosABM(QWidget *parent = nullptr);
    qint32 mTipoRiesgoId = 0;
    qint32 mRiesgoId = 0;
    QString mComentario;
    QString mComentarioRTF;
    int ShowForm();

    qv::widgets::ComboBox *cboTipoRiesgoId = nullptr;
    qv::widgets::ComboBox *cboRiesgoId = nullptr;
    QVEditorCtl *rtfComentario = nullptr;

    // The caller's write of the risk the dialog shows (its outputs read),
    // on OK: false, after telling the user why (a type the observation has
    // already, a write that failed), keeps the dialog open with what was
    // typed, to choose another type or try again. Unset: OK only closes it.
    std::function<bool(const FObservacionesRiesgosABM &dialog)> store;

protected:
    bool acceptable() override;
    void readOutputs() override;
};

class FObservacionesRecomendacionesABM : public FDetailDialog
{
    Q_OBJECT
public:
    explicit FObservacionesRecomendacionesABM(QWidget *parent = nullptr);
    qint32 mGerenciaId = 0;
    QString mRecomendacion;
    QString mRecomendacionRTF;
    int ShowForm();

    qv::widgets::ComboBox *cboGerenciaId = nullptr;
    QVEditorCtl *rtfRecomendacion = nullptr;

protected:
    void readOutputs() override;
    void clearOutputs() override;
};

class FObservacionesPedidosABM : public FDetailDialog
{
    Q_OBJECT
public:
    explicit FObservacionesPedidosABM(QWidget *parent = nullptr);
    // Employee ids are texts ("E101"); "0" when none was chosen.
    QString mAuditadoId = QStringLiteral("0");
    QString mPedido;
    QString mPedidoRTF;
    QDate mFechaPedido;
    int ShowForm();

    qv::widgets::ComboBox *cboAuditadoId = nullptr;
    qv::widgets::DatePicker *dtpFechaPedido = nullptr;
    QVEditorCtl *rtfPedido = nullptr;

protected:
    void readOutputs() override;
    void clearOutputs() override;
};

class FObservacionesRespuestasABM : public FDetailDialog
{
    Q_OBJECT
public:
    explicit FObservacionesRespuestasABM(QWidget *parent = nullptr);
    QDate mFechaRespuesta;
    QString mRespuesta;
    QString mRespuestaRTF;
    int ShowForm();

    qv::widgets::DatePicker *dtpFechaRespuesta = nullptr;
    QVEditorCtl *rtfRespuesta = nullptr;

protected:
    void readOutputs() override;
};

class FObservacionesProrrogaABM : public FDetailDialog
{
    Q_OBJECT
public:
    explicit FObservacionesProrrogaABM(QWidget *parent = nullptr);
    qint32 mDiasProrroga = 0;
    QDate mCorreccionEstimada;
    QString mComentario;
    QString mComentarioRTF;
    int ShowForm();

    QLabel *lblDiasProrroga = nullptr;
    QLabel *lblDiasCalculo = nullptr;
    qv::widgets::TextBox *txtDiasProrroga = nullptr;
    QVSlider *QVSDiasProrroga = nullptr;
    QVEditorCtl *rtfComentario = nullptr;

    // The slider's value event: the two labels and the days box follow it.
    void QVSDiasProrroga_ValueChange();
    // A typed number moves the slider; any other text leaves it.
    void txtDiasProrroga_Change();

protected:
    // Days outside 0 to the maximum are refused with a message.
    bool acceptable() override;
    void readOutputs() override;
};

} // namespace QvSeguimiento
