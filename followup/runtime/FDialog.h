// The modal dialog every follow-up dialog is built on: a borderless window
// covered by a framed panel, faded in by a timer from the moment it loads,
// dragged by its body with the left button, closed by its own "X" (as
// Cancel), run through the UI service and answering a result code: 4
// accepted, 1 cancelled or closed, 0 nothing shown. Values go in and out
// through the derived dialog's public members.
#pragma once
#include "automation/Object.h"
#include "data/Recordset.h"
#include "runtime/QVFrameContainer.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTimer;

namespace QvSeguimiento {

enum DialogResult : int { ResultNone = 0, ResultCancelled = 1, ResultAccepted = 4 };

class FDialog : public QDialog
{
    Q_OBJECT
public:
    // `fadeStep` is added to the opacity (0..255) every 100 ms.
    FDialog(const QString &formName, int fadeStep, int widthTwips, int heightTwips, QWidget *parent = nullptr);
    ~FDialog() override;

    int resultCode() const { return m_result; }
    int fadeLevel() const { return m_fadeLevel; }
    int beeps() const { return m_beeps; }
    // One fade step (the timer's tick); public so a test can run the fade.
    void fadeTick();
    // Whether the fade ends with a beep (the default); a silent dialog clears it.
    void setFadeBeep(bool beep) { m_fadeBeep = beep; }

    // The dialog's data-access object; null when it could not be created.
    qv::ObjectPtr dataAccess() const { return m_procedure; }
    // The record set last handed to a combo box by FillCombosFromTags.
    qv::data::RecordsetPtr lastComboRecordset() const { return m_lastCombo; }

    static int px(int twips) { return twips / 15; }
    static int twips(int pixels) { return pixels * 15; }

    QvInformes::QVFrameContainer *QVContainer = nullptr;
    QPushButton *cmdQuit = nullptr;
    QTimer *tmrFade = nullptr;

protected:
    // The form's load step; a derived dialog calls it once its controls exist.
    void Form_Load();
    bool CreateDataAccess();
    bool FillCombosFromTags();

    // OK: result 4 and the outputs read from the controls; Cancel and X:
    // result 1 and the outputs the dialog clears. Both close the dialog,
    // OK only when the dialog's checks accept what was typed.
    void acceptDialog();
    void cancelDialog();
    // The dialog's checks on OK; false (after telling the user why) keeps
    // the dialog open with what was typed. By default: no date picker holds
    // a text that is no date.
    virtual bool acceptable();
    virtual void readOutputs() {}
    virtual void clearOutputs() {}

    // Shows the dialog modally through the UI service (unattended: the
    // scripted button is pressed at once) and returns the result code.
    int runModal(const QString &text = {});

    QPushButton *makeButton(const char *name, const QString &caption, QWidget *parent);
    // The frame over the window less its left 60 and bottom 50 twips, with
    // "X" and "-" at its top right; gives the frame's width and height in twips.
    QSize LayoutFrame(QPushButton *maximise);
    // "-": maximises the dialog, or restores it when maximised.
    void ToggleMaximised();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_fadeStep;
    int m_fadeLevel = 0;
    int m_result = ResultNone;
    int m_beeps = 0;
    bool m_fadeBeep = true;
    bool m_dragging = false;
    QPoint m_dragOffset;
    qv::ObjectPtr m_procedure;
    qv::data::RecordsetPtr m_lastCombo;
};

// The first date picker on `form` whose typed text is no date: the user is
// told ("Atención, ...") and the picker takes the focus. True when none.
bool TypedDatesValid(QWidget *form);
// The message for a typed text that is no date.
QString InvalidDateText(const QString &typed);

// The combo-box Tag rule, also used by the screens' list loaders: a Tag
// with "|" is a literal list of items, any other Tag a query whose rows fill
// the combo. Combos are taken in the order they were created; false at the
// first one that fails (the later ones stay unfilled).
bool FillCombosFromTags(QWidget *form, const qv::ObjectPtr &procedure, qv::data::RecordsetPtr *last = nullptr);
// Items of a literal list, separated by "|".
void LoadArray(QComboBox *combo, const QString &items);
// One item per row: the row's fields joined by " - " (id first). No record
// set leaves the combo empty.
void LoadRecordSet(QComboBox *combo, const qv::data::RecordsetPtr &rows);
// As LoadRecordSet, with an empty item 0 that stands for "no filter"; the
// combo starts on it.
void LoadRecordSetWithBlank(QComboBox *combo, const qv::data::RecordsetPtr &rows);
// The id of the chosen item: the whole number before the first "-"; 0 when
// the combo's text is empty.
qint32 ComboValue(const QComboBox *combo);

} // namespace QvSeguimiento
