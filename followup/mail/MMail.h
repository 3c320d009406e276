// State the mail client shares between all its objects: the login, and the
// one send that may run at a time in the whole module.
#pragma once
#include <QString>

namespace MMail {

QString &Username();
QString &Password();

// Claimed by a running send; false when another send already holds it.
bool BeginSend();
void EndSend();
bool SendInProgress();

} // namespace MMail
