// The search dialog's modal run, driven offscreen while it is on screen:
// ShowForm, then `drive` once the dialog shows; the dialog is closed after
// it whatever the step did.
#pragma once
#include "runtime/FSearch.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace QvSeguimiento::test {

inline int showSearch(FSearch &s, const std::function<void(FSearch &)> &drive)
{
    // The page fill lets timers run before the dialog is on screen: wait
    // for it to be shown.
    QTimer poll;
    bool driven = false;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &s, [&] {
        if (driven || !s.isVisible())
            return;
        driven = true;
        poll.stop();
        if (!QTest::qWaitForWindowExposed(&s)) {
            ADD_FAILURE() << "the search was not shown";
            s.done(0);
            return;
        }
        drive(s);
        // Whatever the step did, the dialog must not stay open.
        QTimer::singleShot(0, &s, [&] {
            if (s.isVisible())
                s.done(0);
        });
    });
    poll.start();
    const int code = s.ShowForm();
    EXPECT_TRUE(driven) << "the search was never shown";
    return code;
}

} // namespace QvSeguimiento::test
