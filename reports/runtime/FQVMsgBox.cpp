// The message box: layout of its controls (twips on the form, pixels on
// screen), button sets, fade-in, dragging and the modal run.
#include "runtime/FQVMsgBox.h"

#include "ui/UiServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace QvInformes {
namespace {

// &H0098432E, the form's dark blue, as (red, green, blue).
const QColor kFormBlue(0x2E, 0x43, 0x98);
constexpr int kButtonTop = 1800;
constexpr int kButtonWidth = 915;
constexpr int kButtonHeight = 330;
constexpr int kFormWidth = 7785;
constexpr int kFormHeight = 2310;
constexpr int kPanelHeight = 2265;
// The message label: left, top, width, height.
constexpr int kMessageLeft = 1620;
constexpr int kMessageTop = 675;
constexpr int kMessageWidth = 5865;
constexpr int kMessageHeight = 915;
// Lines a message shows in the box's own size.
constexpr int kOwnLines = 4;

QPointer<FQVMsgBox> &currentBox()
{
    static QPointer<FQVMsgBox> box;
    return box;
}

// Any picture of a computer screen, 75 x 81 pixels.
QPixmap screenPicture()
{
    QPixmap pm(75, 81);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(3, 4, 69, 52), 4, 4);          // casing
    p.setBrush(kFormBlue);
    p.drawRect(QRectF(9, 10, 57, 40));                        // screen
    p.setBrush(QColor(170, 170, 175));
    p.drawRect(QRectF(31, 56, 13, 11));                       // neck
    p.drawRoundedRect(QRectF(17, 67, 41, 9), 3, 3);           // foot
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(15, 18), QPointF(40, 18));             // a glint of text
    p.drawLine(QPointF(15, 25), QPointF(52, 25));
    return pm;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(FQVMsgBox::px(left), FQVMsgBox::px(top), FQVMsgBox::px(width), FQVMsgBox::px(height));
}

QFont formFont()
{
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);
    return verdana;
}

QFont messageFont()
{
    QFont font = formFont();
    font.setBold(true);
    return font;
}

// Pixels of `text` wrapped at `width` in the message's font, as the label
// lays it out (lines of fractional height, as the font gives them).
qreal messageHeightF(const QString &text, int width)
{
    return QFontMetricsF(messageFont())
        .boundingRect(QRectF(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .height();
}

int messageHeight(const QString &text, int width) { return int(std::ceil(messageHeightF(text, width))); }

// A message of one line, and each line more (the font's leading goes
// between lines only).
qreal firstLineHeight() { return messageHeightF(QStringLiteral("X"), FQVMsgBox::px(kMessageWidth)); }
qreal lineHeight()
{
    return messageHeightF(QStringLiteral("X\nX"), FQVMsgBox::px(kMessageWidth)) - firstLineHeight();
}

// The label's height in the box's own size: its design height, or four
// lines of its font when they take more (they still end above the buttons).
int ownMessageHeight()
{
    return std::max(FQVMsgBox::px(kMessageHeight),
                    int(std::ceil(firstLineHeight() + (kOwnLines - 1) * lineHeight())));
}

// The tallest the box may grow on `screen`: two thirds of its available height.
int tallestBox(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int own = FQVMsgBox::px(kFormHeight);
    return screen ? std::max(own, screen->availableGeometry().height() * 2 / 3) : own;
}

} // namespace

FQVMsgBox::FQVMsgBox(ModuleBuild build, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_build(build)
{
    setObjectName(QStringLiteral("FQVMsgBox"));
    setModal(true);
    setFixedSize(px(kFormWidth), px(kFormHeight));
    setFont(formFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormBlue);
    pal.setColor(QPalette::ButtonText, palette().color(QPalette::ButtonText));
    setPalette(pal);
    setAutoFillBackground(true);

    QVContainer = new QVFrameContainer(this);
    QVContainer->setGeometry(twipsRect(60, 0, 7720, kPanelHeight));
    QVContainer->setBorderColor(kFormBlue);

    cmdPrint = makeButton("cmdPrint", QStringLiteral("&Imprimir"), 90, Print, "Print");
    cmdOK = makeButton("cmdOK", QStringLiteral("&Ok"), 945, OK, "OK");
    cmdIgnore = makeButton("cmdIgnore", QStringLiteral("&Ignorar"), 1890, Ignore, "Ignore");
    cmdAbort = makeButton("cmdAbort", QStringLiteral("&Abortar"), 2835, Abort, "Abort");
    cmdRetry = makeButton("cmdRetry", QStringLiteral("&Reiterar"), 3780, Retry, "Retry");
    cmdCancel = makeButton("cmdCancel", QStringLiteral("&Cancel"), 4725, Cancel, "Cancel");
    cmdYes = makeButton("cmdYes", QStringLiteral("Si"), 5670, Yes, "Yes");
    cmdNo = makeButton("cmdNo", QStringLiteral("No"), 6615, No, "No");
    cmdQuit = makeButton("cmdQuit", QStringLiteral("X"), 7380, Cancel, "Close");
    cmdQuit->setGeometry(twipsRect(7380, 45, 300, 270));
    QFont bold = cmdQuit->font();
    bold.setBold(true);
    cmdQuit->setFont(bold);
    cmdQuit->setVisible(true);

    IType = new QLabel(QVContainer);
    IType->setObjectName(QStringLiteral("IType"));
    IType->setGeometry(twipsRect(225, 540, 1320, 1275));
    IType->setAlignment(Qt::AlignCenter);
    IType->setPixmap(screenPicture());
    IType->setVisible(false);

    LMessage = new QLabel(QStringLiteral("Message"), QVContainer);
    LMessage->setObjectName(QStringLiteral("LMessage"));
    LMessage->setGeometry(twipsRect(kMessageLeft, kMessageTop, kMessageWidth, kMessageHeight));
    LMessage->setWordWrap(true);
    LMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    LMessage->setFont(messageFont());

    // Two empty picture boxes on the form itself, outside the panel.
    for (const auto &[name, rect] : {std::pair{"Picture3", twipsRect(7695, 1800, 330, 1230)},
                                     std::pair{"Picture2", twipsRect(-45, -225, 690, 285)}}) {
        auto *box = new QWidget(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(rect);
        box->lower();
    }

    tmrFade = new QTimer(this);
    tmrFade->setObjectName(QStringLiteral("tmrFade"));
    connect(tmrFade, &QTimer::timeout, this, &FQVMsgBox::fadeTick);
}

FQVMsgBox::~FQVMsgBox() = default;

QPushButton *FQVMsgBox::makeButton(const char *name, const QString &caption, int left, int code, const char *role)
{
    auto *button = new QPushButton(caption, QVContainer);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("qvRole", QString::fromLatin1(role));
    button->setGeometry(twipsRect(left, kButtonTop, kButtonWidth, kButtonHeight));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus); // Return presses the default button (Load)
    button->setVisible(false);
    connect(button, &QPushButton::clicked, this, [this, code, role] {
        m_result = code;
        m_pressedRole = QString::fromLatin1(role);
        tmrFade->stop();
        done(QDialog::Accepted);
    });
    return button;
}

void FQVMsgBox::placeButton(QPushButton *button, int left, bool visible)
{
    button->move(px(left), px(kButtonTop));
    button->setVisible(visible);
}

void FQVMsgBox::Load()
{
    // Every set is right-aligned: its last button stands at 6615 twips.
    // Return presses the set's first button as a desktop message box orders
    // it (OK, Abort, Yes, Retry), wherever it stands here.
    QPushButton *byDefault = cmdOK;
    switch (QVButtons & 7) {
    case 0:
    case 7:
        placeButton(cmdCancel, 5670, m_build == ModuleBuild::Seguimiento);
        placeButton(cmdOK, 6615, true);
        break;
    case 1:
        placeButton(cmdOK, 5670, true);
        placeButton(cmdCancel, 6615, true);
        break;
    case 2:
        placeButton(cmdAbort, 4725, true);
        placeButton(cmdRetry, 5670, true);
        placeButton(cmdIgnore, 6615, true);
        byDefault = cmdAbort;
        break;
    case 3:
        placeButton(cmdYes, 4725, true);
        placeButton(cmdNo, 5670, true);
        placeButton(cmdCancel, 6615, true);
        byDefault = cmdYes;
        break;
    case 4:
        placeButton(cmdYes, 5670, true);
        placeButton(cmdNo, 6615, true);
        byDefault = cmdYes;
        break;
    case 5:
        placeButton(cmdRetry, 5670, true);
        placeButton(cmdCancel, 6615, true);
        byDefault = cmdRetry;
        break;
    case 6:
        placeButton(cmdYes, 4725, true);
        placeButton(cmdPrint, 5670, true);
        placeButton(cmdNo, 6615, true);
        byDefault = cmdYes;
        break;
    }
    byDefault->setDefault(true);
    // Centred on the whole screen, as the form starts.
    if (const QScreen *where = screen())
        move(where->geometry().center() - rect().center());
    // One picture for every icon value.
    IType->setVisible(true);
    m_alpha = 10;
    tmrFade->setInterval(100);
    tmrFade->start();
}

void FQVMsgBox::fadeTick()
{
    // A tick that comes once the box is opaque neither fades nor beeps again.
    if (m_alpha >= 255)
        return;
    m_alpha += m_build == ModuleBuild::Seguimiento ? 10 : 40;
    if (m_alpha < 255) {
        setWindowOpacity(m_alpha / 255.0);
        return;
    }
    tmrFade->stop();
    setWindowOpacity(1.0);
    ++m_beeps;
    QApplication::beep();
}

QStringList FQVMsgBox::visibleButtonRoles() const
{
    QList<QPushButton *> shown;
    for (QPushButton *b : {cmdPrint, cmdOK, cmdIgnore, cmdAbort, cmdRetry, cmdCancel, cmdYes, cmdNo})
        if (!b->isHidden())
            shown << b;
    std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList roles;
    for (QPushButton *b : shown)
        roles << b->property("qvRole").toString();
    return roles;
}

void FQVMsgBox::press(const QString &role)
{
    for (QPushButton *b : {cmdPrint, cmdOK, cmdIgnore, cmdAbort, cmdRetry, cmdCancel, cmdYes, cmdNo, cmdQuit}) {
        if (b->property("qvRole").toString().compare(role, Qt::CaseInsensitive) == 0 && !b->isHidden()) {
            b->click();
            return;
        }
    }
    // An answer the box does not offer closes it as any other way would.
    done(QDialog::Rejected);
}

int FQVMsgBox::MessageLines(const QString &text)
{
    if (text.isEmpty())
        return 0;
    return 1 + int(std::lround((messageHeightF(text, px(kMessageWidth)) - firstLineHeight()) / lineHeight()));
}

int FQVMsgBox::MessageLinesShown(const QScreen *screen)
{
    const int growth = tallestBox(screen) - px(kFormHeight);
    return kOwnLines + int(growth / lineHeight());
}

void FQVMsgBox::FitMessage()
{
    const int width = px(kMessageWidth);
    const int own = ownMessageHeight();
    const int text = messageHeight(LMessage->text(), width);
    // The growth is a departure of ours: the design cut every text after
    // about four lines.
    const int wanted = std::max(0, text - own);
    const int growth = std::min(wanted, tallestBox(screen()) - px(kFormHeight));
    const QRect area(px(kMessageLeft), px(kMessageTop), width, own + growth);
    if (growth < wanted) {
        // Taller than the box may grow: the message scrolls in its place.
        if (!m_scroll) {
            m_scroll = new QScrollArea(QVContainer);
            m_scroll->setObjectName(QStringLiteral("LMessageScroll"));
            m_scroll->setFrameShape(QFrame::NoFrame);
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m_scroll->viewport()->setAutoFillBackground(false);
            m_scroll->setAutoFillBackground(false);
            m_scroll->setWidget(LMessage);
            m_scroll->show();
        }
        m_scroll->setGeometry(area);
        const int inner = width - m_scroll->verticalScrollBar()->sizeHint().width();
        LMessage->resize(inner, messageHeight(LMessage->text(), inner));
    } else {
        LMessage->setGeometry(area);
    }
    setFixedSize(px(kFormWidth), px(kFormHeight) + growth);
    QVContainer->resize(QVContainer->width(), px(kPanelHeight) + growth);
    for (QPushButton *b : {cmdPrint, cmdOK, cmdIgnore, cmdAbort, cmdRetry, cmdCancel, cmdYes, cmdNo})
        b->move(b->x(), px(kButtonTop) + growth);
    if (QWidget *picture = findChild<QWidget *>(QStringLiteral("Picture3")))
        picture->move(picture->x(), px(kButtonTop) + growth);
    if (const QScreen *where = screen())
        move(where->geometry().center() - rect().center());
}

int FQVMsgBox::ShowForm()
{
    FitMessage();
    qv::ui::Shown what;
    what.kind = QStringLiteral("message");
    what.title = QVContainer->caption();
    what.text = LMessage->text();
    what.buttons = visibleButtonRoles();
    qv::ui::UiServices &ui = qv::ui::UiServices::instance();
    const QString role = ui.runModal(this, what, [this] { return m_pressedRole; });
    if (ui.isUnattended()) {
        // Nobody waits for the fade: the scripted button is pressed at once.
        tmrFade->stop();
        if (!role.isEmpty())
            press(role);
    }
    return m_result;
}

FQVMsgBox *FQVMsgBox::current() { return currentBox(); }

FQVMsgBox::CurrentScope::CurrentScope(FQVMsgBox *box) : m_previous(currentBox())
{
    currentBox() = box;
}

FQVMsgBox::CurrentScope::~CurrentScope() { currentBox() = m_previous; }

void FQVMsgBox::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!m_dragLines)
        return;
    // Two thin rules, 20 twips from the top and 25 above the bottom; the
    // panel covers most of them.
    QPainter p(this);
    p.setPen(Qt::black);
    const int l = px(5) + 1, r = width() - px(5) - 1;
    p.drawLine(l, px(20) + 1, r, px(20) + 1);
    p.drawLine(l, height() - px(25) - 1, r, height() - px(25) - 1);
}

void FQVMsgBox::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape does not close the box, only its buttons do.
    // Return and Enter press the default button (QDialog's own handling).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FQVMsgBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragLines = true;
    update();
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void FQVMsgBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void FQVMsgBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

} // namespace QvInformes
