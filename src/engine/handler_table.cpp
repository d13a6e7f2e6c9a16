// The handler table: 250 slots by statement code. Every slot starts as
// "not available" (error 69) so that a slot whose statement is not built
// in this engine fails loudly; each subsystem then binds its own slots.
#include "engine/keltra.h"

// Slots that do nothing: the end of a conditional block, of a type
// definition, and the then-token (the engine finds those by scanning for
// them), and the reserved slots, which have no statement.
static const unsigned char kNoOperationSlots[] = {CODE_ENDIF, CODE_ENDTYPE, CODE_THEN};
static_assert(sizeof kReservedCodes == 41, "41 reserved slots");

void Keltra::BindHandlers() {
    for (int i = 0; i < HANDLER_COUNT; i++) handlers[i] = &Keltra::CmdUnavailable;
    handlers[HANDLER_COUNT - 1] = nullptr;     // slot 249 ends the table
    for (unsigned char slot : kNoOperationSlots) handlers[slot] = &Keltra::CmdNoOperation;
    for (unsigned char slot : kReservedCodes) handlers[slot] = &Keltra::CmdNoOperation;
    BindEval();
    BindData();
    BindFlow();
    BindDll();
    BindConsole();
    BindStrings();
    BindMath();
    BindFiles();
    BindMemory();
    BindSystem();
    BindWindows();
}

StatementRecord* Keltra::CmdNoOperation(StatementRecord* rec) {
    return rec;
}

StatementRecord* Keltra::CmdUnavailable(StatementRecord* rec) {
    return Fail(ERR_UNAVAILABLE);
}
