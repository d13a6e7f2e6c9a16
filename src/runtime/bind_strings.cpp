/*
 * Points each string statement code in the handlers table at its Cmd member, and for six of the
 * codes also registers a direct form with BindDirect, which runs the statement from arguments that
 * are already resolved. Each direct form is bound with no number function and with its result
 * type: T_STRING for the substring and the left and right parts, and T_INT for the size, the
 * character code and the found position.
 */
#include "engine/keltra.h"
#include "runtime/strings_result.h"

// Binds this subsystem's statement handlers into the table. A direct form
// is bound with its result type: a compiled number runs it as an operation
// of its own (eval/compiled_build.cpp, DirectCall).
void Keltra::BindStrings() {
    handlers[CODE_HEXTEXT] = &Keltra::CmdHexText;
    handlers[CODE_SUBSTRING] = &Keltra::CmdSubstring;
    handlers[CODE_LEFTPART] = &Keltra::CmdLeftPart;
    handlers[CODE_RIGHTPART] = &Keltra::CmdRightPart;
    handlers[CODE_CONCAT] = &Keltra::CmdConcat;
    handlers[CODE_SIZEOF] = &Keltra::CmdSizeOf;
    handlers[CODE_CHARCODE] = &Keltra::CmdCharCode;
    // A direct form that declines leaves the statement to its handler, so each of these codes
    // keeps the handler bound above it.
    BindDirect(CODE_SUBSTRING, DirectSubstring, nullptr, T_STRING);
    BindDirect(CODE_LEFTPART, DirectLeftPart, nullptr, T_STRING);
    BindDirect(CODE_RIGHTPART, DirectRightPart, nullptr, T_STRING);
    BindDirect(CODE_SIZEOF, DirectSizeOf, nullptr, T_INT);
    BindDirect(CODE_CHARCODE, DirectCharCode, nullptr, T_INT);
    handlers[CODE_CODETOCHAR] = &Keltra::CmdCodeToChar;
    handlers[CODE_TEXTTODOUBLE] = &Keltra::CmdTextToDouble;
    handlers[CODE_NUMBERTOTEXT] = &Keltra::CmdNumberToText;
    handlers[CODE_REPEATCHAR] = &Keltra::CmdRepeatChar;
    handlers[CODE_SPACES] = &Keltra::CmdSpaces;
    handlers[CODE_TRIMLEFT] = &Keltra::CmdTrimLeft;
    handlers[CODE_TRIMRIGHT] = &Keltra::CmdTrimRight;
    handlers[CODE_FINDTEXT] = &Keltra::CmdFindText;
    BindDirect(CODE_FINDTEXT, DirectFindText, nullptr, T_INT);
    handlers[CODE_UPPERCASE] = &Keltra::CmdUpperCase;
    handlers[CODE_LOWERCASE] = &Keltra::CmdLowerCase;
    handlers[CODE_OVERWRITETEXT] = &Keltra::CmdOverwriteText;
    handlers[CODE_POINTERTARGETTYPE] = &Keltra::CmdPointerTargetType;
    handlers[CODE_ISINDEXED] = &Keltra::CmdIsIndexed;
    handlers[CODE_FORMATNUMBERS] = &Keltra::CmdFormatNumbers;
}
