// The observation's free attributes: the dialog FAtributosABM and the
// register's writer of the attributes row.
#include "register/FAtributosABM.h"
#include "system/Clock.h"

#include "data/SqlQuote.h"
#include "register/FObservacionesABM.h"
#include "register/ObservationGuard.h"
#include "register/ObservationTrail.h"
#include "register/RegisterWriters.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVFrameContainer.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TextBox.h"

#include <QCheckBox>
#include <QCompleter>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace QvSeguimiento {

namespace {
// Both sizes are in the unit that px() converts, like the positions in the constructor, so a
// change here has to be matched by the positions of the buttons and the frame there.
constexpr int kWidth = 10785, kHeight = 4665;
const QColor kLabelColour(0x21, 0x5D, 0xC6);
// A list whose items are bare texts, each its own value.
const char *const kBareList = "BareList";
// Rows of a column, inside the frame, in twips.
constexpr int kLabelTop[5] = {540, 960, 1380, 1800, 2220};
// Each entry is 60 less than the label's entry for the same row. Change the two tables together,
// or a caption no longer lines up with its control.
constexpr int kControlTop[5] = {480, 900, 1320, 1740, 2160};

// The label belongs to `parent`, which deletes it, so callers may drop the returned pointer, as
// the constructor does for lblElemento. The colour goes in through the palette's WindowText role,
// the one a QLabel draws its text with.
QLabel *BoldLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kLabelColour);
    label->setPalette(p);
    return label;
}

// A click ticks or clears the box, never greys it: the greyed state (a
// stored 2) is shown as it was loaded and left by the next click.
class AttributeCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};
} // namespace

// Builds every control the dialog could need before anything is known about the attributes: each
// of the ten slots gets a caption, a text box, a list, a date picker and a check box, all hidden.
// BuildAtributos later names, sizes and shows the one kind the dictionary asks for, and
// LoadAtributos fills it. The Qt parents own the widgets, so there is nothing to delete here.
FAtributosABM::FAtributosABM(QWidget *parent) : FDialog(QStringLiteral("FAtributosABM"), 10, kWidth, kHeight, parent)
{
    // The load step first: the slots' lists are filled from the dictionary
    // when the dialog is shown, not from tags.
    Form_Load();
    QVContainer->setCaption(QStringLiteral("Atributos"));
    cmdQuit->setGeometry(px(10380 - 60), px(60), px(300), px(270));
    lblTitulo = BoldLabel(QVContainer, QStringLiteral("lblTitulo"), QString());
    // In the caption bar, after the frame's own caption, never over it.
    QFont captionFont = QVContainer->font();
    captionFont.setBold(true);
    // The title starts after the measured width of the frame's caption: 8 of margin, the text in
    // bold, then a gap of 24. With a caption 60 pixels wide the title begins at 92. It is measured
    // in bold, because the plain font would give a shorter width. The title then runs up to 8
    // pixels before the quit button.
    const int titleLeft = 8 + QFontMetrics(captionFont).horizontalAdvance(QVContainer->caption()) + 24;
    const int barHeight = QvInformes::QVFrameContainer::kCaptionHeight;
    const int titleHeight = lblTitulo->sizeHint().height();
    lblTitulo->setGeometry(titleLeft, (barHeight - titleHeight) / 2, cmdQuit->x() - 8 - titleLeft, titleHeight);
    BoldLabel(QVContainer, QStringLiteral("lblElemento"), QStringLiteral("Elemento"))->move(px(1200), px(600));
    txtElemento = new qv::widgets::TextBox(QVContainer);
    txtElemento->setObjectName(QStringLiteral("txtElemento"));
    txtElemento->setGeometry(px(2640), px(540), px(7725), px(330));
    QVClasificacion = new QFrame(QVContainer);
    QVClasificacion->setObjectName(QStringLiteral("QVClasificacion"));
    QVClasificacion->setGeometry(px(1260), px(1200), px(9075), px(2655));
    // Slots 0 to 4 fill the left column and 5 to 9 the right one, five rows each. Slot 7, for
    // example, is row 2 of the right column: its label sits at 4680, 1380 and its controls at
    // height 1320. The left edge and width of the controls are provisional until BuildAtributos
    // sets them; the height on the row set here is kept.
    for (int i = 0; i < kSlots; ++i) {
        const int row = i % 5;
        const int labelLeft = i < 5 ? 420 : 4680;
        lblAtributoId[i] = BoldLabel(QVClasificacion, QStringLiteral("lblAtributoId%1").arg(i + 1), QStringLiteral("Atributo"));
        lblAtributoId[i]->setGeometry(px(labelLeft), px(kLabelTop[row]), px(1770), px(240));
        lblAtributoId[i]->hide();
        txtAtributoId[i] = new qv::widgets::TextBox(QVClasificacion);
        txtAtributoId[i]->setObjectName(QStringLiteral("txtAtributoId%1").arg(i + 1));
        txtAtributoId[i]->setGeometry(0, px(kControlTop[row]), px(1000), px(330));
        cboAtributoId[i] = new qv::widgets::ComboBox(QVClasificacion);
        cboAtributoId[i]->setObjectName(QStringLiteral("cboAtributoId%1").arg(i + 1));
        cboAtributoId[i]->setGeometry(0, px(kControlTop[row]), px(1000), px(315));
        cboAtributoId[i]->setChooseOnly(true);
        dtpAtributoId[i] = new qv::widgets::DatePicker(QVClasificacion);
        dtpAtributoId[i]->setObjectName(QStringLiteral("dtpAtributoId%1").arg(i + 1));
        dtpAtributoId[i]->setGeometry(0, px(kControlTop[row]), px(1455), px(315));
        chkAtributoId[i] = new AttributeCheckBox(QVClasificacion);
        chkAtributoId[i]->setObjectName(QStringLiteral("chkAtributoId%1").arg(i + 1));
        chkAtributoId[i]->setGeometry(0, px(kControlTop[row] + 20), px(225), px(285));
        // All four kinds of a slot lie on the same row, so they must start hidden; otherwise the
        // unused ones would show beneath or above the chosen one.
        for (QWidget *w : {static_cast<QWidget *>(txtAtributoId[i]), static_cast<QWidget *>(cboAtributoId[i]),
                           static_cast<QWidget *>(dtpAtributoId[i]), static_cast<QWidget *>(chkAtributoId[i])})
            w->hide();
    }
    cmdCancel = makeButton("cmdCancel", QStringLiteral("&Cancel"), QVContainer);
    cmdCancel->setGeometry(px(8580 - 60), px(4140), px(915), px(330));
    cmdOK = makeButton("cmdOK", QStringLiteral("&Ok"), QVContainer);
    cmdOK->setGeometry(px(9540 - 60), px(4140), px(915), px(330));
    connect(cmdOK, &QPushButton::clicked, this, &FAtributosABM::acceptDialog);
    connect(cmdCancel, &QPushButton::clicked, this, &FAtributosABM::cancelDialog);
}

// Finds the member behind a dictionary field name, ignoring case. The number is padded to three
// digits, so slot 0 answers to "Atributo001" and slot 9 to "Atributo010"; "Atributo1" matches
// nothing. The result points into this dialog, and it is nullptr for an unknown or empty name,
// which is how callers skip controls the dictionary left unnamed.
QString *FAtributosABM::Value(const QString &fieldName)
{
    QString *values[kSlots] = {&mAtributo001, &mAtributo002, &mAtributo003, &mAtributo004, &mAtributo005,
                               &mAtributo006, &mAtributo007, &mAtributo008, &mAtributo009, &mAtributo010};
    for (int i = 0; i < kSlots; ++i)
        if (fieldName.compare(QStringLiteral("Atributo%1").arg(i + 1, 3, 10, QLatin1Char('0')), Qt::CaseInsensitive) == 0)
            return values[i];
    return nullptr;
}

// The caller sets mTableName, mElemento and the attribute values first. BuildAtributos must run
// before LoadAtributos, since the values are matched to controls by the field names it assigns. If
// there is no data access or either step fails, the result is ResultNone and the dialog does not
// open.
int FAtributosABM::ShowForm()
{
    if (!dataAccess() || !BuildAtributos() || !LoadAtributos())
        return ResultNone;
    // Taken after loading and before the user can act, so that readOutputs compares with what the
    // controls really show rather than with the stored values.
    m_shown = ControlValues();
    return runModal();
}

// The mark is left on the list by LoadQVCombo. A list it has not marked has no such property,
// which reads as false.
bool FAtributosABM::IsBareList(int slot) const { return cboAtributoId[slot]->property(kBareList).toBool(); }

// `source` is either a literal list, recognised by a "|" in it, or the text of a query. A query
// containing "|" would therefore be taken as a list. False means an empty source or an exception;
// a query without a record set still gives true and adds no items. BuildAtributos ignores the
// result, so a list that cannot be filled does not keep the dialog from opening.
bool FAtributosABM::LoadQVCombo(qv::widgets::ComboBox *combo, const QString &source)
{
    if (source.isEmpty())
        return false;
    try {
        // A literal list holds bare texts, each its own value; a query's
        // items are "id - text".
        combo->setProperty(kBareList, source.contains(QLatin1Char('|')));
        if (source.contains(QLatin1Char('|'))) {
            LoadArray(combo, source);
        } else if (auto rows = ObservationTrail::Query(dataAccess(), source)) {
            LoadRecordSet(combo, rows);
        }
        // Nothing chosen until a value is.
        combo->setCurrentIndex(-1);
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FAtributosABM.LoadQVCombo" << e.what();
        return false;
    }
}

// Turns the dictionary rows of mTableName into visible controls, using ColId as the slot number.
// It returns false, which keeps the dialog closed, when the table has no visible and enabled rows,
// when a ColId falls outside 1 to 10, or on an exception. Slots without a row stay hidden.
bool FAtributosABM::BuildAtributos()
{
    try {
        m_dictionary = ObservationTrail::Query(
            dataAccess(), QStringLiteral("Select * From DictionaryAtributos Where TableName = ") + qv::data::quoted(mTableName)
                              + QStringLiteral(" And IsVisible = 1 And IsEnabled = 1 Order By ColId"));
        if (!m_dictionary || m_dictionary->isEOF())
            return false;
        for (m_dictionary->moveFirst(); !m_dictionary->isEOF(); m_dictionary->moveNext()) {
            const auto field = [&](const char *name) { return m_dictionary->value(QString::fromLatin1(name)); };
            const int k = int(field("ColId").toInt());
            // ColId counts from 1 and the arrays from 0. This check keeps the index within them: 1
            // becomes slot 0, 10 becomes slot 9, and 0 or 11 stops the whole build.
            if (k < 1 || k > kSlots)
                return false;
            const int i = k - 1;
            // The left edge of the control, in pixels. ColId 5 is the last one in the left column,
            // so 5 gives px(1800) and 6 gives px(6000).
            const int left = px(k <= 5 ? 1800 : 6000);
            const QString caption = field("FieldCaption").toText();
            const QString name = field("FieldName").toText();
            const bool visible = field("IsVisible").toBool();
            const int width = px(int(field("ScreenWidth").toInt()));
            // The caption ends before the slot's control; a longer one is cut
            // short with "…" and read whole in its tool-tip.
            QLabel *label = lblAtributoId[i];
            // In the left column this is about 1800 - 420 - 60 = 1320 twips, narrower than the
            // 1770 the label was created with. label->x() is already in pixels and must not go
            // through px() again.
            const int room = left - label->x() - px(60);
            label->resize(room, label->height());
            label->setText(label->fontMetrics().elidedText(caption, Qt::ElideRight, room));
            label->setToolTip(caption);
            lblAtributoId[i]->setVisible(visible);
            // The comparison is exact, including case. With a type other than the four below, the
            // caption is shown but no control is, and the slot gets no field name.
            const QString type = field("ScreenType").toText();
            if (type == QLatin1String("TextBox")) {
                qv::widgets::TextBox *box = txtAtributoId[i];
                box->setFieldName(name);
                // A length of 0, or one that does not read as a number, becomes 1.
                box->setMaxLength(std::max<int>(1, int(field("Length").toInt())));
                box->setGeometry(left, box->y(), width, box->height());
                box->setVisible(visible);
                if (field("AllowAutoFill").toBool()) {
                    m_suggestions = ObservationTrail::Query(dataAccess(), field("RelationSentence").toText());
                    QStringList words;
                    // The query may give no record set. The condition guards against that on each
                    // pass, and the completer then simply has an empty list. Null and empty texts
                    // are left out of the suggestions.
                    for (m_suggestions ? m_suggestions->moveFirst() : void();
                         m_suggestions && !m_suggestions->isEOF(); m_suggestions->moveNext()) {
                        const qv::Variant v = m_suggestions->value(0);
                        if (!v.isNull() && !v.toText().isEmpty())
                            words << v.toText();
                    }
                    // The words are copied into the completer and the text box owns it, so the
                    // suggestions do not depend on m_suggestions, which the next row with
                    // AllowAutoFill replaces.
                    auto *completer = new QCompleter(words, box);
                    completer->setCaseSensitivity(Qt::CaseInsensitive);
                    box->setCompleter(completer);
                }
            } else if (type == QLatin1String("ComboBox")) {
                qv::widgets::ComboBox *combo = cboAtributoId[i];
                combo->setFieldName(name);
                combo->setGeometry(combo->x(), combo->y(), width, combo->height());
                combo->setVisible(visible);
                LoadQVCombo(combo, field("RelationSentence").toText());
                combo->move(left, combo->y());
            } else if (type == QLatin1String("CheckBox")) {
                // The check box and the date picker have no fieldName() in use here, so their
                // field name travels in the "Tag" property. LoadAtributos and ControlValues read
                // it under the same key.
                chkAtributoId[i]->setProperty("Tag", name);
                chkAtributoId[i]->setVisible(visible);
                chkAtributoId[i]->move(left, chkAtributoId[i]->y());
            } else if (type == QLatin1String("DTPicker")) {
                dtpAtributoId[i]->setProperty("Tag", name);
                dtpAtributoId[i]->setGeometry(left, dtpAtributoId[i]->y(), width, dtpAtributoId[i]->height());
                dtpAtributoId[i]->setVisible(visible);
            }
        }
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FAtributosABM.BuildAtributos" << e.what();
        return false;
    }
}

// Puts the given values into the controls BuildAtributos has named. All four kinds of every slot
// are tried, and the ones without a field name drop out because Value returns nullptr for them.
bool FAtributosABM::LoadAtributos()
{
    try {
        lblTitulo->setText(QStringLiteral("Atributos de [ ") + mTableName + QStringLiteral(" ]"));
        // A long name shows its start (the text box's rule), and whole in its tool-tip.
        txtElemento->setText(mElemento);
        txtElemento->setToolTip(mElemento);
        for (int i = 0; i < kSlots; ++i) {
            if (const QString *v = Value(txtAtributoId[i]->fieldName()))
                txtAtributoId[i]->setText(*v);
            if (const QString *v = Value(cboAtributoId[i]->fieldName()); v && !v->isEmpty()) {
                // A bare item is its own value, so it is looked up by its whole text, ignoring
                // case. When nothing matches, findText gives -1 and the list stays without a
                // choice; readOutputs then keeps the stored text as long as the user leaves the
                // list alone. Items of a query go through Find instead.
                if (IsBareList(i))
                    cboAtributoId[i]->setCurrentIndex(cboAtributoId[i]->findText(*v, Qt::MatchFixedString));
                else
                    cboAtributoId[i]->Find(*v);
            }
            if (const QString *v = Value(chkAtributoId[i]->property("Tag").toString()); v && !v->isEmpty()) {
                // Text that is not a number reads as 0 and shows the box cleared.
                const int state = v->toInt();
                chkAtributoId[i]->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            }
            if (const QString *v = Value(dtpAtributoId[i]->property("Tag").toString())) {
                // An empty value shows no date; a date is written back only
                // when one is shown.
                const QDate date = QDate::fromString(*v, QStringLiteral("yyyyMMdd"));
                // "20240315" shows 15 March 2024. Text that does not fit the pattern, such as
                // "2024-03-15", shows no date, and the stored text survives unless the user
                // changes the picker.
                if (v->isEmpty() || !date.isValid()) {
                    dtpAtributoId[i]->setHasDate(false);
                } else {
                    dtpAtributoId[i]->setHasDate(true);
                    dtpAtributoId[i]->setValue(date);
                }
            }
        }
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FAtributosABM.LoadAtributos" << e.what();
        return false;
    }
}

// Gives 40 pairs of field name and value, four kinds of ten slots, whether or not a control is in
// use. readOutputs compares two such lists by position, so the order and the count must not depend
// on the state of the controls.
QList<std::pair<QString, QString>> FAtributosABM::ControlValues() const
{
    // By kind, slots 1 to 10 within each: a later kind naming the same
    // value wins.
    QList<std::pair<QString, QString>> read;
    for (int i = 0; i < kSlots; ++i)
        read.append({txtAtributoId[i]->fieldName(), txtAtributoId[i]->text()});
    for (int i = 0; i < kSlots; ++i) {
        const QString text = cboAtributoId[i]->currentText();
        // An item of a query is kept by its id, the token before the dash, whereas a bare item is
        // kept whole. That is why a literal item containing a dash is not cut.
        read.append({cboAtributoId[i]->fieldName(),
                     text.isEmpty() || IsBareList(i) ? text : QvInformes::GetToken(text, QStringLiteral("-"), 0, false)});
    }
    for (int i = 0; i < kSlots; ++i)
        read.append({chkAtributoId[i]->property("Tag").toString(),
                     QString::number(chkAtributoId[i]->checkState() == Qt::Checked          ? 1
                                     : chkAtributoId[i]->checkState() == Qt::PartiallyChecked ? 2
                                                                                                : 0)});
    for (int i = 0; i < kSlots; ++i)
        read.append({dtpAtributoId[i]->property("Tag").toString(),
                     dtpAtributoId[i]->hasDate() ? dtpAtributoId[i]->value().toString(QStringLiteral("yyyyMMdd"))
                                                 : QString()});
    return read;
}

// Copies the changed controls back into the attribute members. If a stored value has no matching
// item, its list reads as empty both in m_shown and now, so the pair is equal and the value stays.
// If two kinds share a field name and both changed, the later one in the list decides.
void FAtributosABM::readOutputs()
{
    // Only what the user changed: an untouched control keeps the value it
    // was given, also one it cannot show (a stored text no item reads).
    const QList<std::pair<QString, QString>> now = ControlValues();
    // A position beyond the end of m_shown counts as changed, so without a snapshot every named
    // control is written back.
    for (qsizetype k = 0; k < now.size(); ++k)
        if (QString *v = Value(now[k].first); v && (k >= m_shown.size() || now[k] != m_shown[k]))
            *v = now[k].second;
}

namespace RegisterWriters {

// Loads the attributes row, lets the user edit it in FAtributosABM and writes it back if something
// changed. The result tells whether the routine ran through, not whether a row was written:
// cancelling, changing nothing and a failed write that was reported to the user all give true, and
// false is left for an exception.
bool EditAtributos(FObservacionesABM &form)
{
    try {
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        FAtributosABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        // The id is held as a double and goes through qint64 on purpose: QString::number on a
        // double keeps six digits by default, so 1234567 would enter the query as 1.23457e+06.
        auto row = ObservationTrail::Query(form.procedure(),
                                           QStringLiteral("Select * From ObservacionesSeguimientoAtributos Where "
                                                          "ObservacionSeguimientoId = ")
                                               + QString::number(qint64(id)));
        // Decides twice: whether there are values to load, and later whether the row is changed
        // with the _Update procedure or created with the _Add one.
        const bool exists = row && !row->isEOF();
        // Pointers into the dialog, in attribute order. The same array loads the values, takes the
        // copies before and after, and fills the parameters, so its order has to stay 001 to 010.
        QString *values[FAtributosABM::kSlots] = {
            &dialog.mAtributo001, &dialog.mAtributo002, &dialog.mAtributo003, &dialog.mAtributo004,
            &dialog.mAtributo005, &dialog.mAtributo006, &dialog.mAtributo007, &dialog.mAtributo008,
            &dialog.mAtributo009, &dialog.mAtributo010};
        for (int i = 0; exists && i < FAtributosABM::kSlots; ++i) {
            // A Null attribute reads as empty.
            const qv::Variant v = row->value(QStringLiteral("Atributo%1").arg(i + 1, 3, 10, QLatin1Char('0')));
            *values[i] = v.isNull() ? QString() : v.toText();
        }
        // Selects the dictionary rows BuildAtributos reads and also appears in the dialog's title.
        dialog.mTableName = QStringLiteral("ObservacionesSeguimiento");
        dialog.mElemento = form.mObservacionActual.Observacion;
        QStringList given;
        for (const QString *v : values)
            given << *v;
        if (dialog.ShowForm() != ResultAccepted)
            return true;
        // Nothing changed, nothing written: no row made, no user or date moved.
        QStringList taken;
        for (const QString *v : values)
            taken << *v;
        if (taken == given)
            return true;
        // The values are positional, 14 in all: the id, the ten attributes, true, the user and
        // today's date. Both procedures receive this same list, so a change in its order affects
        // creating and updating alike.
        qv::VariantList array{id};
        for (QString *v : values)
            array << *v;
        array << true << QvInformes::GetWindowsUserName() << qv::sys::today().toString(QStringLiteral("yyyy-MM-dd"));
        // The procedure runs inside the guard, which is given the id of the observation. The
        // guard's outcome, rather than the procedure's own result, decides below whether a failure
        // is told.
        const ObservationGuard::Outcome outcome = ObservationGuard::Write(form.procedure(), {id}, [&] {
            return ObservationTrail::RunProcedure(form.procedure(),
                                                  exists ? QStringLiteral("ObservacionesSeguimientoAtributos_Update")
                                                         : QStringLiteral("ObservacionesSeguimientoAtributos_Add"),
                                                  array);
        });
        if (!outcome.done)
            RegisterWriters::TellUndone(outcome,
                                        QStringLiteral("Se Produjo un Error al Actualizar Atributos Para el Elemento [ ")
                                            + form.mObservacionActual.Observacion + QStringLiteral(" ]"),
                                        RegisterWriters::ShownNumbers(form), false);
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "EditAtributos" << e.what();
        return false;
    }
}

} // namespace RegisterWriters
} // namespace QvSeguimiento
