// The application-wide busy pointer (hourglass) shown while a module builds
// or searches. Safe without a GUI application: then it only keeps count.
#pragma once
#include <QElapsedTimer>

namespace qv::ui {

class BusyPointer
{
public:
    static void setBusy(bool busy);
    static bool isBusy();
};

// Busy for the scope's lifetime; restores the pointer on every way out.
class BusyScope
{
public:
    BusyScope() { BusyPointer::setBusy(true); }
    ~BusyScope() { BusyPointer::setBusy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

// A call that may hold the event loop for a while, such as a write waiting
// for a database another process holds: the pointer is busy meanwhile, and
// when the call waited, the clicks and keys the person gave in the meantime
// are dropped as it ends, so that none lands on what is shown next (the
// button of the box that tells how the call ended).
class BlockingCall
{
public:
    BlockingCall();
    ~BlockingCall();
    BlockingCall(const BlockingCall &) = delete;
    BlockingCall &operator=(const BlockingCall &) = delete;

    // Shorter calls leave the input alone: nobody clicks again so soon.
    static constexpr int kWaitMs = 150;

private:
    QElapsedTimer m_clock;
    bool m_pointer = false;
};

// Delivers what the window system has queued for this application, except
// the person's input (mouse buttons, wheel, keys, touch), which is dropped.
// The number of events dropped; none outside the GUI thread.
int DropQueuedInput();

} // namespace qv::ui
