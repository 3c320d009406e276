// The hover label: caption colours, help icon and its balloon, layout in
// twips, and the design-time properties.
#include "controls/QVLabel.h"

#include "automation/AutomationError.h"
#include "controls/CToolTipBaloon.h"
#include "controls/ColorValue.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>

namespace QvSeguimiento {

namespace {
constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel for lengths from 0 up: 7 twips give 0, 8 give 1, 50 give 57 / 15 =
// 3.
int toPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
int toTwips(int pixels) { return pixels * kTwipsPerPixel; }

// A label that hands its mouse events to the control.
class MouseLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // Each may stay empty and is then skipped; the help icon sets onMove alone. They run before
    // QLabel's own handling.
    std::function<void()> onMove, onPress, onRelease;
    // The help icon shows its balloon and nothing else: the plain tool-tip
    // a screen gives the whole control would come up over it (after 700 ms
    // and for ten seconds) and hide the balloon.
    bool noToolTip = false;

protected:
    bool event(QEvent *e) override
    {
        if (noToolTip && e->type() == QEvent::ToolTip) {
            QToolTip::hideText();
            // Both the accept and the true result are needed, or Qt would offer the tool-tip event
            // to the parent widgets next.
            e->accept();
            return true;
        }
        return QLabel::event(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (onMove)
            onMove();
        QLabel::mouseMoveEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (onPress)
            onPress();
        QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (onRelease)
            onRelease();
        QLabel::mouseReleaseEvent(e);
    }
};

// Narrows to 16 bits or throws. The setters call it before they assign, so after an overflow the
// property keeps its old value and no propertyChanged goes out.
qint16 checked16(qint64 v, const char *member)
{
    if (v < -32768 || v > 32767)
        throw qv::AutomationError(qv::AutomationError::Overflow, QString::fromLatin1(member),
                                  QStringLiteral("Overflow"));
    return qint16(v);
}

const QString kBalloonTitle = QStringLiteral("Quovant - Ayuda On Line");
} // namespace

QVLabel::QVLabel(QWidget *parent)
    : QWidget(parent)
{
    auto *caption = new MouseLabel(this);
    // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
    caption->setMouseTracking(true);
    caption->onMove = [this] { lblCaption_MouseMove(); };
    caption->onPress = [this] { lblCaption_MouseDown(); };
    caption->onRelease = [this] { lblCaption_MouseUp(); };
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCaption = caption;

    auto *icon = new MouseLabel(this);
    icon->setMouseTracking(true);
    icon->onMove = [this] { picLabel_MouseMove(); };
    icon->noToolTip = true;
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    icon->setFixedSize(16, 16);
    // Hidden until setBallonToolTipText gets a text that isn't empty.
    icon->hide();
    picLabel = icon;

    // Only the interval is set; the timer runs from the first move over the caption until the
    // pointer is found elsewhere.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    mBalloon = std::make_unique<CToolTipBaloon>();
    mBalloon->DelayTime = 25;
    mBalloon->KillTime = 500;
    mBalloon->BackColor = 0x80000018;
    mBalloon->TextColor = 0x80000012;
    mBalloon->GradientColorStart = 0x80000018;
    mBalloon->GradientColorEnd = 0x80000018;
    mBalloon->BackStyle = CToolTipBaloon::TTGdtH;
    mBalloon->Font.setFamily(QStringLiteral("Verdana"));
    mBalloon->Shadow = true;
    mBalloon->ToolTipStyle = CToolTipBaloon::TTBalloon;
    applyColours();
}

// Defined here and not in the header, because the unique_ptr needs the complete CToolTipBaloon to
// delete it.
QVLabel::~QVLabel() = default;

qint64 QVLabel::hwnd() const
{
    // The handle of the help icon, not of the control. Asking for winId makes Qt create a native
    // window for the icon if it has none.
    return qint64(picLabel->winId());
}

QColor QVLabel::captionColor() const
{
    return resolveColor(mCaptionColor);
}

// Takes the caption's palette from the members, so it has to run after each change to
// mCaptionColor, mBackColor or mBackStyle.
void QVLabel::applyColours()
{
    QPalette pal = lblCaption->palette();
    pal.setColor(QPalette::WindowText, resolveColor(mCaptionColor));
    pal.setColor(QPalette::Window, resolveColor(mBackColor));
    lblCaption->setPalette(pal);
    // With style 0 the back colour is still in the palette but isn't painted, so the parent shows
    // through.
    lblCaption->setAutoFillBackground(mBackStyle != 0);
}

// Changes only the colour showing now. ForeColor, the stored property, stays as it is, so hovering
// and pressing are not reported to the container.
void QVLabel::setCaptionColor(qint64 colour)
{
    mCaptionColor = colour;
    applyColours();
}

// Hover colour -------------------------------------------------------------

void QVLabel::lblCaption_MouseMove()
{
    // Only the first move of a visit counts: a second pass would save the hover colour as the rest
    // colour, and the caption would never change back.
    if (mOverCaption)
        return;
    mOverCaption = true;
    mRestColor = mCaptionColor;
    setCaptionColor(mForeColorOver);
    Timer1.start();
}

// Looks every 100 ms whether the pointer has left, as no leave event is handled. Outside the
// application's windows widgetAt gives null, which counts as having left.
void QVLabel::Timer1_Timer()
{
    QWidget *under = QApplication::widgetAt(QCursor::pos());
    // The caption is part of the control's own surface; the icon is not.
    if (under == this || under == lblCaption)
        return;
    mOverCaption = false;
    setCaptionColor(mRestColor);
    Timer1.stop();
}

void QVLabel::lblCaption_MouseDown()
{
    setCaptionColor(mForeColorDown);
}

void QVLabel::lblCaption_MouseUp()
{
    // If the pointer was dragged off with the button down, the timer may have ended the hover
    // already; the release then shows the rest colour.
    setCaptionColor(mOverCaption ? mForeColorOver : mRestColor);
}

void QVLabel::picLabel_MouseMove()
{
    // A plain tool-tip still showing from the caption goes: over the icon only the balloon shows.
    QToolTip::hideText();
    // mBalloonArmed stays set after the first showing, so from then on Alive alone decides whether
    // a move shows the balloon again.
    if (mBalloon->Alive && mBalloonArmed)
        return;
    mBalloonArmed = true;
    mBalloon->ToolTipStyle = CToolTipBaloon::TTBalloon;
    mBalloon->ShowToolTip(picLabel, kBalloonTitle, picLabelTag, picLabel->pixmap(), 100);
}

// Layout ---------------------------------------------------------------------

void QVLabel::resizeEvent(QResizeEvent *)
{
    UserControl_Resize();
}

// Lays out caption and icon in one of four ways, by AutoSize and by whether there is a help text.
// With AutoSize the control takes its size from the caption; without it the caption takes its size
// from the control.
void QVLabel::UserControl_Resize()
{
    // Goes by the text and not by the icon's visibility, so a text read from the bag reserves room
    // while the icon is still hidden.
    const bool help = !picLabelTag.isEmpty();
    const QFontMetrics fm(font()); // the control's own font, not the caption's
    const int textWidth = toTwips(fm.horizontalAdvance(lblCaption->text()));
    const int lineHeight = toTwips(fm.boundingRect(lblCaption->text().left(1).toUpper()).height());
    const int iconWidth = toTwips(picLabel->width());
    const int iconHeight = toTwips(picLabel->height());
    const QSize before = size();
    if (mAutoSize && help) {
        // Uses the caption's width from before this pass. When the control's size changes, a
        // second pass follows and puts the icon beside the new width.
        picLabel->move(toPixels(toTwips(lblCaption->width()) + 50), 0);
        // For a text of 40 pixels and a 16-pixel icon the caption becomes (240 + 600 + 20 + 7) /
        // 15 = 57 wide and the control (240 + 855 + 50 + 7) / 15 = 76; the second pass puts the
        // icon at 57 + 3 = 60, so it ends at the control's edge.
        lblCaption->resize(toPixels(iconWidth + textWidth + 20), toPixels(lineHeight));
        resize(toPixels(iconWidth + toTwips(lblCaption->width()) + 50), toPixels(iconHeight));
    } else if (mAutoSize) {
        // The 300 twips add 20 pixels to the text, and the 20 below add one more: a text of 40
        // pixels gives a caption of 60 and a control of 61.
        lblCaption->resize(toPixels(textWidth + 300), toPixels(lineHeight));
        resize(toPixels(toTwips(lblCaption->width()) + 20), lblCaption->height());
    } else if (help) {
        // The icon stays inside the control, at its right end.
        picLabel->move(std::max(0, width() - picLabel->width()), 0);
        lblCaption->resize(std::max(0, width() - picLabel->width()), height());
    } else {
        // 50 twips round to 3 pixels, so the caption reaches 3 pixels past the control each way
        // and is clipped there.
        lblCaption->resize(toPixels(toTwips(width()) + 50), toPixels(toTwips(height()) + 50));
    }
    // A hidden widget gets its resize event only when shown: lay out again now.
    if (size() != before && !isVisible())
        UserControl_Resize();
}

// Properties -----------------------------------------------------------------

void QVLabel::setAlignment(qint64 v)
{
    mAlignment = checked16(v, "QVLabel.Alignment");
    // 1 is right and 2 is centred; other values within 16 bits are stored as given but shown as
    // left.
    const Qt::Alignment h = mAlignment == 1 ? Qt::AlignRight : mAlignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    lblCaption->setAlignment(h | Qt::AlignTop);
    emit propertyChanged(QStringLiteral("Alignment"));
}

void QVLabel::setAutoSize(bool v)
{
    // Only stored: the size follows at the next layout pass, for instance the one setCaption runs.
    store(mAutoSize, v, "AutoSize");
}

void QVLabel::setEnabled(bool v)
{
    mEnabled = v;
    // Only the caption is disabled, not the whole control. Qt gives a disabled widget no mouse
    // events, so the hover and press colours stop with it.
    lblCaption->setEnabled(v);
    emit propertyChanged(QStringLiteral("Enabled"));
}

void QVLabel::setFont(const QFont &f)
{
    lblCaption->setFont(f);
    emit propertyChanged(QStringLiteral("Font"));
}

// Edits a copy of the caption's font and sets it back, so the attributes that change doesn't touch
// survive. The signal carries the name of the one property changed.
void QVLabel::changeFont(const std::function<void(QFont &)> &change, const char *name)
{
    QFont f = lblCaption->font();
    change(f);
    lblCaption->setFont(f);
    emit propertyChanged(QString::fromLatin1(name));
}

void QVLabel::setFontBold(bool v) { changeFont([v](QFont &f) { f.setBold(v); }, "FontBold"); }
void QVLabel::setFontItalic(bool v) { changeFont([v](QFont &f) { f.setItalic(v); }, "FontItalic"); }
void QVLabel::setFontUnderline(bool v) { changeFont([v](QFont &f) { f.setUnderline(v); }, "FontUnderline"); }
void QVLabel::setFontStrikethru(bool v) { changeFont([v](QFont &f) { f.setStrikeOut(v); }, "FontStrikethru"); }
void QVLabel::setFontName(const QString &v) { changeFont([v](QFont &f) { f.setFamily(v); }, "FontName"); }
void QVLabel::setFontSize(float v)
{
    // Sizes of 0 or less leave the font as it is, since Qt takes only positive point sizes; the
    // signal still goes out.
    changeFont([v](QFont &f) { if (v > 0) f.setPointSizeF(v); }, "FontSize");
}

void QVLabel::setBackColor(qint64 v)
{
    mBackColor = v;
    applyColours();
    emit propertyChanged(QStringLiteral("BackColor"));
}

void QVLabel::setForeColor(qint64 v)
{
    mForeColor = v;
    setCaptionColor(v);
    emit propertyChanged(QStringLiteral("ForeColor"));
}

void QVLabel::setForeColorDown(qint64 v)
{
    store(mForeColorDown, v, "ForeColorDown");
}

void QVLabel::setForeColorOver(qint64 v)
{
    store(mForeColorOver, v, "ForeColorOver");
}

void QVLabel::setMouseIcon(const QPixmap &v)
{
    mMouseIcon = v;
    // Together with case 99 in setMousePointer this lets icon and pointer be set in either order:
    // whichever comes second applies the cursor.
    if (mMousePointer == 99 && !v.isNull())
        lblCaption->setCursor(QCursor(v));
    emit propertyChanged(QStringLiteral("MouseIcon"));
}

void QVLabel::setMousePointer(qint64 v)
{
    mMousePointer = checked16(v, "QVLabel.MousePointer");
    switch (mMousePointer) {
    // Without a cursor of its own the caption shows its parent's.
    case 0: lblCaption->unsetCursor(); break;
    case 11: lblCaption->setCursor(Qt::WaitCursor); break;
    case 13: lblCaption->setCursor(Qt::BusyCursor); break;
    case 99: if (!mMouseIcon.isNull()) lblCaption->setCursor(QCursor(mMouseIcon)); break;
    default: lblCaption->setCursor(Qt::ArrowCursor); break;
    }
    emit propertyChanged(QStringLiteral("MousePointer"));
}

void QVLabel::setBackStyle(qint64 v)
{
    mBackStyle = checked16(v, "QVLabel.BackStyle");
    applyColours();
    emit propertyChanged(QStringLiteral("BackStyle"));
}

void QVLabel::setCaption(const QString &v)
{
    lblCaption->setText(v);
    // Has to follow setText, because the layout measures the caption's text.
    UserControl_Resize();
    lblCaption->setToolTip(v);
    emit propertyChanged(QStringLiteral("Caption"));
    emit propertyChanged(QStringLiteral("ToolTipText"));
}

void QVLabel::setBallonToolTipText(const QString &v)
{
    QString text = v;
    // A bar separates lines, and each part gets a line end, the last one too: "a|b" becomes
    // "a\r\nb\r\n". A text without a bar is kept unchanged.
    if (v.contains(QLatin1Char('|'))) {
        text.clear();
        for (const QString &part : v.split(QLatin1Char('|')))
            text += part + QStringLiteral("\r\n");
    }
    mBallonToolTipText = text;
    emit propertyChanged(QStringLiteral("BallonToolTipText"));
    // Set before the layout below, which makes room for the icon only when this is not empty.
    picLabelTag = text;
    if (!v.isEmpty()) {
        picLabel->show();
        UserControl_Resize();
    }
}

// Design-time properties -------------------------------------------------------

void QVLabel::InitProperties()
{
    lblCaption->setText(objectName());
}

// Sets members and caption directly instead of through the setters, so loading sends no
// propertyChanged.
void QVLabel::ReadProperties(const PropertyBag &bag)
{
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    auto read = [&bag](const char *key, const QVariant &def) { return bag.ReadProperty(QString::fromLatin1(key), def); };
    mAlignment = checked16(read("Alignment", 0).toLongLong(), "QVLabel.Alignment");
    lblCaption->setAlignment((mAlignment == 1 ? Qt::AlignRight : mAlignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft)
                             | Qt::AlignTop);
    mAutoSize = read("AutoSize", true).toBool();
    // A missing key means false here, although a newly built control starts enabled. The same goes
    // for AutoSize, missing as true but false when built.
    mEnabled = read("Enabled", false).toBool();
    lblCaption->setEnabled(mEnabled);
    QFont f = read("Font", ambient).value<QFont>();
    // The single font keys win over the stored Font: where FontBold is missing, bold is cleared
    // even if Font had it.
    f.setBold(read("FontBold", false).toBool());
    f.setItalic(read("FontItalic", false).toBool());
    const QString name = read("FontName", QString()).toString();
    if (!name.isEmpty())
        f.setFamily(name);
    f.setStrikeOut(read("FontStrikeOut", false).toBool());
    f.setUnderline(read("FontUnderline", false).toBool());
    lblCaption->setFont(f);
    lblCaption->setText(read("Caption", objectName()).toString());
    mForeColor = read("ForeColor", 12999969).toLongLong();
    mCaptionColor = mForeColor;
    mBackColor = read("BackColor", 0xFFFFFF).toLongLong();
    mBackStyle = checked16(read("BackStyle", 0).toLongLong(), "QVLabel.BackStyle");
    mForeColorDown = read("ForeColorDown", 0).toLongLong();
    mForeColorOver = read("ForeColorOver", 0).toLongLong();
    mMouseIcon = read("MouseIcon", QPixmap()).value<QPixmap>();
    mMousePointer = checked16(read("MousePointer", 0).toLongLong(), "QVLabel.MousePointer");
    lblCaption->setToolTip(read("ToolTipText", QString()).toString());
    // Only the tag: the icon stays hidden until the screen sets the text.
    picLabelTag = read("BaloonToolTipText", QString()).toString();
    // One call at the end, once the caption colour, back colour and back style have all been read.
    applyColours();
}

void QVLabel::WriteProperties(PropertyBag &bag) const
{
    // The same fallback as in ReadProperties: a caption in its parent's font counts as default and
    // takes the font of whatever parent it is loaded under.
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    const QFont f = lblCaption->font();
    auto write = [&bag](const char *key, const QVariant &v, const QVariant &def) {
        bag.WriteProperty(QString::fromLatin1(key), v, def);
    };
    // Each default repeats the one ReadProperties uses. If Enabled were written against true, an
    // enabled control could be left out of the bag and come back disabled.
    write("Alignment", int(mAlignment), 0);
    write("AutoSize", mAutoSize, true);
    write("Caption", lblCaption->text(), objectName());
    write("Enabled", mEnabled, false);
    write("Font", f, ambient);
    write("FontBold", f.bold(), false);
    write("FontItalic", f.italic(), false);
    write("FontName", f.family(), QString());
    write("FontSize", float(f.pointSizeF()), 0.0f);
    write("FontStrikeOut", f.strikeOut(), false);
    write("FontUnderline", f.underline(), false);
    write("ForeColor", mForeColor, qint64(12999969));
    write("BackColor", mBackColor, qint64(0xFFFFFF));
    write("BackStyle", int(mBackStyle), 0);
    write("ForeColorDown", mForeColorDown, qint64(0));
    write("ForeColorOver", mForeColorOver, qint64(0));
    write("MouseIcon", mMouseIcon, QPixmap());
    write("MousePointer", int(mMousePointer), 0);
    write("ToolTipText", lblCaption->toolTip(), QString());
    // Key and value must stay as they are, since ReadProperties looks under this same spelling and
    // puts the text, line ends included, straight back into picLabelTag.
    write("BaloonToolTipText", picLabelTag, QString());
}

} // namespace QvSeguimiento
