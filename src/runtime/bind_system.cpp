/*
 * Points each system statement code in the handlers table at its Cmd member: shell and message
 * box, date, time and sound, named values, key state, file and directory operations, resources and
 * auto-declare. No direct form is bound here.
 */
#include "engine/keltra.h"

// Binds this subsystem's statement handlers into the table.
void Keltra::BindSystem() {
    handlers[CODE_SHELLOPEN] = &Keltra::CmdShellOpen;
    handlers[CODE_DATE] = &Keltra::CmdDate;
    handlers[CODE_TIME] = &Keltra::CmdTime;
    handlers[CODE_SECONDSTODAY] = &Keltra::CmdSecondsToday;
    handlers[CODE_PLAYSOUND] = &Keltra::CmdPlaySound;
    handlers[CODE_SETNAMEDVALUE] = &Keltra::CmdSetNamedValue;
    handlers[CODE_MESSAGEBOX] = &Keltra::CmdMessageBox;
    handlers[CODE_PROGRAMDIR] = &Keltra::CmdProgramDir;
    handlers[CODE_KEYSTATE] = &Keltra::CmdKeyState;
    handlers[CODE_COPYFILE] = &Keltra::CmdCopyFile;
    handlers[CODE_DELETEFILE] = &Keltra::CmdDeleteFile;
    handlers[CODE_MAKEDIR] = &Keltra::CmdMakeDir;
    handlers[CODE_REMOVEDIR] = &Keltra::CmdRemoveDir;
    // The search runs as three codes, open, next and close, and each has its own handler.
    handlers[CODE_FINDOPEN] = &Keltra::CmdFindOpen;
    handlers[CODE_FINDNEXT] = &Keltra::CmdFindNext;
    handlers[CODE_FINDCLOSE] = &Keltra::CmdFindClose;
    handlers[CODE_RESERVEDZERO] = &Keltra::CmdReservedZero;
    handlers[CODE_LOADRESOURCE] = &Keltra::CmdLoadResource;
    handlers[CODE_AUTODECLARE] = &Keltra::CmdAutoDeclare;
}
