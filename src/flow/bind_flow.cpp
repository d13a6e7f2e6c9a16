/*
 * Fills this subsystem's slots in the statement handler table, mapping loop, conditional,
 * selection, jump, call, return and declaration codes to Keltra handlers, and points the line tier
 * at kQuickLines.
 */
#include "engine/keltra.h"
#include "flow/quick_lines.h"

// Binds this subsystem's statement handlers into the table. The end of a
// conditional block and the then-token stay no-operations.
void Keltra::BindFlow() {
    handlers[CODE_FOR] = &Keltra::CmdForStart;
    handlers[CODE_NEXT] = &Keltra::CmdForNext;
    handlers[CODE_WHILE] = &Keltra::CmdWhile;
    handlers[CODE_WEND] = &Keltra::CmdWhileEnd;
    handlers[CODE_IF] = &Keltra::CmdIf;
    handlers[CODE_GOTO] = &Keltra::CmdJump;
    handlers[CODE_END] = &Keltra::CmdEnd;
    handlers[CODE_LABEL] = &Keltra::CmdDefineLabel;
    handlers[CODE_SELECT] = &Keltra::CmdSelect;
    // The case and default codes share CmdCaseEnd, just as the goto and jump codes share CmdJump.
    handlers[CODE_CASE] = &Keltra::CmdCaseEnd;
    handlers[CODE_ENDSELECT] = &Keltra::CmdEndSelect;
    handlers[CODE_CALL] = &Keltra::CmdCallSub;
    handlers[CODE_RETURN] = &Keltra::CmdReturn;
    handlers[CODE_DEFAULT] = &Keltra::CmdCaseEnd;
    handlers[CODE_ELSE] = &Keltra::CmdElse;
    // A sub line gets the same handler as a label line.
    handlers[CODE_SUB] = &Keltra::CmdDefineLabel;
    handlers[CODE_JUMP] = &Keltra::CmdJump;
    handlers[CODE_REPEAT] = &Keltra::CmdRepeat;
    handlers[CODE_UNTIL] = &Keltra::CmdUntil;
    handlers[CODE_DECLARE] = &Keltra::CmdDeclare;
    // kQuickLines comes from flow/quick_lines.h, the only use of that include here.
    lineTier = &kQuickLines;
}
