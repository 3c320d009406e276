// The balloon tool-tip: arming, watching the target's events, the hover
// timer, and the tip window itself.
#include "controls/CToolTipBaloon.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "controls/ColorValue.h"
#include "controls/TipDrawing.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>

namespace QvSeguimiento {

QV_REGISTER_CLASS("QvSeguimiento.CToolTipBaloon", CToolTipBaloon)

namespace {
// The tip's own window: shows the finished image and nothing else.
class TipWindow : public QWidget
{
public:
    // The focus flag, together with the attribute set below, lets the tip appear without taking
    // keyboard focus or activation from the window being used. Having no parent makes it a
    // top-level window, so it can extend past the target's edges.
    explicit TipWindow(const QImage &image, bool shadow)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                               | (shadow ? Qt::WindowFlags() : Qt::NoDropShadowWindowHint))
        , m_image(image)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(QStringLiteral("QvSeguimiento balloon"));
    }
    QImage m_image;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_image);
    }
};

// Yields the innermost widget at the pointer, so a child of the target or another window lying
// over it counts as having left the target.
QWidget *widgetUnderPointer()
{
    return QApplication::widgetAt(QCursor::pos());
}

// One tick of the hover timer, in milliseconds. The tick counts (DelayTime,
// KillTime) were made for a 1 ms timer that the system ran at its own
// resolution, 15.6 ms; here a 1 ms timer runs at 1 ms, and the label's tip
// came up after 26 ms and was gone after half a second, before the pointer
// had even settled.
constexpr int kTickMilliseconds = 16;
} // namespace

CToolTipBaloon::CToolTipBaloon()
{
    registerMembers();
}

// Watching ends first, so deleting the tip window no longer runs the handler that clears Alive.
CToolTipBaloon::~CToolTipBaloon()
{
    EndWatching();
    if (mTargetWnd && mTimerId)
        mTargetWnd->killTimer(mTimerId);
    delete mTipWnd;
}

// An icon number of -1 stands for the caller's picture and 0 for no icon. iconPixmap() later reads
// the picture back from mCallerIcon.
void CToolTipBaloon::ShowToolTip(QWidget *aWnd, const QString &Title, const QString &Text, const QPixmap &icon,
                                 qint64 TransparentAlpha)
{
    mCallerIcon = icon;
    ShowToolTip(aWnd, Title, Text, icon.isNull() ? 0 : -1, TransparentAlpha);
}

void CToolTipBaloon::ShowToolTip(QWidget *aWnd, const QString &Title, const QString &Text, qint64 cIcon,
                                 qint64 TransparentAlpha)
{
    EndWatching();
    mTargetWnd = aWnd;
    mTipTitle = Title;
    mTipText = Text;
    if (TransparentAlpha < 0 || TransparentAlpha > 255)
        throw qv::AutomationError(qv::AutomationError::Overflow, QStringLiteral("CToolTipBaloon.ShowToolTip"), QStringLiteral("Overflow"));
    mTipAlpha = int(TransparentAlpha);
    // The title pass must run first because it adds the icon's space to the title's width alone,
    // and the text pass then takes the larger width. With a 16-pixel icon, an 80x13 title and
    // 120x13 text, the first pass gives 121x29 and the second 121x42; the margins make the tip
    // 141x55.
    mContentWidth = mContentHeight = 0;
    mTipIcon = cIcon;
    MeasureTipContent(true);
    MeasureTipContent(false);
    mTipHeight = mContentHeight + (mTipTitle.trimmed().isEmpty() ? 0 : 13);
    mTipWidth = mContentWidth + 20;
    ArmTip();
}

void CToolTipBaloon::MeasureTipContent(bool titlePass)
{
    Font.setBold(titlePass);
    // A blank stands in for an empty title so that a line height can still be measured. Later
    // checks use trimmed() and so still see it as no title.
    if (titlePass && mTipTitle.isEmpty())
        mTipTitle = QStringLiteral(" ");
    const QSize s = measureText(Font, titlePass ? mTipTitle : mTipText);
    Font.setBold(false); // the switch is made on the font itself, left regular
    mContentHeight += s.height();
    mContentWidth = std::max(mContentWidth, s.width());
    if (titlePass && mTipIcon != 0) {
        mContentWidth += IconSize + 25;
        mContentHeight += IconSize;
    }
}

void CToolTipBaloon::ArmTip()
{
    // While an earlier tip is still recorded, the call just takes that one down. No filter is
    // installed and Alive keeps its value, so another ShowToolTip() call is needed to arm the new
    // tip.
    if (mTipRecorded) {
        if (mTargetWnd && mTimerId)
            mTargetWnd->killTimer(mTimerId);
        mTimerId = 0;
        delete mTipWnd;
        mTipRecorded = false;
        return;
    }
    mHovering = false;
    mShown = false;
    if (mTargetWnd) {
        // Without tracking, a widget gets move events just while a button is held, and hovering
        // would go unnoticed.
        mTargetWnd->setMouseTracking(true);
        mTargetWnd->installEventFilter(this);
        mWatchingTarget = true;
    }
    Alive = true;
}

// Disconnects the destruction handler as well as the event filter, so a window deleted after this
// leaves Alive unchanged. It neither closes the window nor stops the timer; that is up to the
// caller.
void CToolTipBaloon::EndWatching()
{
    if (mTipWatch)
        QObject::disconnect(mTipWatch);
    if (mWatchingTarget && mTargetWnd)
        mTargetWnd->removeEventFilter(this);
    mWatchingTarget = false;
}

bool CToolTipBaloon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != mTargetWnd || !mWatchingTarget)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (widgetUnderPointer() == mTargetWnd) {
            // The flag keeps further moves from starting a second timer during the same hover.
            if (!mHovering) {
                mHovering = true;
                mTimerId = mTargetWnd->startTimer(kTickMilliseconds, Qt::PreciseTimer);
            }
        } else {
            mHovering = false;
        }
        break;
    // The timer is started on the target, so its ticks arrive through this filter and not through
    // a timerEvent() of this object.
    case QEvent::Timer:
        OnTick();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mTimerId)
            mTargetWnd->killTimer(mTimerId);
        mTimerId = 0;
        // Destroying the window clears Alive through the destroyed handler, so Alive has to be set
        // again after this call, not before it.
        DestroyTipWindow();
        mHovering = false;
        ApplyInitialProperties();
        Alive = true;
        break;
    default:
        break;
    }
    return false; // the widget's own handling always runs afterwards
}

void CToolTipBaloon::OnTick()
{
    // Waits for the pointer to rest: each tick compares its position with the one before, and
    // movement restarts the count. With DelayTime at 100, the 101st still tick in a row opens the
    // tip, after about 1.6 seconds at 16 ms a tick.
    if (mHovering && !mShown) {
        mLastCursorPos = mCursorPos;
        mCursorPos = QCursor::pos();
        if (mCursorPos == mLastCursorPos) {
            ++mTickCount;
            if (mTickCount > DelayTime) {
                mTickCount = 0;
                if (Alive)
                    CreateTipWindow();
                // Set even when Alive was false or no window could be made, so there is one
                // attempt until the pointer leaves the target.
                mShown = true;
                return;
            }
        } else {
            mTickCount = 0;
        }
    }
    // Leaving is found by polling here, not from a leave event, so the timer has to keep running
    // while the tip is up. Clearing the flags lets the next move over the target start a new
    // hover.
    if (widgetUnderPointer() != mTargetWnd) {
        if (mTargetWnd && mTimerId)
            mTargetWnd->killTimer(mTimerId);
        mTimerId = 0;
        DestroyTipWindow();
        mTipRecorded = false;
        mHovering = false;
        mShown = false;
        ApplyInitialProperties();
    } else if (mTickCount >= KillTime) {
        DestroyTipWindow();
        ApplyInitialProperties();
    } else if (mHovering && mTipRecorded) {
        ++mTickCount;
    }
}

void CToolTipBaloon::DestroyTipWindow()
{
    delete mTipWnd; // its destruction, while watched, clears Alive at once
}

// Runs when a tip expires, when the pointer leaves and on a click, so a caller's style settings
// don't carry over and must be made again for a later tip. Title, text, icon number and measured
// size are left alone.
void CToolTipBaloon::ApplyInitialProperties()
{
    Font = QFont();
    BackStyle = TTNrml;
    ToolTipStyle = TTBalloon;
    DelayTime = 100;
    KillTime = 500;
    Shadow = false;
    IconSize = TTIcon16;
    TextColor = 0x80000012;
    BackColor = 0x80000018;
    GradientColorStart = 0x80000018;
    GradientColorEnd = 0x80000001;
}

// Builds the tip from the pointer position of the last tick and the size measured in
// ShowToolTip(). Returns false, with nothing created, when there is no primary screen.
bool CToolTipBaloon::CreateTipWindow()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const bool balloon = ToolTipStyle != TTStandard;
    const TipPlacement place = placeTip(mCursorPos, mTipWidth, mTipHeight, screen->geometry().size(), balloon);
    mStemX = place.stemX;
    mStemY = place.stemY;
    const QRect rect = place.window;

    auto *window = new TipWindow(QImage(), Shadow);
    mTipWnd = window;
    mTipRecorded = true;
    window->setGeometry(rect);

    QRegion outline;
    const QRegion shape = buildTipShape(mTipWidth, mTipHeight, mStemX, mStemY, balloon, &outline);
    if (balloon)
        window->setMask(shape);

    QImage image(rect.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels. In picture style without a Picture, this black remains as
    // the background.
    image.fill(Qt::black);
    // A positive mStemY pushes the content down by that amount; otherwise it starts at the top
    // edge.
    PaintTip(image, outline, mStemY > 0 ? mStemY : 0);
    // The screen is grabbed before show(), so the tip itself is not part of the background it is
    // blended with.
    const QImage behind = screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    blendWithScreen(image, behind, mTipAlpha);
    mTipImage = image;
    window->m_image = image;
    window->show();

    // Ties Alive to the window's life: once this tip is gone, hovering opens no other until a
    // click on the target or a new arming sets Alive again.
    mTipWatch = connect(window, &QObject::destroyed, this, [this] { Alive = false; });
    return true;
}

// Numbers from TTI_ERROR to TTI_WARNING pick a standard icon; any other non-zero number uses the
// caller's picture. The result is stretched to a square of IconSize, so a size of 24 enlarges the
// 16-pixel icon and 25 shrinks the 32-pixel one.
QPixmap CToolTipBaloon::iconPixmap() const
{
    if (mTipIcon == 0)
        return {};
    QPixmap source;
    if (mTipIcon >= TTI_ERROR && mTipIcon <= TTI_WARNING) {
        static const QStyle::StandardPixmap kinds[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
                                                       QStyle::SP_MessageBoxWarning};
        const int size = IconSize <= 24 ? 16 : 32; // the small or the large standard icon
        source = QApplication::style()->standardIcon(kinds[mTipIcon - 1]).pixmap(size, size);
    } else {
        source = mCallerIcon;
    }
    if (source.isNull() || IconSize <= 0)
        return {};
    return source.scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Paints in layers: background, frame, icon, title, then text. T is the vertical offset that each
// content position is counted from.
void CToolTipBaloon::PaintTip(QImage &image, const QRegion &outline, int T)
{
    switch (BackStyle) {
    case TTNrml:
        image.fill(resolveColor(BackColor));
        break;
    case TTPict:
        if (!Picture.isNull()) {
            QPainter p(&image);
            p.drawTiledPixmap(image.rect(), Picture);
        }
        break;
    default: {
        // The resolved colours are written back into the properties.
        GradientColorStart = resolveColorValue(GradientColorStart);
        GradientColorEnd = resolveColorValue(GradientColorEnd);
        paintGradient(image, resolveColor(GradientColorStart).rgb(), resolveColor(GradientColorEnd).rgb(),
                      BackStyle == TTGdtH);
        break;
    }
    }

    // Opened after the background is done, because an image can have just one active painter; the
    // tiling painter above ends with its own block.
    QPainter p(&image);
    const QColor textColor = resolveColor(TextColor);
    for (const QRect &r : frameOf(outline))
        p.fillRect(r, textColor);

    const bool hasIcon = mTipIcon != 0;
    const QPixmap icon = iconPixmap();
    if (!icon.isNull())
        p.drawPixmap(12, T + 8, icon);

    p.setPen(textColor);
    QFont bold = Font;
    bold.setBold(true);
    p.setFont(bold);
    if (hasIcon)
        drawText(p, IconSize + 20, roundEven(T + IconSize / 2.0 + 1), mTipTitle);
    else
        drawText(p, 10, T + 6, mTipTitle);

    p.setFont(Font);
    const int th = measureText(Font, mTipTitle).height();
    // With T at 0 and a title height of 13, the text starts at 21, or at 34 below a 16-pixel icon.
    // With a blank title it starts at 7, or at 23 with that icon.
    int top;
    if (!mTipTitle.trimmed().isEmpty())
        top = hasIcon ? T + th + 5 + IconSize : T + th + 8;
    else
        top = roundEven(T + th / 2.0 - 5) + 5 + (hasIcon ? IconSize : 0);
    drawText(p, 10, top, mTipText);
}

// Each helper turns a member pointer into a getter and setter pair bound to this object, so
// scripts read and write the same fields the painting code uses.
void CToolTipBaloon::registerMembers()
{
    auto flag = [this](bool CToolTipBaloon::*m) {
        return std::pair<Getter, Setter>([this, m] { return qv::Variant(this->*m); },
                                         [this, m](const qv::Variant &v) { this->*m = v.toBool(); });
    };
    auto whole = [this](int CToolTipBaloon::*m) {
        return std::pair<Getter, Setter>([this, m] { return qv::Variant(this->*m); },
                                         [this, m](const qv::Variant &v) { this->*m = int(v.toInt()); });
    };
    // Going through quint32 keeps colours with the top bit set positive: a script's -2147483630 is
    // stored as 2147483666, which is 0x80000012.
    auto colour = [this](qint64 CToolTipBaloon::*m) {
        return std::pair<Getter, Setter>([this, m] { return qv::Variant(this->*m); },
                                         [this, m](const qv::Variant &v) { this->*m = qint64(quint32(v.toInt())); });
    };
    auto add = [this](const char *name, const std::pair<Getter, Setter> &gs) {
        addProperty(QString::fromLatin1(name), gs.first, gs.second);
    };
    add("Alive", flag(&CToolTipBaloon::Alive));
    add("Shadow", flag(&CToolTipBaloon::Shadow));
    add("IconSize", whole(&CToolTipBaloon::IconSize));
    add("ToolTipStyle", whole(&CToolTipBaloon::ToolTipStyle));
    add("TextColor", colour(&CToolTipBaloon::TextColor));
    add("GradientColorStart", colour(&CToolTipBaloon::GradientColorStart));
    add("GradientColorEnd", colour(&CToolTipBaloon::GradientColorEnd));
    add("BackColor", colour(&CToolTipBaloon::BackColor));
    add("BackStyle", whole(&CToolTipBaloon::BackStyle));
    add("DelayTime", whole(&CToolTipBaloon::DelayTime));
    add("KillTime", whole(&CToolTipBaloon::KillTime));
    addMethod(QStringLiteral("ShowToolTip"), [this](qv::VariantList &args) {
        // Arguments left out read as empty values, which is how a missing alpha becomes 100.
        auto arg = [&args](int i) { return i < args.size() ? args[i] : qv::Variant(); };
        // The script passes a window handle; find() gives null when it belongs to no widget of
        // this application, and ArmTip() then installs no filter.
        QWidget *target = QWidget::find(WId(arg(0).toInt()));
        ShowToolTip(target, arg(1).toText(), arg(2).toText(), arg(3).toInt(),
                    arg(4).isEmpty() ? 100 : arg(4).toInt());
        return qv::Variant();
    });
}

} // namespace QvSeguimiento
