// Widgets are named (objectName) so that tests and scripts can fill the
// dialog the way a person would.
#include "ReportRequestDialog.h"
#include "system/Clock.h"
#include "widgets/DatePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::host {
namespace {

// Where an audit's report date rides on its list item.
constexpr int ReportDateRole = Qt::UserRole + 1;

// One entry of the format, paper and orientation tables. Only the format table uses `preview`; the
// others set it to -1.
struct Choice
{
    const char *text;
    int value;
    int preview; // -1: not written
};

// ExportFormat and Preview of each format offered.
const Choice Formats[] = {{"Vista previa", 1, 1}, {"Imprimir", 1, 0}, {"PDF", 2, -1},
                          {"RTF", 3, -1},          {"Hoja de cálculo", 4, -1}, {"Documento", 5, -1},
                          {"HTML", 6, -1},         {"Texto", 0, -1}};
// The first entry of each table is what a new dialog shows, since a combo box selects the first
// item added to it. The numbers match those of the command line tables.
const Choice Papers[] = {{"A4", 9, -1}, {"Carta", 1, -1}, {"Oficio", 5, -1}, {"A3", 8, -1}};
const Choice Orientations[] = {{"Vertical", 1, -1}, {"Horizontal", 2, -1}};

// The item data is the position in the table, and options() uses it as a subscript, so each combo
// has to be read back through the table it was built from. The texts go through fromUtf8 because
// "Hoja de cálculo" has an accent.
template <size_t N>
QComboBox *choiceCombo(const char *name, const Choice (&choices)[N], QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (size_t i = 0; i < N; ++i)
        combo->addItem(QString::fromUtf8(choices[i].text), static_cast<int>(i));
    return combo;
}

widgets::DatePicker *dateEdit(const char *name, const QDate &date, QWidget *parent)
{
    auto *edit = new widgets::DatePicker(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValue(date);
    return edit;
}

// A date the dialog proposes is shown, also in a field the user emptied.
void propose(widgets::DatePicker *edit, const QDate &date)
{
    edit->setValue(date);
    edit->setHasDate(true);
}

// The date a field shows; none when it is blank or holds a text that is no date.
QDate shownDate(const widgets::DatePicker *edit) { return edit->hasDate() ? edit->value() : QDate(); }

// The first item carries an empty id, which the filter builders take as "no clause", so an
// untouched combo does not restrict the report. With showId an item reads "3 - name"; without it,
// just the name.
QComboBox *optionalCombo(const char *name, const QList<NamedRow> &rows, bool showId, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItem(QStringLiteral("(Todos)"), QString());
    for (const NamedRow &r : rows)
        combo->addItem(showId ? QStringLiteral("%1 - %2").arg(r.id, r.name) : r.name, r.id);
    return combo;
}

// The audits, a row each: a click or a key brings the row into view up or
// down but never scrolls sideways, which would hide the number and the year
// behind a long name.
class AuditList : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    void scrollTo(const QModelIndex &index, ScrollHint hint) override
    {
        // Read before the base call, which may move the bar, and put back after it.
        const int across = horizontalScrollBar()->value(); // in pixels
        QTreeWidget::scrollTo(index, hint);
        horizontalScrollBar()->setValue(across);
    }
};

// The same four codes for which followUpPeriodFilter adds a plan clause. A code listed here alone
// would show a plan field without effect; one listed there alone would never receive a plan from
// this dialog.
bool takesPlan(const QString &code)
{
    return code == QLatin1String("C06R28") || code == QLatin1String("C06R29") || code == QLatin1String("C06R30")
        || code == QLatin1String("C06R32");
}

} // namespace

// Builds only the fields the report's style needs. The other widget pointers have to stay null,
// since every later method tells from them which fields exist.
ReportRequestDialog::ReportRequestDialog(const ReportEntry &entry, const RequestData &data, QWidget *parent)
    : QDialog(parent), m_entry(entry), m_data(data)
{
    setObjectName(QStringLiteral("reportRequestDialog"));
    setWindowTitle(menuText(entry, true));
    const FilterStyle style = entry.style;
    const bool auditStyle = style == FilterStyle::AuditAndDate || style == FilterStyle::Audit;
    const bool listsAudits = auditStyle || style == FilterStyle::FollowUpKeyword;
    // The three styles named here always put an entity into their filter, so they get no "(Todas)"
    // item and canAccept() insists on an id.
    const bool entityOptional = style != FilterStyle::FollowUpPeriod && style != FilterStyle::FollowUpDate
                                && style != FilterStyle::EntityAudits;

    auto *layout = new QVBoxLayout(this);
    auto *selectionBox = new QGroupBox(QStringLiteral("Selección"), this);
    auto *form = new QFormLayout(selectionBox);
    layout->addWidget(selectionBox);

    m_entity = new QComboBox(selectionBox);
    m_entity->setObjectName(QStringLiteral("entityCombo"));
    // The empty id stands for every entity: fillAudits() and fillModels() then list all rows, and
    // the filter gets no entity clause.
    if (entityOptional)
        m_entity->addItem(QStringLiteral("(Todas)"), QString());
    for (const NamedRow &e : data.entities)
        m_entity->addItem(QStringLiteral("%1 - %2").arg(e.id, e.name), e.id);
    form->addRow(QStringLiteral("Entidad:"), m_entity);

    if (listsAudits) {
        m_auditSearch = new QLineEdit(selectionBox);
        m_auditSearch->setObjectName(QStringLiteral("auditSearch"));
        m_auditSearch->setPlaceholderText(QStringLiteral("Escriba para filtrar por número, año, nombre o estado"));
        form->addRow(QStringLiteral("Buscar:"), m_auditSearch);
        m_audits = new AuditList(selectionBox);
        m_audits->setObjectName(QStringLiteral("auditList"));
        m_audits->setRootIsDecorated(false);
        m_audits->setHeaderLabels({QStringLiteral("Número"), QStringLiteral("Año"), QStringLiteral("Auditoría"),
                                   QStringLiteral("Estado")});
        m_audits->setMinimumHeight(150);
        form->addRow(QStringLiteral("Auditoría:"), m_audits);
        m_noAudits = new QLabel(QStringLiteral("No hay auditorías en la base de datos"), selectionBox);
        m_noAudits->setObjectName(QStringLiteral("noAuditsLabel"));
        m_noAudits->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
        // Shown only when the data holds no audits at all, not when the search or the entity hides
        // them. A follow-up report can run without an audit, so there the label stays hidden.
        m_noAudits->setVisible(auditStyle && data.audits.isEmpty());
        form->addRow(m_noAudits);
    }

    const QDate today = qv::sys::today();
    if (style == FilterStyle::AuditAndDate || style == FilterStyle::FollowUpDate) {
        m_date = dateEdit("dateEdit", today, selectionBox);
        form->addRow(style == FilterStyle::AuditAndDate ? QStringLiteral("Fecha del informe:")
                                                        : QStringLiteral("Fecha de seguimiento:"),
                     m_date);
    } else if (style == FilterStyle::FollowUpKeyword) {
        // The date is optional for this style. While the box is unchecked selection() leaves the
        // date invalid, and the filter gets no date clause.
        m_useDate = new QCheckBox(QStringLiteral("Fecha de seguimiento:"), selectionBox);
        m_useDate->setObjectName(QStringLiteral("useDateCheck"));
        m_date = dateEdit("dateEdit", today, selectionBox);
        // Matches the unchecked box by hand, because toggled() is emitted only on a change.
        m_date->setEnabled(false);
        form->addRow(m_useDate, m_date);
        connect(m_useDate, &QCheckBox::toggled, m_date, &QWidget::setEnabled);
        connect(m_useDate, &QCheckBox::toggled, this, &ReportRequestDialog::updateFilter);
        m_year = optionalCombo("yearCombo", data.years, false, selectionBox);
        m_risk = optionalCombo("riskCombo", data.risks, true, selectionBox);
        m_state = optionalCombo("stateCombo", data.followUpStates, true, selectionBox);
        form->addRow(QStringLiteral("Ejercicio:"), m_year);
        form->addRow(QStringLiteral("Riesgo:"), m_risk);
        form->addRow(QStringLiteral("Estado:"), m_state);
    } else if (style == FilterStyle::FollowUpPeriod) {
        // The period starts as the current year so far: on 2010-09-08 it runs from 2010-01-01 to
        // 2010-09-08.
        m_from = dateEdit("fromEdit", QDate(today.year(), 1, 1), selectionBox);
        m_to = dateEdit("toEdit", today, selectionBox);
        form->addRow(QStringLiteral("Desde:"), m_from);
        form->addRow(QStringLiteral("Hasta:"), m_to);
        if (takesPlan(entry.code)) {
            m_plan = new QComboBox(selectionBox);
            m_plan->setObjectName(QStringLiteral("planCombo"));
            m_plan->addItem(QStringLiteral("(Todos)"), QString());
            for (const NamedRow &p : data.plans)
                m_plan->addItem(QStringLiteral("%1 - %2").arg(p.id, p.name), p.id);
            form->addRow(QStringLiteral("Plan:"), m_plan);
        }
    } else if (style == FilterStyle::WorkPlan) {
        // One plan is always chosen: the reports print one methodology tree.
        m_plan = new QComboBox(selectionBox);
        m_plan->setObjectName(QStringLiteral("planCombo"));
        for (const NamedRow &p : data.plans)
            m_plan->addItem(QStringLiteral("%1 - %2").arg(p.id, p.name), p.id);
        form->addRow(QStringLiteral("Plan:"), m_plan);
    } else if (style == FilterStyle::EntityAudits) {
        m_year = optionalCombo("yearCombo", data.years, false, selectionBox);
        form->addRow(QStringLiteral("Ejercicio:"), m_year);
    } else if (style == FilterStyle::RatingModel) {
        // Left empty here; fillModels() fills it, as its rows depend on the entity.
        m_model = new QComboBox(selectionBox);
        m_model->setObjectName(QStringLiteral("modelCombo"));
        form->addRow(QStringLiteral("Modelo:"), m_model);
        m_noModels = new QLabel(QStringLiteral("No hay modelos de calificación en la base de datos"), selectionBox);
        m_noModels->setObjectName(QStringLiteral("noModelsLabel"));
        m_noModels->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
        form->addRow(m_noModels);
    }

    auto *outputBox = new QGroupBox(QStringLiteral("Salida"), this);
    auto *output = new QFormLayout(outputBox);
    m_format = choiceCombo("formatCombo", Formats, outputBox);
    m_paper = choiceCombo("paperCombo", Papers, outputBox);
    m_orientation = choiceCombo("orientationCombo", Orientations, outputBox);
    output->addRow(QStringLiteral("Formato:"), m_format);
    output->addRow(QStringLiteral("Papel:"), m_paper);
    output->addRow(QStringLiteral("Orientación:"), m_orientation);
    layout->addWidget(outputBox);

    auto *filterBox = new QGroupBox(QStringLiteral("Filtro del informe"), this);
    auto *filterLayout = new QVBoxLayout(filterBox);
    m_filter = new QPlainTextEdit(filterBox);
    m_filter->setObjectName(QStringLiteral("filterText"));
    m_filter->setReadOnly(true);
    m_filter->setMaximumHeight(70);
    m_advanced = new QCheckBox(QStringLiteral("Avanzado"), filterBox);
    m_advanced->setObjectName(QStringLiteral("advancedCheck"));
    m_advanced->setToolTip(QStringLiteral("Permite editar el filtro a mano"));
    filterLayout->addWidget(m_filter);
    filterLayout->addWidget(m_advanced);
    layout->addWidget(filterBox);

    m_buttons = new QDialogButtonBox(this);
    m_buttons->setObjectName(QStringLiteral("buttons"));
    // updateFilter() finds this button by its object name to enable or disable it, so the two
    // names have to stay the same.
    m_buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("acceptButton"));
    m_buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The signals are connected after the fields are filled, so adding the first items sets
    // nothing off. In this handler the lists are refilled first, because the filter reads the
    // current audit and model from them.
    connect(m_entity, &QComboBox::currentIndexChanged, this, [this] {
        fillAudits();
        fillModels();
        updateFilter();
    });
    if (m_auditSearch)
        connect(m_auditSearch, &QLineEdit::textChanged, this, &ReportRequestDialog::fillAudits);
    if (m_audits)
        connect(m_audits, &QTreeWidget::currentItemChanged, this, [this] {
            // The date goes first, so that the filter is written with the date of the new audit
            // and not of the one before.
            followAuditDate();
            updateFilter();
        });
    // Null entries are fields this report does not have.
    for (widgets::DatePicker *d : {m_date, m_from, m_to})
        if (d)
            connect(d, &QLineEdit::textChanged, this, &ReportRequestDialog::updateFilter);
    for (QComboBox *c : {m_plan, m_year, m_risk, m_state, m_model})
        if (c)
            connect(c, &QComboBox::currentIndexChanged, this, &ReportRequestDialog::updateFilter);
    // Switching on keeps the current text as the start for editing. Switching off discards
    // whatever was typed by hand.
    connect(m_advanced, &QCheckBox::toggled, this, [this](bool on) {
        m_filter->setReadOnly(!on);
        if (!on)
            updateFilter(); // back to the text the choices give
    });

    // Done after the connections, so that selecting the first audit also sets its report date in
    // place of today's.
    fillAudits();
    fillModels();
    updateFilter();
    resize(720, sizeHint().height());
}

// Lists the models of the chosen entity, or all of them when none is chosen, and keeps the current
// model if it is still among them. It does not refresh the filter itself: both callers run
// updateFilter() afterwards.
void ReportRequestDialog::fillModels()
{
    if (!m_model)
        return;
    const QString keep = m_model->currentData().toString();
    const QString entity = m_entity->currentData().toString();
    // Clearing and refilling would otherwise emit index changes and run updateFilter() on a
    // half-filled list.
    const QSignalBlocker quiet(m_model);
    m_model->clear();
    for (const ModelRow &m : m_data.models)
        if (entity.isEmpty() || m.entityId == entity)
            m_model->addItem(QStringLiteral("%1 - %2").arg(m.id, m.name), m.id);
    const int i = m_model->findData(keep);
    // Falls back to the first model when the former one is gone. On an empty list nothing becomes
    // current, the model id is empty and canAccept() refuses.
    m_model->setCurrentIndex(i >= 0 ? i : 0);
    m_noModels->setVisible(m_model->count() == 0);
}

void ReportRequestDialog::followAuditDate()
{
    // An audit report is dated the day the audit's report was issued; the
    // filter asks for that date, so another day finds nothing to print.
    if (m_entry.style != FilterStyle::AuditAndDate || !m_date || !m_audits)
        return;
    const QTreeWidgetItem *item = m_audits->currentItem();
    if (!item)
        return;
    const QDate issued = item->data(0, ReportDateRole).toDate();
    // An audit without a report date gets today's. A date typed by the user is replaced whenever
    // another audit becomes current.
    propose(m_date, issued.isValid() ? issued : qv::sys::today());
}

// Rebuilds the list for the chosen entity and the typed text, and runs again on every change of
// either. The current audit stays current as long as it is still listed.
void ReportRequestDialog::fillAudits()
{
    if (!m_audits)
        return;
    // Read before clear(), which deletes the items.
    const QString keep = m_audits->currentItem() ? m_audits->currentItem()->data(0, Qt::UserRole).toString()
                                                 : QString();
    const QString entity = m_entity->currentData().toString();
    const QString typed = m_auditSearch->text().trimmed();
    m_audits->clear();
    // This row is added before the search is applied, so it is always there and always first. Its
    // empty id leaves the audit clause out of the filter.
    if (m_entry.style == FilterStyle::FollowUpKeyword) {
        auto *all = new QTreeWidgetItem(m_audits, {QString(), QString(), QStringLiteral("(Todas las auditorías)")});
        all->setData(0, Qt::UserRole, QString());
    }
    for (const AuditRow &a : m_data.audits) {
        if (!entity.isEmpty() && a.entityId != entity)
            continue;
        // The typed text is looked for as one piece in the joined cells, so it may span columns:
        // number 15, year 2009 and name "Caja" join to "15 2009 Caja", where "2009 caja" is found
        // but "caja 2009" is not.
        const QStringList cells{a.number, a.year, a.name, a.state};
        if (!typed.isEmpty() && !cells.join(QLatin1Char(' ')).contains(typed, Qt::CaseInsensitive))
            continue;
        auto *item = new QTreeWidgetItem(m_audits, cells);
        // The id and the date have to be on the item before it is made current below, because that
        // signal runs followAuditDate(), which reads the date from it.
        item->setData(0, Qt::UserRole, a.id);
        item->setData(0, ReportDateRole, a.reportDate);
        if (a.id == keep)
            m_audits->setCurrentItem(item);
    }
    // No row was kept, so the first one is taken. In a follow-up list that is the row for all
    // audits, which also covers the case where that row was current before, as its empty id is not
    // looked for in the loop.
    if (!m_audits->currentItem() && m_audits->topLevelItemCount() > 0)
        m_audits->setCurrentItem(m_audits->topLevelItem(0));
    for (int c = 0; c < m_audits->columnCount(); ++c)
        m_audits->resizeColumnToContents(c);
    // Needed when the search or the entity leaves no row: the filter has to be emptied and the
    // accept button disabled even if no current row is reported.
    updateFilter();
}

// A date field that loses the focus while the dialog is taken down writes
// its text again; by then the dialog it would update is half gone.
ReportRequestDialog::~ReportRequestDialog()
{
    // The child widgets are deleted later, by the base class destructor, so the pickers still
    // exist here.
    for (widgets::DatePicker *d : {m_date, m_from, m_to})
        if (d)
            d->disconnect(this);
}

// Reads the fields as they stand. One that this report lacks, or that is blank, stays an empty id
// or an invalid date, which the filter builders and canAccept() take as not chosen.
ReportSelection ReportRequestDialog::selection() const
{
    ReportSelection s;
    s.entityId = m_entity->currentData().toString();
    if (m_audits && m_audits->currentItem())
        s.auditId = m_audits->currentItem()->data(0, Qt::UserRole).toString();
    // Without a check box the date is always in use; with one, only while it is checked.
    if (m_date && (!m_useDate || m_useDate->isChecked()))
        s.date = shownDate(m_date);
    if (m_from)
        s.from = shownDate(m_from);
    if (m_to)
        s.to = shownDate(m_to);
    if (m_plan)
        s.planId = m_plan->currentData().toString();
    if (m_model)
        s.modelId = m_model->currentData().toString();
    // Risk and state are only ever made together with the year, while the reports on an entity's
    // audits have the year alone.
    if (m_year) {
        s.yearId = m_year->currentData().toString();
        if (m_risk)
            s.riskId = m_risk->currentData().toString();
        if (m_state)
            s.stateId = m_state->currentData().toString();
    }
    return s;
}

bool ReportRequestDialog::canAccept() const
{
    // A date field in use that is blank, or holds a text that is no date,
    // gives no period to report on.
    const bool dateInUse = m_date && (!m_useDate || m_useDate->isChecked());
    // A date that is switched off is replaced by null, so a blank but unused field does not block
    // the dialog.
    for (const widgets::DatePicker *d : {dateInUse ? m_date : nullptr, m_from, m_to})
        if (d && !d->hasDate())
            return false;
    const bool needsAudit = m_entry.style == FilterStyle::AuditAndDate || m_entry.style == FilterStyle::Audit;
    // Can happen when the search matches no audit, since the list then has no current row.
    if (needsAudit && selection().auditId.isEmpty())
        return false;
    const bool needsEntity = m_entry.style == FilterStyle::FollowUpPeriod || m_entry.style == FilterStyle::FollowUpDate
                             || m_entry.style == FilterStyle::EntityAudits;
    // A plan or model id is empty when its combo has no rows, and the filter would then compare
    // with an empty text.
    if (m_entry.style == FilterStyle::WorkPlan && selection().planId.isEmpty())
        return false;
    if (m_entry.style == FilterStyle::RatingModel && selection().modelId.isEmpty())
        return false;
    return !(needsEntity && selection().entityId.isEmpty());
}

// Every change in the dialog ends here. In advanced mode the text is left as the user edits it,
// but the accept button still follows the choices, so a filter written by hand does not stand in
// for a missing audit or date.
void ReportRequestDialog::updateFilter()
{
    if (!m_filter || !m_buttons)
        return; // still being built
    // While a needed choice is missing the text is kept empty, so that no half-made condition is
    // shown. A report code without a request form gives an empty text too.
    if (!m_advanced->isChecked())
        m_filter->setPlainText(canAccept() ? buildReportFilter(m_entry.code, selection()).value_or(QString())
                                           : QString());
    if (QPushButton *ok = m_buttons->findChild<QPushButton *>(QStringLiteral("acceptButton")))
        ok->setEnabled(canAccept());
}

QString ReportRequestDialog::filterText() const { return m_filter->toPlainText().trimmed(); }

QString ReportRequestDialog::description() const
{
    // Shown by the reports that print a description of their filter.
    QStringList parts;
    const ReportSelection s = selection();
    if (!s.entityId.isEmpty())
        parts << QStringLiteral("Entidad = %1").arg(s.entityId);
    // Shows the audit's number from the first column, not the id used in the filter. The row for
    // all audits has an empty id and adds nothing.
    if (m_audits && m_audits->currentItem() && !s.auditId.isEmpty())
        parts << QStringLiteral("Auditoría = %1").arg(m_audits->currentItem()->text(0));
    if (s.date.isValid())
        parts << QStringLiteral("Fecha = %1").arg(s.date.toString(QStringLiteral("dd/MM/yyyy")));
    // Testing the first date is enough for an accepted dialog, because canAccept() wants both ends
    // of the period.
    if (s.from.isValid())
        parts << QStringLiteral("Desde = %1 - Hasta = %2")
                     .arg(s.from.toString(QStringLiteral("dd/MM/yyyy")), s.to.toString(QStringLiteral("dd/MM/yyyy")));
    // An audit report may read "Entidad = 1 | Auditoría = 15 | Fecha = 08/09/2010".
    return parts.join(QStringLiteral(" | "));
}

// Gives the same structure as the command line parser, so reportProperties() serves both.
// `selection` stays unset because the filter is already in its final form.
ReportOptions ReportRequestDialog::options() const
{
    ReportOptions o;
    o.code = m_entry.code;
    // Taken from the text box and not rebuilt from the choices, so that changes made in advanced
    // mode count. It is set even when empty, so ReportFilter is always written.
    o.filter = filterText();
    o.parameter = description();
    const Choice &format = Formats[m_format->currentData().toInt()];
    o.exportFormat = format.value;
    // "Imprimir" has preview 0 and writes Preview as false; "PDF" has -1 and leaves the property
    // unwritten.
    if (format.preview >= 0)
        o.preview = format.preview == 1;
    o.paperSize = Papers[m_paper->currentData().toInt()].value;
    o.paperOrientation = Orientations[m_orientation->currentData().toInt()].value;
    return o;
}

} // namespace qv::host
