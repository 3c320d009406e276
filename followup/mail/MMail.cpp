// Module-wide state of the mail client (one thread: no locking).
#include "mail/MMail.h"

namespace MMail {
namespace {
bool g_sending = false;
}

QString &Username()
{
    static QString value;
    return value;
}

QString &Password()
{
    static QString value;
    return value;
}

bool BeginSend()
{
    if (g_sending)
        return false;
    g_sending = true;
    return true;
}

void EndSend() { g_sending = false; }

bool SendInProgress() { return g_sending; }

} // namespace MMail
