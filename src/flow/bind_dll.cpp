#include "engine/keltra.h"

// Binds this subsystem's statement handlers into the table. The library
// form of the declaration statement (CODE_DECLARE) reaches DeclareLibraryFunction
// through the declaration handler.
void Keltra::BindDll() {
    handlers[CODE_CALLDLL] = &Keltra::CmdCallDll;
    handlers[CODE_FREELIBRARY] = &Keltra::CmdFreeLibrary;
}
