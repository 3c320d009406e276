// A toolbar whose buttons are found by key: plain and drop-down buttons and
// separators by position from 1, each button with an enabled flag and a
// state (0 normal, 4 pressed, 5 disabled), and one click signal naming the
// button by position and key with the point where it was pressed.
#pragma once
#include <QPoint>
#include <QToolBar>

class QToolButton;

namespace qv::widgets {

class Toolbar : public QToolBar
{
    Q_OBJECT
public:
    enum State { StateNormal = 0, StatePressed = 4, StateDisabled = 5 };

    explicit Toolbar(QWidget *parent = nullptr);

    // Each appends at the next position and returns it.
    int addButton(const QString &key, const QString &toolTip = {});
    int addDropDownButton(const QString &key, const QString &toolTip = {});
    int addSeparatorItem();

    int buttonCount() const { return int(m_items.size()); }
    // 0 when no button has the key (compared exactly).
    int position(const QString &key) const;
    QString key(int position) const;
    bool isDropDown(int position) const;
    bool isSeparator(int position) const;

    bool buttonEnabled(int position) const;
    void setButtonEnabled(int position, bool enabled);
    int buttonState(int position) const;
    void setButtonState(int position, int state);
    // Enabled and state together, by key; unknown keys are ignored.
    void setButton(const QString &key, bool enabled, int state);
    bool buttonEnabled(const QString &key) const { return buttonEnabled(position(key)); }
    int buttonState(const QString &key) const { return buttonState(position(key)); }

    // The words on a button's face (a drop-down button keeps its arrow);
    // blank leaves the face empty.
    void setButtonCaption(int position, const QString &caption);
    QString buttonCaption(int position) const;
    // Whether a drop-down button shows its arrow ("▾"); on in a new one. A
    // button with no menu behind it shows none: it promises nothing.
    void setDropDownArrow(int position, bool shown);
    bool showsDropDownArrow(int position) const;

    // The button's rectangle in toolbar coordinates (empty for none).
    QRect buttonRect(int position) const;
    // Presses an enabled button as the user would; false when it is
    // unknown or disabled.
    bool click(const QString &key);

signals:
    // `point` is where the press was, relative to the toolbar; `fromMenuArrow`
    // is false for a press on the button's face.
    void buttonClicked(int position, const QString &key, const QPoint &point, bool fromMenuArrow);

private:
    struct Item
    {
        QString key;
        bool separator = false;
        bool dropDown = false;
        bool arrow = true;
        bool enabled = true;
        int state = StateNormal;
        QString caption;
        QAction *action = nullptr;
        QToolButton *button = nullptr;
    };
    int append(Item item, const QString &toolTip);
    void apply(const Item &item);
    void showCaption(const Item &item);
    std::vector<Item> m_items;
};

} // namespace qv::widgets
