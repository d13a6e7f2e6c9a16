// Number routines: subroutines whose body only computes a number from
// their number parameters. Such a body is one-line conditionals that
// return (IF cond THEN RETURN value) and a last return statement; its
// expressions hold numbers, constants, its parameters and calls of number
// routines. A call of one runs as a whole from a form worked out once,
// without parameter records, body records or control-stack frames, since
// nothing else could see them: every value, result type and system
// variable comes out as the line-by-line run leaves it. Anything that run
// would meet differently (an operation that fails, a depth or stack
// limit, an argument that would not bind the same way) makes the whole
// call decline before it has changed anything, and the line-by-line run
// then takes it from the start.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "flow/flow.h"

enum { ROUTINE_MAX_PARAMS = 8, ROUTINE_MAX_LINES = 32, ROUTINE_CACHE_MAX = 256 };

// One step of a routine's expression, in the order the evaluator takes
// it: push a value (negated when `negate`), apply operator `op` to the top
// two, or move the top into slot `index` (an inner level's value).
enum RoutineStepKind : uint8_t { RS_NUMBER, RS_PARAM, RS_CONSTANT, RS_SLOT, RS_CALL, RS_OP, RS_SAVE };
struct RoutineStep {
    uint8_t kind;
    uint8_t op;
    bool negate;
    uint16_t index;    // parameter, constant, slot or call
    double number;
};
typedef std::vector<RoutineStep> RoutineCode;

// An argument: the caller's parameter `index` (bound by its type), or the
// number in slot `index` (bound as its digits would be).
struct RoutineArg {
    bool param;
    uint8_t index;
};
struct RoutineCall {
    uint16_t callee;   // index into the routine's callee names
    uint8_t argCount;
    RoutineArg args[ROUTINE_MAX_PARAMS];
};

// A return statement's value: an expression (a DOUBLE), a parameter (its
// type) or a whole literal (an INT).
enum RoutineReturnKind : uint8_t { RET_EXPRESSION, RET_PARAM, RET_INT };
struct RoutineLine {
    bool blank;
    bool conditional;
    RoutineCode cond;
    uint8_t ret;
    RoutineCode value;
    uint8_t param;
    int32_t number;
};

struct Routine {
    Variable* label = nullptr;        // compared, dereferenced only when found live
    const Variable* paramsHead = nullptr;
    int32_t line = -1;                // the label's line
    bool fit = false;
    int paramCount = 0;
    uint8_t paramTypes[ROUTINE_MAX_PARAMS] = {};
    char paramNames[ROUTINE_MAX_PARAMS][sizeof(Variable::name)] = {};
    std::vector<std::string> texts;   // the body lines the form was made from
    std::vector<RoutineLine> body;
    std::vector<RoutineCall> calls;
    std::vector<std::string> calleeNames;
    std::vector<Routine*> callees;    // by name, as found in checkedGeneration
    uint64_t checkedGeneration = 0;   // the globals' generation it was checked in
    uint64_t visited = 0;
    uint32_t ran = 0, declined = 0;
};

struct RoutineCache {
    std::unordered_map<const Variable*, std::unique_ptr<Routine>> byLabel;
    const Routine* last = nullptr;    // the routine found last (its entry stays while the cache does)
    uint64_t visits = 0;
};
void FreeRoutineCache(RoutineCache* cache);

// Works out r's form from its label's templates and lines (r.label set and
// live); r.fit tells whether it is a number routine. Changes nothing else.
void BuildRoutine(Keltra& k, Routine& r);

// Runs the call of `label` whose parameters `head` holds, bound and not
// yet in scope, as the call handler would from there to the return, when
// the label is a number routine; rec gets the result type. The caller
// then drops the parameters and the call's frame. False with nothing
// changed when the call has to run line by line.
bool RunNumberRoutine(Keltra& k, StatementRecord* rec, Variable* label, Variable* head);
