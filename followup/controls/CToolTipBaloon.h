// CToolTipBaloon: a balloon (or plain) tool-tip that comes up beside the
// pointer after it rests on a watched widget for DelayTime timer ticks and
// goes after KillTime ticks, when the pointer leaves or the widget is
// clicked. Every end of a hover cycle returns the properties to their
// initial values. The hover label is its only user.
#pragma once
#include "automation/Object.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace QvSeguimiento {

class CToolTipBaloon : public QObject, public qv::Object
{
    Q_OBJECT
public:
    enum ttIconSize { TTIcon16 = 16, TTIcon24 = 24, TTIcon32 = 32, TTIcon48 = 48, TTIcon72 = 72 };
    enum ttIcon { TTI_ERROR = 1, TTI_INFO = 2, TTI_WARNING = 3 };
    enum ttStyleEnum { TTStandard = 0, TTBalloon = 1 };
    enum ttFillStyle { TTNrml = 1, TTGdtH = 2, TTGdtV = 3, TTPict = 4 };

    CToolTipBaloon();
    ~CToolTipBaloon() override;
    QString className() const override { return QStringLiteral("QvSeguimiento.CToolTipBaloon"); }

    // Properties: they store and return, nothing is validated. Colours are
    // colour values (ColorValue.h).
    bool Alive = false;
    bool Shadow = false;
    QFont Font;                  // title drawn bold, text regular
    int IconSize = TTIcon16;     // pixels
    int ToolTipStyle = TTBalloon;
    qint64 TextColor = 0x80000012;
    qint64 GradientColorStart = 0x80000018;
    qint64 GradientColorEnd = 0x80000001;
    qint64 BackColor = 0x80000018;
    int BackStyle = TTNrml;
    int DelayTime = 100;         // timer ticks
    int KillTime = 500;          // timer ticks
    QPixmap Picture;             // tiled fill of TTPict

    // Arms the object for `aWnd`. cIcon: 0 none, 1 to 3 a standard icon.
    // TransparentAlpha outside 0..255 raises overflow (6) after the watching
    // has ended and target, title and text are stored.
    void ShowToolTip(QWidget *aWnd, const QString &Title, const QString &Text, qint64 cIcon,
                     qint64 TransparentAlpha = 100);
    // The same with an icon of the caller's own.
    void ShowToolTip(QWidget *aWnd, const QString &Title, const QString &Text, const QPixmap &icon,
                     qint64 TransparentAlpha = 100);

    // Creates, places, shapes, paints, mixes and shows the tip for the
    // current pointer position; true when it is on the screen.
    bool CreateTipWindow();

    // What a test or a caller may look at.
    QWidget *tipWindow() const { return mTipWnd; }
    bool tipRecorded() const { return mTipRecorded; }
    QImage tipImage() const { return mTipImage; } // the tip as shown (after the mix)
    QSize bodySize() const { return {mTipWidth, mTipHeight}; }
    bool isHovering() const { return mHovering; }
    bool isShown() const { return mShown; }
    int tickCount() const { return mTickCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MeasureTipContent(bool titlePass);
    void ArmTip();
    void EndWatching();
    void OnTick();
    void ApplyInitialProperties();
    void DestroyTipWindow();
    void PaintTip(QImage &image, const QRegion &outline, int T);
    QPixmap iconPixmap() const;
    void registerMembers();

    QString mTipTitle, mTipText;
    qint64 mTipIcon = 0;   // 0 none, 1..3 standard, other: mCallerIcon
    QPixmap mCallerIcon;
    int mTipAlpha = 100;
    int mContentWidth = 0, mContentHeight = 0;
    int mTipWidth = 0, mTipHeight = 0;   // body W x H in pixels
    int mStemX = 0, mStemY = 0;
    QPoint mCursorPos, mLastCursorPos;   // screen pixels
    QImage mTipImage;

    QPointer<QWidget> mTargetWnd;
    bool mWatchingTarget = false;
    int mTimerId = 0;
    bool mHovering = false;
    bool mShown = false;
    int mTickCount = 0;

    QPointer<QWidget> mTipWnd;
    bool mTipRecorded = false;           // the record may outlive the window
    QMetaObject::Connection mTipWatch;
};

} // namespace QvSeguimiento
