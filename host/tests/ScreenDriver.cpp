// Loaded into a `quovant screen` process by the host's tests (LD_PRELOAD),
// in place of the person at the screen: once the screen shows, its "Salir"
// is clicked (QUOVANT_TEST_DRIVE=salir) or its window's close box pressed
// (closebox). What was done is told on standard error.
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

void tell(const char *what)
{
    std::fprintf(stderr, "screen driver: %s\n", what);
    std::fflush(stderr);
}

// The first visible toolbar with a "Salir" of a shown window, and its window.
qv::widgets::Toolbar *shownToolbar(QWidget **window)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (auto *bar : top->findChildren<qv::widgets::Toolbar *>()) {
            if (bar->isVisible() && !bar->buttonRect(bar->position(QStringLiteral("BTN_KIL"))).isEmpty()) {
                *window = top;
                return bar;
            }
        }
    }
    return nullptr;
}

void drive()
{
    const QByteArray how = qgetenv("QUOVANT_TEST_DRIVE");
    if (how.isEmpty())
        return;
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, how] {
        QWidget *window = nullptr;
        qv::widgets::Toolbar *bar = shownToolbar(&window);
        if (!bar)
            return;
        timer->stop();
        if (how == "salir") {
            tell(qv::widgets::testing::clickToolbar(bar, QStringLiteral("BTN_KIL")) ? "Salir clicked"
                                                                                     : "Salir not clickable");
        } else if (how == "closebox" && window->windowHandle()) {
            // As the window manager does when the close box is pressed.
            tell("close box pressed");
            window->windowHandle()->close();
        } else {
            tell("nothing done");
        }
    });
    timer->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(drive)
