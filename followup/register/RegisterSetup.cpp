// The register's set-up from the data dictionary: captions, tool-tips,
// enabling, colours, list sources and defaults of the controls, the grids'
// columns, the lists with the state menu and its rights, and the empty screen.
#include "register/FObservacionesABM.h"
#include "system/Clock.h"

#include "controls/QVLabel.h"
#include "grid/Grid.h"
#include "register/RegisterQueries.h"
#include "runtime/FDialog.h"
#include "runtime/GridDictionary.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

namespace QvSeguimiento {

using namespace qv::widgets;

namespace {

// These numbers are OLE colours, with red in the lowest byte, then green, then blue, the reverse
// of the usual RRGGBB order; SetBackColour takes them apart accordingly.
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kKeyColour = 16577775;
constexpr quint32 kNullableColour = 15200237;
// The dictionary's lock of a date picker (a field not enabled), kept on it.
const char *const kDictionaryLocked = "DictionaryLocked";

// Null and empty values both become an empty string, so callers test the text alone.
QString TextOf(const qv::Variant &v) { return v.isNull() || v.isEmpty() ? QString() : v.toText(); }
// A Null flag counts as false.
bool FlagOf(const qv::Variant &v) { return !v.isNull() && !v.isEmpty() && v.toBool(); }

// The colour goes in the palette, in the roles a "background-color" sheet
// would set, so the box looks the same; a sheet would make the style copy
// the palette at every paint and never reuse its drawn frames.
void SetBackColour(QWidget *w, quint32 ole)
{
    // The number itself stays on the widget as a property, beside the palette derived from it
    // below.
    w->setProperty("BackColor", ole);
    // For example kKeyColour 16577775 is 0xFCF4EF: the low byte 0xEF gives red 239, the middle
    // byte 0xF4 green 244 and the high byte 0xFC blue 252.
    const QColor c(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, w->backgroundRole(), QPalette::Window})
        p.setColor(role, c);
    // The bevel shades come from the same colour, so the edges of the box follow its background:
    // lighter(115) is 15 % brighter, darker(300) a third as bright.
    p.setColor(QPalette::Light, c.lighter(115));
    p.setColor(QPalette::Midlight, c.lighter(107));
    p.setColor(QPalette::Dark, c.darker(150));
    p.setColor(QPalette::Shadow, c.darker(300));
    w->setPalette(p);
}

} // namespace

// Reads the table's row for the search query, then its field rows for the controls, then the field
// rows of four detail grids. It has to run before LoadLists and ClearScreen, which use the tags,
// defaults and date locks it leaves on the controls. A false result can come halfway, with the
// earlier steps already applied.
bool FObservacionesABM::ApplyDictionary()
{
    try {
        mRecordset = GetData(QStringLiteral("Select * From DictionaryTables Where TableName = '%1'").arg(RegisterQueries::kTable));
        if (!mRecordset)
            return false;
        // The four searches start from this text and add their own conditions to it.
        mSearchBase = TextOf(mRecordset->value(QStringLiteral("SearchString")));

        mRecordset = GetData(QStringLiteral("Select * From DictionaryFields Where TableName = '%1' Order By FieldId")
                                 .arg(RegisterQueries::kTable));
        // Without a recordset of fields the controls keep what they have, and the set-up goes on
        // with the grids.
        if (mRecordset) {
            for (mRecordset->moveFirst(); !mRecordset->isEOF(); mRecordset->moveNext()) {
                // This is a reference to the shared recordset, so it shows whichever row the
                // cursor is on and is good only within this pass of the loop.
                const qv::data::Recordset &row = *mRecordset;
                const QString field = row.value(QStringLiteral("FieldName")).toText();
                const bool key = FlagOf(row.value(QStringLiteral("IsPrimaryKey")));
                const QString tip = TextOf(row.value(QStringLiteral("ToolTipText")));
                // Controls are found by object name, a prefix plus the field name: the field
                // EntidadId reaches lblEntidadId and cboEntidadId. Renaming a widget therefore
                // cuts it off from its dictionary row, without an error.
                if (auto *label = findChild<QWidget *>(QStringLiteral("lbl") + field)) {
                    const QString caption = row.value(QStringLiteral("FieldCaption")).toText();
                    if (auto *hover = qobject_cast<QVLabel *>(label)) {
                        hover->setCaption(caption);
                        if (key)
                            hover->setFontBold(false);
                    } else if (auto *plain = qobject_cast<QLabel *>(label)) {
                        plain->setText(caption);
                        if (key) {
                            QFont f = plain->font();
                            f.setBold(false);
                            plain->setFont(f);
                        }
                    }
                    label->setToolTip(tip);
                }
                const bool enabled = row.value(QStringLiteral("IsEnabled")).toBool();
                const bool nullable = FlagOf(row.value(QStringLiteral("IsNullable")));
                const QString defaultValue = TextOf(row.value(QStringLiteral("DefaultValue")));
                quint32 colour = kWhite;
                if (key)
                    colour = kKeyColour;
                // Tested after the key flag, so a field marked both key and nullable ends with the
                // nullable colour.
                if (nullable)
                    colour = kNullableColour;
                // A field sets up one input control at most: the first found of the prefixes txt,
                // cbo, dtp and rtf.
                if (auto *text = findChild<TextBox *>(QStringLiteral("txt") + field)) {
                    text->setEnabled(enabled);
                    text->setToolTip(tip);
                    SetBackColour(text, colour);
                    const qv::Variant align = row.value(QStringLiteral("Alignment"));
                    text->setAlignmentCode(align.isNull() || align.isEmpty() ? 0 : int(align.toInt()));
                    // The control's field name holds the default value here, not a column name;
                    // ClearScreen reads it back to fill the box.
                    text->setFieldName(defaultValue);
                } else if (auto *combo = findChild<ComboBox *>(QStringLiteral("cbo") + field)) {
                    combo->setEnabled(enabled);
                    combo->setToolTip(tip);
                    SetBackColour(combo, colour);
                    // The tag tells LoadLists where the items come from: a text with "|" is the
                    // list itself, another non-empty text is a query.
                    combo->setTag(TextOf(row.value(QStringLiteral("RelationSentence"))));
                    combo->setFieldName(defaultValue);
                } else if (auto *date = findChild<DatePicker *>(QStringLiteral("dtp") + field)) {
                    date->setEnabled(enabled);
                    date->setLocked(!enabled);
                    // The lock is also kept as a property because the picker's own lock can change
                    // later; ClearScreen restores it through DictionaryLocked.
                    date->setProperty(kDictionaryLocked, !enabled);
                } else if (auto *editor = findChild<QVEditorCtl *>(QStringLiteral("rtf") + field)) {
                    editor->setEnabled(enabled);
                }
            }
        }
        lblCorreccion->setCaption(QStringLiteral("F.Corrección (Estimada/Real)"));

        for (int k : {5, 7, 3, 8}) {
            mRecordset = GetData(QStringLiteral("Select * From DictionaryFields Where TableName = '%1' Order By FieldId")
                                     .arg(GridTable(k)));
            // A grid without dictionary rows to read is passed over, while one that fails to
            // configure ends the whole set-up.
            if (!mRecordset)
                continue;
            if (!ConfigureGridFromDictionary(GRDetail[k], mRecordset))
                return false;
        }
        // A request without an auditee stores 0, which names no employee:
        // its cell shows blank rather than the bare 0.
        if (const int at = GRDetail[7]->columnIndex(QStringLiteral("AuditadoId")); at >= 0) {
            // The column is a copy, so the added item takes effect only through the setColumn call
            // below.
            qv::grid::GridColumn auditee = GRDetail[7]->column(at);
            auditee.valueItems.prepend({QStringLiteral("0"), QString()});
            GRDetail[7]->setColumn(at, auditee);
        }

        // Main observations in bold red, related ones plain.
        qv::grid::GridStyle root;
        root.bold = true;
        root.foreground = qv::grid::colourFromOle(0xFF0000);
        qv::grid::GridStyle related;
        related.bold = false;
        related.foreground = qv::grid::colourFromOle(0);
        qv::grid::Grid *grid = GRDetail[8];
        grid->addRowStyle(QStringLiteral("ObservacionRaizSI"), root);
        grid->addRowStyle(QStringLiteral("ObservacionRaizNO"), related);
        // The two conditions split the rows on ObservacionRelacionId: 0 marks a main observation,
        // another value a related one.
        grid->addStyleCondition(QStringLiteral("ObservacionRaizSI"), QStringLiteral("ObservacionRelacionId"),
                                qv::grid::Grid::OperatorEqual, 0);
        grid->addStyleCondition(QStringLiteral("ObservacionRaizNO"), QStringLiteral("ObservacionRelacionId"),
                                qv::grid::Grid::OperatorNotEqual, 0);

        // GRDetail may have empty places, hence the null test; the widths go to the grids outside
        // the four above as well.
        for (qv::grid::Grid *g : GRDetail)
            if (g)
                ApplyDictionaryWidths(g);
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "FObservacionesABM.ApplyDictionary:" << e.what();
    }
    return false;
}

// Fills the lists from the tags that ApplyDictionary set, then builds the state menu with the
// rights of the user's level. Both parts load through mRecordset, so its former content is lost.
bool FObservacionesABM::LoadLists()
{
    try {
        for (ComboBox *combo : combos()) {
            const QString tag = combo->tag();
            // The separator is tested first, since such a tag is data and must not be sent to the
            // database as a query.
            if (tag.contains(QLatin1Char('|'))) {
                LoadArray(combo, tag);
            } else if (!tag.isEmpty()) {
                mRecordset = GetData(tag);
                QCoreApplication::processEvents();
                LoadRecordSet(combo, mRecordset);
            }
            QCoreApplication::processEvents();
        }
        // Adds 101 plain numbers, 0 to 100, so an item's text is also its value.
        for (int n = 0; n <= 100; ++n)
            cboPCTAvance->addItem(QString::number(n));

        mRecordset = GetData(QStringLiteral("Select * From TipoEstadosSeguimiento Where IsEnabled = 1 Order By EstadoId"));
        if (!mRecordset)
            return false;
        const ModuleSettings &s = Settings();
        int k = 0;
        for (mRecordset->moveFirst(); !mRecordset->isEOF(); mRecordset->moveNext(), ++k) {
            // The menu already has its first item, so row 0 reuses it and each later row appends
            // one; three states add two items. This keeps mnuEstado[k] valid on the next line.
            if (k > 0)
                mnuEstado << mnuEstados->addAction(QString());
            QAction *item = mnuEstado[k];
            // ChangeEstado writes this caption into the action log as the action's text, so a new
            // wording here also changes what later entries say.
            item->setText(QStringLiteral("Cambiar a Estado ( ") + TextOf(mRecordset->value(QStringLiteral("Estado")))
                          + QStringLiteral(" )"));
            // The item changes to its own row's state, whatever states
            // before it are disabled; the rights go by position.
            item->setData(int(mRecordset->value(QStringLiteral("EstadoId")).toInt()));
            bool enabled = false;
            // In consulting mode the items stay disabled whatever the level is.
            if (mMode != QLatin1String("CON")) {
                switch (s.mUserLevel) {
                case LevelAdministrator:
                    enabled = true;
                    break;
                case LevelManagement:
                    // Positions count from 1. If the enabled states have the ids 1 and 3, the
                    // second item asks for position 2 although it changes to state 3.
                    enabled = StateGranted(s.mEstadosNivelGer, k + 1);
                    break;
                case LevelSupervisor:
                    enabled = StateGranted(s.mEstadosNivelSup, k + 1);
                    break;
                case LevelAuditor:
                    enabled = StateGranted(s.mEstadosNivelAud, k + 1);
                    break;
                default: // the user could not be loaded: no rights
                    enabled = false;
                }
            }
            item->setEnabled(enabled);
        }
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "FObservacionesABM.LoadLists:" << e.what();
    }
    return false;
}

bool FObservacionesABM::DictionaryLocked(const QWidget *picker)
{
    // A picker that had no dictionary row lacks the property, and a missing property reads as
    // false, so it counts as unlocked.
    return picker->property(kDictionaryLocked).toBool();
}

// Puts the controls back to their dictionary defaults and replaces the current record by an
// unsaved one, so that the next save adds an observation instead of updating the one shown before.
bool FObservacionesABM::ClearScreen()
{
    // Whatever an imported observation locked before, a new one can be typed.
    for (TextBox *text : textBoxes()) {
        text->setText(text->fieldName());
        text->setEnabled(true);
        text->setLocked(false);
    }
    for (ComboBox *combo : combos()) {
        combo->Find(combo->fieldName());
        combo->setEnabled(true);
        combo->setReadOnly(false);
    }
    for (DatePicker *date : datePickers()) {
        date->setValue(qv::sys::today());
        // The lock comes from the dictionary and not from the picker, which may still be locked by
        // the observation shown before.
        date->setLocked(DictionaryLocked(date));
    }
    // Consulting saves nothing: its editors are read, never typed into.
    for (QVEditorCtl *editor : editors()) {
        editor->setTextRTF(QString());
        editor->setEnabled(true);
        editor->setReadOnly(mMode == QLatin1String("CON"));
    }
    // Nothing of the observation shown before may reach the next save.
    mObservacionActual = ObservacionRecord{};
    // The key -1 means not stored yet: SaveObservacion takes a new key for it, and the state and
    // extension commands refuse it.
    mObservacionActual.ObservacionSeguimientoId = -1;
    // ReadHeader turns state 0 into state 1 when the observation is saved.
    mObservacionActual.EstadoId = 0;
    // An observation typed on the cleared screen belongs to this year, as
    // one begun with "Nueva": the reports by fiscal year find it.
    mObservacionActual.EjercicioId = qv::sys::today().year();
    lblEstadoId->setText(QStringLiteral("Estado"));
    dtpAuditoriaFecha->setHasDate(true);
    dtpCorreccionEstimada->setHasDate(true);
    // The picker was given today's date above but shows none, so PickerDate takes it as emptied
    // and a save stores the empty date, not today.
    dtpCorreccionReal->setHasDate(false);
    QCoreApplication::processEvents();
    for (qv::grid::Grid *grid : GRDetail) {
        if (!grid)
            continue;
        // An observation without a stored key has nothing for detail rows to belong to, so the
        // grids are emptied and closed to editing.
        grid->removeAllRows();
        grid->setEnabled(false);
        grid->setAllowEdit(false);
        grid->setAllowAddRows(false);
        grid->setAllowDeleteRows(false);
    }
    DisableDetailButtons();
    SetToolbarByMode();
    return false;
}

} // namespace QvSeguimiento
