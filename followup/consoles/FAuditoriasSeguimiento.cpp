// The follow-up view of one audit: the audit header, the audit search and
// the load of its main observations.
#include "consoles/ObservationConsole.h"

#include "controls/QVLabel.h"
#include "data/SqlQuote.h"
#include "grid/Grid.h"
#include "register/ObservationTrail.h"
#include "runtime/ScreenFrames.h"
#include "runtime/FSearch.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/CaptionFrame.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QMenu>
#include <QCoreApplication>

namespace QvSeguimiento {

using namespace qv::widgets;

namespace {

} // namespace

// Shows one audit at a time: a three-box header and, in the shared grid, the audit's observations.
// MakeForm prepares the screen and must succeed before it counts as loaded. Enter in a header box,
// or the toolbar's BTN_FIN, goes to SearchAuditoria, whose dialog yields an AuditoriaId.
// SelectAuditoria then fills the header from that id and LoadAuditoriaObservaciones runs the
// observations query. The steps share mAuditoriaId and mSearchResult, so the id must be set before
// the load and the result stored before the grid is filled.
FAuditoriasSeguimiento::FAuditoriasSeguimiento(QWidget *parent) : ObservationConsole(parent)
{
    setObjectName(QStringLiteral("FAuditoriasSeguimiento"));
    CreateSharedControls(QString::fromUtf8("Datos Principales de la Auditoría"));
    QWidget *h = QVHeader;
    auto label = [h](const char *name, const char *caption, int left) {
        auto *l = new QVLabel(h);
        l->setObjectName(QString::fromLatin1(name));
        l->setCaption(QString::fromUtf8(caption));
        Place(l, left, 450, 1000, 285);
        return l;
    };
    auto text = [h](const char *name, int left, int width) {
        auto *t = new TextBox(h);
        t->setObjectName(QString::fromLatin1(name));
        Place(t, left, 420, width, 315);
        return t;
    };
    lblAuditoriaId = label("lblAuditoriaId", "C.Interno", 200);
    txtAuditoriaId = text("txtAuditoriaId", 1300, 1500);
    lblAuditoriaNumero = label("lblAuditoriaNumero", "C.Externo", 3000);
    // As wide as its words, right-aligned against its box.
    lblAuditoriaNumero->setAutoSize(true);
    lblAuditoriaNumero->setAlignment(1);
    txtAuditoriaNumero = text("txtAuditoriaNumero", 4100, 1500);
    lblAuditoria = label("lblAuditoria", "Nombre", 200);
    // The helpers put everything on the first row (450 and 420 twips); the name's label and box
    // are then moved to a second row, 400 twips lower.
    Place(lblAuditoria, 200, 850, 1000, 285);
    txtAuditoria = text("txtAuditoria", 1300, 6000);
    Place(txtAuditoria, 1300, 820, 6000, 315);
    QVHeader->setExpandedHeight(px(1300));
    Place(QVHeader, 200, 700, 11000, 1300);
    // The audit view's report menu: preview and print, both empty.
    for (QAction *item : {mnuReportPDF, mnuReportXLS, mnuReportDOC})
        mnuReportes->removeAction(item);
    // Connected once the header's own controls exist and the report menu has its final items.
    ConnectShared();
    const struct
    {
        TextBox *box;
        const char *column;
    } keys[] = {{txtAuditoriaId, "AuditoriaId"}, {txtAuditoriaNumero, "AuditoriaNumero"}, {txtAuditoria, "Auditoria"}};
    for (const auto &k : keys) {
        TextBox *box = k.box;
        const QString column = QString::fromLatin1(k.column);
        // The box and column are captured by value because the loop variables are gone when a key
        // arrives. Code 13 is Enter; an empty box starts no search, and neither does Enter while a
        // mail is in progress.
        connect(box, &TextBox::keyPressed, this, [this, box, column](int code) {
            if (code == 13 && !box->text().isEmpty() && !ObservationTrail::MailInProgress())
                SearchAuditoria(column, box->text());
        });
    }
}

// Works in twips from the header's current width. With a header of 11000 and the name box at 1300,
// the name is 11000 - 1300 - 600 = 9100 wide and ends at 10400. A code box 1500 wide starts at
// 11000 - 600 - 1500 = 8900 and ends at 10400 too. Its caption is placed last, from its auto-sized
// width, leaving a gap of 100.
void FAuditoriasSeguimiento::LayoutHeader()
{
    // Twips. The name box takes the header's width; the external code ends
    // where it ends, its caption right-aligned just before it.
    const int headerW = tw(QVHeader->width());
    const int nameLeft = tw(txtAuditoria->x());
    Place(txtAuditoria, nameLeft, tw(txtAuditoria->y()), headerW - nameLeft - 600, tw(txtAuditoria->height()));
    const int numeroW = tw(txtAuditoriaNumero->width());
    const int numeroLeft = headerW - 600 - numeroW;
    Place(txtAuditoriaNumero, numeroLeft, tw(txtAuditoriaNumero->y()), numeroW, tw(txtAuditoriaNumero->height()));
    const int labelW = tw(lblAuditoriaNumero->width());
    Place(lblAuditoriaNumero, numeroLeft - labelW - 100, tw(lblAuditoriaNumero->y()), labelW,
          tw(lblAuditoriaNumero->height()));
}

// mIsLoaded stays false until the last step, so a failed or throwing step leaves the form marked
// as not loaded. The three set-up calls stop at the first that returns false; an exception is
// logged and also gives false.
bool FAuditoriasSeguimiento::MakeForm()
{
    mIsLoaded = false;
    try {
        if (!CreateProcedure() || !ApplyDictionary() || !LoadLists())
            return false;
        QVHeader->setCollapsible(true);
        QVHeader->setExpandedState(1);
        QVFilter->setCollapsible(true);
        QVFilter->setExpandedState(0);
        ClearScreen();
        EmbedAndShow();
        Form_Resize();
        mIsLoaded = true;
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "FAuditoriasSeguimiento.MakeForm:" << e.what();
    }
    return false;
}

bool FAuditoriasSeguimiento::ApplyDictionary() { return ConfigureGrid(); }

// Builds the state menu by user level, then loads the rights and the filter lists. Here the level
// picks the list of granted states, whereas the search console picks it by mMode.
bool FAuditoriasSeguimiento::LoadLists()
{
    try {
        const ModuleSettings &s = Settings();
        // k counts states from 0 while the granted lists count from 1, so k = 0 asks for state 1.
        // An administrator gets every state without a list being read.
        auto granted = [&s](int k) {
            switch (s.mUserLevel) {
            case LevelAdministrator:
                return true;
            case LevelManagement:
                return StateGranted(s.mEstadosNivelGer, k + 1);
            case LevelSupervisor:
                return StateGranted(s.mEstadosNivelSup, k + 1);
            case LevelAuditor:
                return StateGranted(s.mEstadosNivelAud, k + 1);
            default: // a user whose level is unknown gets no state
                return false;
            }
        };
        // The first argument is the per-state callback that the search console uses to set up its
        // check boxes; this view has none, so it passes nullptr.
        if (!LoadStateMenu(nullptr, granted))
            return false;
        LoadRights();
        return LoadFilterLists(1000);
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "FAuditoriasSeguimiento.LoadLists:" << e.what();
    }
    return false;
}

// Empties each text box under the form, not just the header's three, except one bound to the field
// Usuario, which gets the Windows user name. The grid is emptied and made read-only but stays
// enabled. The callers here ignore the returned false.
bool FAuditoriasSeguimiento::ClearScreen()
{
    for (TextBox *box : findChildren<TextBox *>())
        box->setText(box->fieldName() == QLatin1String("Usuario") ? QvInformes::GetWindowsUserName() : QString());
    GRDetail->removeAllRows();
    GRDetail->setAllowEdit(false);
    GRDetail->setEnabled(true);
    return false;
}

// An empty column opens the dialog on the whole audit list. Otherwise the base query is wrapped
// and filtered: column Auditoria with text Caja gives Where Auditoria Like and the quoted pattern
// %Caja%. The column name goes into the query as it is, so it must be one of the fixed names in
// the constructor's table.
bool FAuditoriasSeguimiento::SearchAuditoria(const QString &column, const QString &text)
{
    try {
        const QString base = ConsoleQueries::AuditSearchBase();
        FSearch dialog(this);
        QvInformes::MakeLayered(&dialog);
        // Typed text reaches the query only as a quoted pattern.
        dialog.mSentence = column.isEmpty()
            ? base
            : QStringLiteral("Select * From ( ") + base + QStringLiteral(" ) A Where ") + column
                + QStringLiteral(" Like ") + qv::data::quoted(QStringLiteral("%") + text + QStringLiteral("%"));
        dialog.mFieldName = QStringLiteral("AuditoriaId");
        dialog.mFieldValue = 0;
        dialog.ShowForm();
        // The choice is read after ShowForm returns. A null or empty one means no audit was
        // picked, and the screen is cleared instead of keeping the previous audit's rows.
        const qv::Variant chosen = dialog.oReturn;
        const QString id = chosen.isNull() || chosen.isEmpty() ? QString() : chosen.toText();
        if (!id.isEmpty())
            SelectAuditoria(id);
        else
            ClearScreen();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "SearchAuditoria" << e.what();
    }
    return false;
}

bool FAuditoriasSeguimiento::SelectAuditoria(const QString &auditoriaId)
{
    try {
        mAuditoriaId = auditoriaId;
        // The same base query as the search dialog's, narrowed to one id, so the header shows the
        // same columns the user chose from.
        auto row = GetData(QStringLiteral("Select * From ( ") + ConsoleQueries::AuditSearchBase()
                           + QStringLiteral(" ) A Where AuditoriaId = ") + qv::data::quoted(auditoriaId));
        if (row && row->recordCount() > 0) {
            row->moveFirst();
            // The id is taken again from the row, so the load below uses the value as the database
            // returns it.
            mAuditoriaId = row->value(QStringLiteral("AuditoriaId")).toText();
            mAuditoriaNumero = row->value(QStringLiteral("AuditoriaNumero")).toText();
            mAuditoria = row->value(QStringLiteral("Auditoria")).toText();
            txtAuditoriaId->setText(mAuditoriaId);
            txtAuditoriaNumero->setText(mAuditoriaNumero);
            txtAuditoria->setText(mAuditoria);
        }
        LoadAuditoriaObservaciones();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "SelectAuditoria" << e.what();
    }
    return false;
}

// Old rows and group keys go before the query runs, so rows of another audit never stand under the
// new header. The group keys stay empty because this view does not group.
bool FAuditoriasSeguimiento::LoadAuditoriaObservaciones()
{
    try {
        GRDetail->removeAllRows();
        mGroupKeys.clear();
        // Kept in the member because FillGridObservaciones takes no arguments. A null result
        // counts as an error only when LastCallFailed says so.
        mSearchResult = GetData(ConsoleQueries::AuditQuery(mAuditoriaId));
        // A failed query is no empty audit.
        if (!mSearchResult && LastCallFailed()) {
            Inform(QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [") + ErrDescription()
                   + QStringLiteral("]"));
            return false;
        }
        FillGridObservaciones();
        QCoreApplication::processEvents();
        return true;
    } catch (const std::exception &e) {
        Inform(QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [")
               + QString::fromUtf8(e.what()) + QStringLiteral("]"));
    }
    return false;
}

void FAuditoriasSeguimiento::MainButton(const QString &key)
{
    if (key == QLatin1String("BTN_CLE")) {
        ClearScreen();
    } else if (key == QLatin1String("BTN_FIN")) {
        SearchAuditoria();
    }
}

} // namespace QvSeguimiento
