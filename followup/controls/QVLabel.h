// QVLabel: a caption that takes ForeColorOver while the pointer is over it
// and ForeColorDown while a button is held on it, with an optional help icon
// at its right end whose resting pointer brings up a help balloon.
// Layout lengths are in twips (15 a pixel).
#pragma once
#include "controls/PropertyBag.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace QvSeguimiento {

class CToolTipBaloon;

class QVLabel : public QWidget
{
    Q_OBJECT
public:
    explicit QVLabel(QWidget *parent = nullptr);
    ~QVLabel() override;

    // A control newly placed on a form: defaults, caption = its name.
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    qint16 Alignment() const { return mAlignment; }
    void setAlignment(qint64 v); // outside 16 bits: overflow (6)
    bool AutoSize() const { return mAutoSize; }
    void setAutoSize(bool v);
    bool Enabled() const { return mEnabled; }
    void setEnabled(bool v);
    QFont Font() const { return lblCaption->font(); }
    void setFont(const QFont &f);
    bool FontBold() const { return Font().bold(); }
    void setFontBold(bool v);
    bool FontItalic() const { return Font().italic(); }
    void setFontItalic(bool v);
    bool FontUnderline() const { return Font().underline(); }
    void setFontUnderline(bool v);
    bool FontStrikethru() const { return Font().strikeOut(); }
    void setFontStrikethru(bool v);
    bool FontStrikeOut() const { return FontStrikethru(); }
    void setFontStrikeOut(bool v) { setFontStrikethru(v); }
    QString FontName() const { return Font().family(); }
    void setFontName(const QString &v);
    float FontSize() const { return float(Font().pointSizeF()); }
    void setFontSize(float v);
    qint64 BackColor() const { return mBackColor; }
    void setBackColor(qint64 v);
    qint64 ForeColor() const { return mForeColor; }
    void setForeColor(qint64 v);
    qint64 ForeColorDown() const { return mForeColorDown; }
    void setForeColorDown(qint64 v);
    qint64 ForeColorOver() const { return mForeColorOver; }
    void setForeColorOver(qint64 v);
    QPixmap MouseIcon() const { return mMouseIcon; }
    void setMouseIcon(const QPixmap &v);
    qint16 MousePointer() const { return mMousePointer; }
    void setMousePointer(qint64 v);
    qint16 BackStyle() const { return mBackStyle; }
    void setBackStyle(qint64 v); // 0 transparent, 1 opaque; outside 16 bits: overflow (6)
    QString Caption() const { return lblCaption->text(); }
    void setCaption(const QString &v);
    QString BallonToolTipText() const { return mBallonToolTipText; }
    void setBallonToolTipText(const QString &v);
    qint64 hwnd() const;

    // Parts, for tests and the screens' geometry.
    QLabel *caption() const { return lblCaption; }
    QLabel *helpIcon() const { return picLabel; }
    CToolTipBaloon *balloon() const { return mBalloon.get(); }
    QColor captionColor() const;
    bool isTimerActive() const { return Timer1.isActive(); }

signals:
    // The container's notice that a persisted property changed.
    void propertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    // Properties kept by the control itself: store and tell the container.
    template <typename T>
    void store(T &member, const T &v, const char *name)
    {
        member = v;
        emit propertyChanged(QString::fromLatin1(name));
    }
    void UserControl_Resize();
    void lblCaption_MouseMove();
    void lblCaption_MouseDown();
    void lblCaption_MouseUp();
    void picLabel_MouseMove();
    void Timer1_Timer();
    void setCaptionColor(qint64 colour);
    void applyColours();
    void changeFont(const std::function<void(QFont &)> &change, const char *name);

    QLabel *lblCaption;
    QLabel *picLabel;
    QString picLabelTag; // the help text the balloon shows
    QTimer Timer1;
    std::unique_ptr<CToolTipBaloon> mBalloon;
    bool mBalloonArmed = false;
    bool mOverCaption = false;
    qint64 mRestColor = 0;

    qint16 mAlignment = 0;
    bool mAutoSize = false;
    bool mEnabled = true;
    qint64 mBackColor = 0xFFFFFF;
    qint64 mForeColor = 12999969;
    qint64 mCaptionColor = 12999969; // what the caption shows now
    qint64 mForeColorDown = 0x8000;
    qint64 mForeColorOver = 38631;
    QPixmap mMouseIcon;
    qint16 mMousePointer = 0;
    qint16 mBackStyle = 0;
    QString mBallonToolTipText;
};

} // namespace QvSeguimiento
