// Which module's build of a shared window is wanted. The follow-up module
// carries the message box and the preview window with small differences of
// its own; they are this one parameter, not a second copy.
#pragma once

namespace QvInformes {

enum class ModuleBuild {
    Informes,    // message box: fade step 40, sets 0 and 7 show OK alone;
                 // preview: a document that cannot be loaded is an error
    Seguimiento, // message box: fade step 10, sets 0 and 7 show Cancel and OK;
                 // preview: every step passes over its own failure
};

} // namespace QvInformes
