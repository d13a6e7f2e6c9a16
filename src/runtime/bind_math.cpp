/*
 * Fills the math statement codes' slots in the handler table with their member handlers, one code
 * per function, then calls BindMathForms with this engine.
 */
#include "engine/keltra.h"
#include "runtime/math_forms.h"

// Binds this subsystem's statement handlers into the table.
void Keltra::BindMath() {
    handlers[CODE_SIN] = &Keltra::CmdSin;
    handlers[CODE_COS] = &Keltra::CmdCos;
    handlers[CODE_TAN] = &Keltra::CmdTan;
    handlers[CODE_ARCSIN] = &Keltra::CmdArcSin;
    handlers[CODE_ARCCOS] = &Keltra::CmdArcCos;
    handlers[CODE_ARCTAN] = &Keltra::CmdArcTan;
    handlers[CODE_ABSOLUTE] = &Keltra::CmdAbsolute;
    handlers[CODE_CEIL] = &Keltra::CmdCeil;
    handlers[CODE_FLOOR] = &Keltra::CmdFloor;
    handlers[CODE_SQRT] = &Keltra::CmdSqrt;
    handlers[CODE_EXP] = &Keltra::CmdExp;
    handlers[CODE_RANDOM] = &Keltra::CmdRandom;
    handlers[CODE_TRUNCATE] = &Keltra::CmdTruncate;
    handlers[CODE_SINH] = &Keltra::CmdSinh;
    handlers[CODE_COSH] = &Keltra::CmdCosh;
    handlers[CODE_TANH] = &Keltra::CmdTanh;
    handlers[CODE_LOG] = &Keltra::CmdLog;
    handlers[CODE_LOG10] = &Keltra::CmdLog10;
    handlers[CODE_SIGN] = &Keltra::CmdSign;
    handlers[CODE_BITNOT] = &Keltra::CmdBitNot;
    // Runs after every assignment above, so if it sets any of those codes, its handler is the one
    // that stays.
    BindMathForms(*this);
}
