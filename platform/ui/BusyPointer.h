// The application-wide busy pointer (hourglass) shown while a module builds
// or searches. Safe without a GUI application: then it only keeps count.
#pragma once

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

} // namespace qv::ui
