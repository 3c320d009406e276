// FQVMsgBox: the custom message box of both modules. A borderless modal
// window that fades in, beeps once fully opaque, can be dragged by its
// background and closes with the code of the button pressed. The follow-up
// module builds it with its own fade step and Cancel beside OK (ModuleBuild).
#pragma once
#include "runtime/ModuleBuild.h"
#include "runtime/QVFrameContainer.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class QScreen;
class QScrollArea;
class QTimer;

namespace QvInformes {

class FQVMsgBox : public QDialog
{
    Q_OBJECT
public:
    // Result codes written by the buttons (the box's own, not the system's).
    enum Code { Abort = 0, Cancel = 1, Ignore = 2, No = 3, OK = 4, Retry = 5, Yes = 6, Print = 7 };

    explicit FQVMsgBox(ModuleBuild build = ModuleBuild::Informes, QWidget *parent = nullptr);
    ~FQVMsgBox() override;

    // Button set (bits 0 to 2) and icon bits (16 to 64); set before Load.
    int QVButtons = 0;
    // Arranges the buttons of the set, shows the picture, starts the fade.
    void Load();
    // Shows the box modally through the UI service and returns the code of
    // the button pressed; 0 when the box was closed any other way. The box
    // is first fitted to its text (FitMessage).
    int ShowForm();
    // Makes room for the message's text: a text of up to four lines keeps
    // the box's own 7,785 x 2,310 twips; a longer one grows the box in
    // height, its buttons moving down, up to two thirds of the display's
    // height, and scrolls beyond that. Width, colours and buttons stay.
    void FitMessage();
    // Whether the message scrolls (a text taller than the box may grow).
    bool messageScrolls() const { return m_scroll != nullptr; }

    // Lines `text` takes in the message, at its width and in its font.
    static int MessageLines(const QString &text);
    // Lines the message shows without scrolling on `screen` (the primary
    // screen when null): four, and as many more as the box may grow.
    static int MessageLinesShown(const QScreen *screen = nullptr);

    // The module-wide reference to the box on screen.
    static FQVMsgBox *current();
    class CurrentScope
    {
    public:
        explicit CurrentScope(FQVMsgBox *box);
        ~CurrentScope();
        CurrentScope(const CurrentScope &) = delete;
        CurrentScope &operator=(const CurrentScope &) = delete;

    private:
        QPointer<FQVMsgBox> m_previous;
    };

    // One fade step (the timer's tick); public so a test can run the fade.
    void fadeTick();
    int alpha() const { return m_alpha; }
    int beeps() const { return m_beeps; }
    int resultCode() const { return m_result; }
    ModuleBuild build() const { return m_build; }
    // Roles of the visible buttons, left to right ("OK", "Yes", ...).
    QStringList visibleButtonRoles() const;

    // One pixel is 15 twips on the box's 96-dpi grid.
    static int px(int twips) { return twips / 15; }

    QVFrameContainer *QVContainer = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdIgnore = nullptr;
    QPushButton *cmdAbort = nullptr;
    QPushButton *cmdRetry = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;
    QPushButton *cmdQuit = nullptr;
    QLabel *IType = nullptr;
    QLabel *LMessage = nullptr;
    QTimer *tmrFade = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPushButton *makeButton(const char *name, const QString &caption, int left, int code, const char *role);
    void press(const QString &role);
    void placeButton(QPushButton *button, int left, bool visible);

    ModuleBuild m_build;
    QScrollArea *m_scroll = nullptr;
    int m_result = 0;
    int m_alpha = 0;
    int m_beeps = 0;
    QString m_pressedRole;
    bool m_dragging = false;
    bool m_dragLines = false;
    QPoint m_dragOffset;
};

} // namespace QvInformes
