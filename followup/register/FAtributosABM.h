// FAtributosABM: the dialog of an element's free attributes. Up to ten
// slots are claimed by the rows of DictionaryAtributos for mTableName, each
// a text box (maximum length, suggestions), a list, a three-state check box
// or a date; values go in and out as texts by their field name
// ("Atributo001" .. "Atributo010").
#pragma once
#include "runtime/FDialog.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace qv::widgets {
class ComboBox;
class DatePicker;
class TextBox;
} // namespace qv::widgets

namespace QvSeguimiento {

class FAtributosABM : public FDialog
{
    Q_OBJECT
public:
    static constexpr int kSlots = 10;

    explicit FAtributosABM(QWidget *parent = nullptr);

    QString mTableName;
    QString mElemento;
    QString mAtributo001, mAtributo002, mAtributo003, mAtributo004, mAtributo005;
    QString mAtributo006, mAtributo007, mAtributo008, mAtributo009, mAtributo010;

    // The value a field name edits; nullptr for any other name.
    QString *Value(const QString &fieldName);

    // 4 accepted, 1 cancelled, 0 when the dictionary gives no slot or
    // preparing failed (nothing shown).
    int ShowForm();
    bool LoadQVCombo(qv::widgets::ComboBox *combo, const QString &source);

    QLabel *lblTitulo = nullptr;
    qv::widgets::TextBox *txtElemento = nullptr;
    QFrame *QVClasificacion = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    // Slots 1 to 10 at indexes 0 to 9.
    QLabel *lblAtributoId[kSlots] = {};
    qv::widgets::TextBox *txtAtributoId[kSlots] = {};
    qv::widgets::ComboBox *cboAtributoId[kSlots] = {};
    qv::widgets::DatePicker *dtpAtributoId[kSlots] = {};
    QCheckBox *chkAtributoId[kSlots] = {};

protected:
    void readOutputs() override;

private:
    bool BuildAtributos();
    bool LoadAtributos();
    bool IsBareList(int slot) const;
    // What every control would hand back, by field name, in the order OK reads them.
    QList<std::pair<QString, QString>> ControlValues() const;
    QList<std::pair<QString, QString>> m_shown;
    qv::data::RecordsetPtr m_dictionary;
    qv::data::RecordsetPtr m_suggestions;
};

} // namespace QvSeguimiento
