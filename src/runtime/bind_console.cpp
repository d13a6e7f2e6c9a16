/*
 * Fills the console statement codes' slots in the handler table with their Keltra member handlers;
 * each assignment overwrites that slot, and codes not named here are left as they were.
 */
#include "engine/keltra.h"

// Binds this subsystem's statement handlers into the table.
void Keltra::BindConsole() {
    handlers[CODE_PRINT] = &Keltra::CmdPrint;
    handlers[CODE_INPUT] = &Keltra::CmdInput;
    handlers[CODE_SETCONSOLECURSOR] = &Keltra::CmdSetConsoleCursor;
    handlers[CODE_SETOUTPUTWINDOW] = &Keltra::CmdSetOutputWindow;
    handlers[CODE_SETDECIMALS] = &Keltra::CmdSetDecimals;
    handlers[CODE_READKEY] = &Keltra::CmdReadKey;
    handlers[CODE_OPENCONSOLE] = &Keltra::CmdOpenConsole;
    handlers[CODE_CLOSECONSOLE] = &Keltra::CmdCloseConsole;
    handlers[CODE_CLEARCONSOLE] = &Keltra::CmdClearConsole;
    handlers[CODE_SETCONSOLECOLOR] = &Keltra::CmdSetConsoleColor;
}
