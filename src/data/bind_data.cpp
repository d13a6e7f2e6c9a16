/*
 * Binds seven data statement codes to their Keltra member handlers by writing into the handlers
 * table, so dispatch by code reaches these methods.
 */
#include "engine/keltra.h"

// Binds this subsystem's statement handlers into the table.
void Keltra::BindData() {
    handlers[CODE_ASSIGN] = &Keltra::CmdAssign;
    handlers[CODE_DEF] = &Keltra::CmdDeclareVars;
    handlers[CODE_DELETE] = &Keltra::CmdDeleteVars;
    handlers[CODE_TYPE] = &Keltra::CmdDefineType;
    handlers[CODE_CONST] = &Keltra::CmdConst;
    handlers[CODE_ALLOCVARIABLE] = &Keltra::CmdAllocVariable;
    handlers[CODE_FREEVARIABLE] = &Keltra::CmdFreeVariable;
}
