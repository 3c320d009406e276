// The data access of the module's dialogs. A dialog gone hands its
// connection to the next one: a search dialog opens many times a minute,
// and every new connection reads the whole schema again before its first
// query. One idle access is kept, per process, on the GUI thread.
#pragma once
#include "automation/Object.h"

namespace QvSeguimiento {

// The idle access when it is still fit (its file still the one it opened),
// else a new "KDPoolConnection.KDProcedure". Throws as
// ClassRegistry::createObject does.
qv::ObjectPtr LeaseDialogDataAccess();

// Keeps `access` for the next dialog when nothing else holds it and it is
// in no transaction; otherwise it is simply let go.
void ReturnDialogDataAccess(qv::ObjectPtr access);

} // namespace QvSeguimiento
