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
    directs[CODE_SUBSTRING] = DirectSubstring;
    directs[CODE_LEFTPART] = DirectLeftPart;
    directs[CODE_RIGHTPART] = DirectRightPart;
    directs[CODE_SIZEOF] = DirectSizeOf;
    directs[CODE_CHARCODE] = DirectCharCode;
    handlers[CODE_CODETOCHAR] = &Keltra::CmdCodeToChar;
    handlers[CODE_TEXTTODOUBLE] = &Keltra::CmdTextToDouble;
    handlers[CODE_NUMBERTOTEXT] = &Keltra::CmdNumberToText;
    handlers[CODE_REPEATCHAR] = &Keltra::CmdRepeatChar;
    handlers[CODE_SPACES] = &Keltra::CmdSpaces;
    handlers[CODE_TRIMLEFT] = &Keltra::CmdTrimLeft;
    handlers[CODE_TRIMRIGHT] = &Keltra::CmdTrimRight;
    handlers[CODE_FINDTEXT] = &Keltra::CmdFindText;
    handlers[CODE_UPPERCASE] = &Keltra::CmdUpperCase;
    handlers[CODE_LOWERCASE] = &Keltra::CmdLowerCase;
    handlers[CODE_OVERWRITETEXT] = &Keltra::CmdOverwriteText;
    handlers[CODE_POINTERTARGETTYPE] = &Keltra::CmdPointerTargetType;
    handlers[CODE_ISINDEXED] = &Keltra::CmdIsIndexed;
    handlers[CODE_FORMATNUMBERS] = &Keltra::CmdFormatNumbers;
}
