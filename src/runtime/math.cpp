// The math functions: one numeric argument, a double result in
// SYSTEM_DOUBLE0; the bitwise complement gives an INT. A wrong argument
// count is error 1 here. Domain errors are no engine errors: the result is
// whatever the C library returns (not-a-number, infinity).
#include <cmath>
#include <ctime>
#include "eval/expression.h"
#include "runtime/math_forms.h"
#include "runtime/math_random.h"

static uint32_t randomState;
static bool randomSeeded;

void SeedRandom(uint32_t seed) {
    randomState = seed;
    randomSeeded = true;
}

int NextRandom() {
    if (!randomSeeded) {
        SeedRandom((uint32_t)(time(nullptr) / 2));
        NextRandom();
    }
    randomState = randomState * 214013u + 2531011u;
    return (int)((randomState >> 16) & 0x7FFF);
}

static bool Argument(Keltra& k, StatementRecord* rec, ValueRecord* v) {
    if (rec->argCount != 1) { k.Fail(ERR_SYNTAX); return false; }
    return k.EvaluateArgument(v, rec, 0, T_ANY_NUMBER) != nullptr;
}

static StatementRecord* Apply(Keltra& k, StatementRecord* rec, double (*op)(double)) {
    ValueRecord v;
    if (!Argument(k, rec, &v)) return nullptr;
    k.SetResultDouble(rec, op(v.doubleValue));
    return rec;
}

static double Random(double x) { return NextRandom() * (1.0 / 32768.0) * x; }
static double Sign(double x) { return x > 0 ? 1.0 : x == 0 ? 0.0 : -1.0; }

// Truncated to 64 bits, of which the low 32 are kept as a signed value.
// Values the 64-bit conversion cannot hold (and not-a-number) give 0
// instead of an undefined conversion.
static double Truncate(double x) {
    if (!(x > -9.2e18 && x < 9.2e18)) return 0.0;
    return (double)(int32_t)(uint32_t)(uint64_t)(int64_t)x;
}

StatementRecord* Keltra::CmdSin(StatementRecord* rec) { return Apply(*this, rec, std::sin); }
StatementRecord* Keltra::CmdCos(StatementRecord* rec) { return Apply(*this, rec, std::cos); }
StatementRecord* Keltra::CmdTan(StatementRecord* rec) { return Apply(*this, rec, std::tan); }
StatementRecord* Keltra::CmdArcSin(StatementRecord* rec) { return Apply(*this, rec, std::asin); }
StatementRecord* Keltra::CmdArcCos(StatementRecord* rec) { return Apply(*this, rec, std::acos); }
StatementRecord* Keltra::CmdArcTan(StatementRecord* rec) { return Apply(*this, rec, std::atan); }
StatementRecord* Keltra::CmdAbsolute(StatementRecord* rec) { return Apply(*this, rec, std::fabs); }
StatementRecord* Keltra::CmdCeil(StatementRecord* rec) { return Apply(*this, rec, std::ceil); }
StatementRecord* Keltra::CmdFloor(StatementRecord* rec) { return Apply(*this, rec, std::floor); }
StatementRecord* Keltra::CmdSqrt(StatementRecord* rec) { return Apply(*this, rec, std::sqrt); }
StatementRecord* Keltra::CmdExp(StatementRecord* rec) { return Apply(*this, rec, std::exp); }
StatementRecord* Keltra::CmdRandom(StatementRecord* rec) { return Apply(*this, rec, Random); }
StatementRecord* Keltra::CmdTruncate(StatementRecord* rec) { return Apply(*this, rec, Truncate); }
StatementRecord* Keltra::CmdSinh(StatementRecord* rec) { return Apply(*this, rec, std::sinh); }
StatementRecord* Keltra::CmdCosh(StatementRecord* rec) { return Apply(*this, rec, std::cosh); }
StatementRecord* Keltra::CmdTanh(StatementRecord* rec) { return Apply(*this, rec, std::tanh); }
StatementRecord* Keltra::CmdLog(StatementRecord* rec) { return Apply(*this, rec, std::log); }
StatementRecord* Keltra::CmdLog10(StatementRecord* rec) { return Apply(*this, rec, std::log10); }
StatementRecord* Keltra::CmdSign(StatementRecord* rec) { return Apply(*this, rec, Sign); }

StatementRecord* Keltra::CmdBitNot(StatementRecord* rec) {
    ValueRecord v;
    if (!Argument(*this, rec, &v)) return nullptr;
    SetResultInt(rec, ~v.intValue);
    return rec;
}

// ---- direct forms ------------------------------------------------------------
// A wrong count or a value that is no number is left to the handler, which
// reports it.

// The one number argument, out of line: every form here shares it.
static __attribute__((noinline)) bool DirectArgument(Keltra& k, const DirectArg* args, int count, ValueRecord* v) {
    return count == 1 && k.DirectValue(v, args[0], T_ANY_NUMBER);
}

template <double (*op)(double)>
static int DirectApply(Keltra& k, StatementRecord* rec, const DirectArg* args, int count) {
    ValueRecord v;
    if (!DirectArgument(k, args, count, &v)) return DIRECT_DECLINED;
    k.SetResultDouble(rec, op(v.doubleValue));
    return DIRECT_DONE;
}

static int DirectBitNot(Keltra& k, StatementRecord* rec, const DirectArg* args, int count) {
    ValueRecord v;
    if (!DirectArgument(k, args, count, &v)) return DIRECT_DECLINED;
    k.SetResultInt(rec, ~v.intValue);
    return DIRECT_DONE;
}

// The INT a number argument gives (its intValue, truncated from its double).
static double BitNot(double x) { return (double)~LowInt32(TruncTo64(x)); }

// The number forms of the library's functions go through a function of our
// own: a table of the library's addresses would have the loader bind every
// one of them at start-up, whether the program uses it or not.
template <double (*op)(double)>
static double Number(double x) { return op(x); }

// The generator's state is an effect beyond the result: RANDOM has no
// number form, so a compiled numeric form never runs it.
void BindMathForms(Keltra& k) {
    struct Entry { int code; DirectHandler run; NumberFunction number; };
    static const Entry family[] = {
        {CODE_SIN, DirectApply<std::sin>, Number<std::sin>},
        {CODE_COS, DirectApply<std::cos>, Number<std::cos>},
        {CODE_TAN, DirectApply<std::tan>, Number<std::tan>},
        {CODE_ARCSIN, DirectApply<std::asin>, Number<std::asin>},
        {CODE_ARCCOS, DirectApply<std::acos>, Number<std::acos>},
        {CODE_ARCTAN, DirectApply<std::atan>, Number<std::atan>},
        {CODE_ABSOLUTE, DirectApply<std::fabs>, Number<std::fabs>},
        {CODE_CEIL, DirectApply<std::ceil>, Number<std::ceil>},
        {CODE_FLOOR, DirectApply<std::floor>, Number<std::floor>},
        {CODE_SQRT, DirectApply<std::sqrt>, Number<std::sqrt>},
        {CODE_EXP, DirectApply<std::exp>, Number<std::exp>},
        {CODE_RANDOM, DirectApply<Random>, nullptr},
        {CODE_TRUNCATE, DirectApply<Truncate>, Truncate},
        {CODE_SINH, DirectApply<std::sinh>, Number<std::sinh>},
        {CODE_COSH, DirectApply<std::cosh>, Number<std::cosh>},
        {CODE_TANH, DirectApply<std::tanh>, Number<std::tanh>},
        {CODE_LOG, DirectApply<std::log>, Number<std::log>},
        {CODE_LOG10, DirectApply<std::log10>, Number<std::log10>},
        {CODE_SIGN, DirectApply<Sign>, Sign},
    };
    for (const Entry& e : family) k.BindDirect(e.code, e.run, e.number, T_DOUBLE);
    k.BindDirect(CODE_BITNOT, DirectBitNot, BitNot, T_INT);
}
