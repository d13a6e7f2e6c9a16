#include "engine/keltra.h"
#include "runtime/strings_result.h"

// Binds this subsystem's statement handlers into the table.
void Keltra::BindStrings() {
    handlers[CODE_HEXTEXT] = &Keltra::CmdHexText;
    handlers[CODE_SUBSTRING] = &Keltra::CmdSubstring;
    handlers[CODE_LEFTPART] = &Keltra::CmdLeftPart;
    handlers[CODE_RIGHTPART] = &Keltra::CmdRightPart;
    handlers[CODE_CONCAT] = &Keltra::CmdConcat;
    handlers[CODE_SIZEOF] = &Keltra::CmdSizeOf;
    handlers[CODE_CHARCODE] = &Keltra::CmdCharCode;
    BindDirect(CODE_SUBSTRING, DirectSubstring);
    BindDirect(CODE_LEFTPART, DirectLeftPart);
    BindDirect(CODE_RIGHTPART, DirectRightPart);
    BindDirect(CODE_SIZEOF, DirectSizeOf);
    BindDirect(CODE_CHARCODE, DirectCharCode);
    handlers[CODE_CODETOCHAR] = &Keltra::CmdCodeToChar;
    handlers[CODE_TEXTTODOUBLE] = &Keltra::CmdTextToDouble;
    handlers[CODE_NUMBERTOTEXT] = &Keltra::CmdNumberToText;
    handlers[CODE_REPEATCHAR] = &Keltra::CmdRepeatChar;
    handlers[CODE_SPACES] = &Keltra::CmdSpaces;
    handlers[CODE_TRIMLEFT] = &Keltra::CmdTrimLeft;
    handlers[CODE_TRIMRIGHT] = &Keltra::CmdTrimRight;
    handlers[CODE_FINDTEXT] = &Keltra::CmdFindText;
    BindDirect(CODE_FINDTEXT, DirectFindText);
    handlers[CODE_UPPERCASE] = &Keltra::CmdUpperCase;
    handlers[CODE_LOWERCASE] = &Keltra::CmdLowerCase;
    handlers[CODE_OVERWRITETEXT] = &Keltra::CmdOverwriteText;
    handlers[CODE_POINTERTARGETTYPE] = &Keltra::CmdPointerTargetType;
    handlers[CODE_ISINDEXED] = &Keltra::CmdIsIndexed;
    handlers[CODE_FORMATNUMBERS] = &Keltra::CmdFormatNumbers;
}
