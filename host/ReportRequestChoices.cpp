// The request dialog's memory: the last choices of each menu family (format,
// paper, orientation, entity, audit, plan, rating model and period), kept in
// the per-user settings store and offered again by the next dialog of the
// family.
#include "ReportRequestDialog.h"

#include "system/SettingsStore.h"
#include "widgets/DatePicker.h"

#include <QComboBox>
#include <QTreeWidget>
#include <optional>

namespace qv::host {
namespace {

// Matched by position with reportFamilies(), so both lists need the same order. A key that is
// renamed or moved cuts a family off from the choices already stored for it.
const QStringList &familyKeys()
{
    static const QStringList keys{QStringLiteral("OrdenesAnaliticos"), QStringLiteral("Seguimiento"),
                                  QStringLiteral("Sinteticos"),        QStringLiteral("PapelesTrabajo"),
                                  QStringLiteral("Calificacion"),      QStringLiteral("Eventos")};
    return keys;
}

// Kept as yyyy-mm-dd, whatever the regional short date.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

// A family that reportFamilies() does not hold has index -1, and value() then falls back to
// "Otros", a section all such families share. The family at index 1 gets the section ending in
// "Informes/Seguimiento".
QString ReportRequestDialog::settingsSection(const QString &family)
{
    const int i = reportFamilies().indexOf(family);
    return QStringLiteral("Software/Quovant/Host/Informes/") + familyKeys().value(i, QStringLiteral("Otros"));
}

// Needs the widgets the constructor makes. What is stored but no longer offered is passed over,
// and the field keeps what it shows.
void ReportRequestDialog::restoreChoices()
{
    const QString section = settingsSection(m_entry.family);
    // Tells "never stored" from "stored as empty". An empty entity id is a real choice, the
    // "(Todas)" item, and has to be found again as such.
    const auto stored = [&section](const char *key) -> std::optional<QString> {
        if (!sys::SettingsStore::contains(section, QString::fromLatin1(key)))
            return std::nullopt;
        return sys::SettingsStore::value(section, QString::fromLatin1(key)).toString();
    };
    // Matches the visible text because the item data of these combos is only a position in a
    // table, which would point to another entry once the table is reordered.
    const auto pickText = [&stored](QComboBox *combo, const char *key) {
        if (const auto v = stored(key); combo && v && combo->findText(*v) >= 0)
            combo->setCurrentIndex(combo->findText(*v));
    };
    // Matches the row id, so a renamed entity or plan is still found. The combo is null when this
    // report has no such field.
    const auto pickData = [&stored](QComboBox *combo, const char *key) {
        if (const auto v = stored(key); combo && v && combo->findData(*v) >= 0)
            combo->setCurrentIndex(combo->findData(*v));
    };
    pickText(m_format, "Formato");
    pickText(m_paper, "Papel");
    pickText(m_orientation, "Orientacion");
    // Comes before the model and the audit: a change of entity refills both lists, and the stored
    // rows are then looked up among those of that entity.
    pickData(m_entity, "Entidad");
    pickData(m_plan, "Plan");
    pickData(m_model, "Modelo");
    if (m_audits) {
        // With nothing stored the id is empty, which matches the "(Todas las auditorías)" row
        // where there is one. Making a row current also sets the report date from that audit,
        // which is why that date is not stored.
        const QString audit = stored("Auditoria").value_or(QString());
        for (int i = 0; i < m_audits->topLevelItemCount(); ++i)
            if (m_audits->topLevelItem(i)->data(0, Qt::UserRole).toString() == audit)
                m_audits->setCurrentItem(m_audits->topLevelItem(i));
    }
    // The period: a stored one that no longer reads as a period is ignored.
    if (m_from && m_to) {
        // A missing entry is read as an empty text and gives an invalid date. The two dates are
        // restored together or not at all.
        const QDate from = QDate::fromString(stored("Desde").value_or(QString()), DateFormat);
        const QDate to = QDate::fromString(stored("Hasta").value_or(QString()), DateFormat);
        if (from.isValid() && to.isValid() && from <= to) {
            m_from->setValue(from);
            m_to->setValue(to);
        }
    }
    // The steps above emit no signal where nothing changed, so the filter is brought up to date
    // here in any case.
    updateFilter();
}

// Fields this report lacks are skipped, which leaves the values stored by other reports of the
// family in place. Year, risk, state and the single date are not kept.
void ReportRequestDialog::saveChoices() const
{
    const QString section = settingsSection(m_entry.family);
    sys::SettingsStore::setValue(section, QStringLiteral("Formato"), m_format->currentText());
    sys::SettingsStore::setValue(section, QStringLiteral("Papel"), m_paper->currentText());
    sys::SettingsStore::setValue(section, QStringLiteral("Orientacion"), m_orientation->currentText());
    sys::SettingsStore::setValue(section, QStringLiteral("Entidad"), m_entity->currentData().toString());
    if (m_plan)
        sys::SettingsStore::setValue(section, QStringLiteral("Plan"), m_plan->currentData().toString());
    if (m_model)
        sys::SettingsStore::setValue(section, QStringLiteral("Modelo"), m_model->currentData().toString());
    if (m_audits)
        sys::SettingsStore::setValue(section, QStringLiteral("Auditoria"), selection().auditId);
    if (m_from && m_to) {
        sys::SettingsStore::setValue(section, QStringLiteral("Desde"), m_from->value().toString(DateFormat));
        sys::SettingsStore::setValue(section, QStringLiteral("Hasta"), m_to->value().toString(DateFormat));
    }
}

} // namespace qv::host
