// The request dialog a report entry of the menu window opens before the
// report is built: the selection its filter carries (audit, entity, dates),
// the output format, the paper and orientation, and the filter text built
// from them, which an expert may edit under "Avanzado".
#pragma once
#include "ReportCatalog.h"
#include "ReportFilters.h"
#include "ReportOptions.h"
#include "RequestData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace qv::widgets {
class DatePicker;
}

namespace qv::host {

class ReportRequestDialog : public QDialog
{
    Q_OBJECT
public:
    ReportRequestDialog(const ReportEntry &entry, const RequestData &data, QWidget *parent = nullptr);

    ReportSelection selection() const;
    QString filterText() const;
    // The request as `quovant report` would make it from its command line.
    ReportOptions options() const;
    bool canAccept() const;

    // The last choices of the report's family, kept in the settings store.
    void restoreChoices();
    void saveChoices() const;
    // Settings-store section of a menu family's choices.
    static QString settingsSection(const QString &family);

private:
    void fillAudits();
    void fillModels();
    void followAuditDate();
    void updateFilter();
    QString description() const;

    ReportEntry m_entry;
    RequestData m_data;
    QComboBox *m_entity = nullptr;
    QLineEdit *m_auditSearch = nullptr;
    QTreeWidget *m_audits = nullptr;
    QLabel *m_noAudits = nullptr;
    QCheckBox *m_useDate = nullptr;
    // Dates are typed (what is typed over a selection is the date kept) or
    // picked from the calendar their arrow drops down.
    widgets::DatePicker *m_date = nullptr;
    widgets::DatePicker *m_from = nullptr;
    widgets::DatePicker *m_to = nullptr;
    QComboBox *m_plan = nullptr;
    QComboBox *m_year = nullptr;
    QComboBox *m_risk = nullptr;
    QComboBox *m_state = nullptr;
    QComboBox *m_model = nullptr;
    QLabel *m_noModels = nullptr;
    QComboBox *m_format = nullptr;
    QComboBox *m_paper = nullptr;
    QComboBox *m_orientation = nullptr;
    QPlainTextEdit *m_filter = nullptr;
    QCheckBox *m_advanced = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace qv::host
