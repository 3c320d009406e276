// For tests that drive modal windows: what to do with the next modal window
// of a class, run from inside that window's own event loop; a path pasted
// into a field.
#pragma once
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace qv::ui::testing {

// Once a modal window that inherits `className` is up, runs `act` on it; a
// window `act` left open is then closed, so that a failed check never leaves
// the test waiting. A failure when none comes within `timeoutMs`.
inline void whenModal(const char *className, std::function<void(QWidget *)> act, int timeoutMs = 30000)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, act = std::move(act), waited, timeoutMs] {
        QWidget *window = QApplication::activeModalWidget();
        if (window && window->inherits(className) && window->isVisible()) {
            poll->deleteLater();
            poll->stop();
            QPointer<QWidget> shown(window);
            act(window);
            if (shown && shown->isVisible()) {
                if (auto *dialog = qobject_cast<QDialog *>(shown.data()))
                    dialog->reject();
                else
                    shown->close();
            }
        } else if (waited.elapsed() > timeoutMs) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "no modal " << className << " came up";
        }
    });
    poll->start(10);
}

// Pastes `text` into `field` as a person does (Ctrl+V), one edit: a file
// dialog's name field given a path key by key lists and selects each folder
// on the way as it comes, which no person typing at his pace sees.
inline void pasteInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

} // namespace qv::ui::testing
