#include "widgets/TextBox.h"

#include <QKeyEvent>

namespace qv::widgets {

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    // A text the program sets shows from its start: a long name is read by
    // its first words, not its last (the line edit would put the cursor at
    // the end). What a person types is theirs to place.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!isModified())
            setCursorPosition(0);
    });
}

void TextBox::setAlignmentCode(int code)
{
    switch (code) {
    case 2:
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case 3:
        setAlignment(Qt::AlignCenter);
        break;
    default:
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    int code = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        code = 13;
    else if (!event->text().isEmpty())
        code = event->text().at(0).unicode();
    if (code)
        emit keyPressed(code);
}

} // namespace qv::widgets
