// Control flow: the control stack, the state of running subroutine calls,
// and the partner-line scans of the block statements.
#pragma once
#include <cstddef>
#include <vector>
#include "engine/keltra.h"

// Subroutine calls nest the body loop on the native stack. Besides the
// control stack (two entries per call), two limits keep a deep recursion
// from overflowing it: a call depth, and a budget of native stack bytes
// measured from the outermost nested run (Keltra::RoomToNest). Both end
// the call with error 34.
// The depth matches what the control stack allows; a return value that
// calls again (RETURN n * f(n - 1)) pops its frame first, so only the
// depth limit bounds that kind of recursion.
enum { MAX_CALL_DEPTH = 2048 };

struct FlowState : SubsystemState {
    int callDepth = 0;
    // A one-line conditional whose condition its quick twin has just
    // computed, about to go to CmdIf for its part: the line (index + 1;
    // 0: none) and the outcome. CmdIf takes it once, on that line.
    uint64_t decidedLine = 0;
    bool decidedTruth = false;
    std::vector<StatementRecord*> bodyRecords;   // one per call depth, reused
    struct RoutineCache* routines = nullptr;     // number routines by label (flow/routine.h)
    bool numberRoutines = true;                  // false: every call runs line by line
    struct CallTemplates* callTemplates = nullptr;   // by label line (flow/call_template.h)
    ~FlowState() override;
    void Reset() override;
    StatementRecord* BodyRecord(int depth);
};

FlowState& Flow(Keltra& k);

// Control stack: a failed push (stack full) returns 0; a pop of an empty
// stack returns 0 and leaves it empty.
int PushControl(Keltra& k, int32_t value);
int32_t PopControl(Keltra& k);
int PushFrame(Keltra& k, int32_t line, int32_t marker);   // error 34 when full

// Statement code of line i, or -1 for a line that is no statement line.
int LineCode(Keltra& k, uint32_t i);
bool HasThenToken(const char* text);
const char* FindThenToken(const char* text);
const char* FindElseToken(const char* text);

// Partner scans from the line after `from`; each returns the partner's line
// index, or -1 when the program ends first.
int64_t ScanIfFalse(Keltra& k, uint32_t from);     // else line or end line
int64_t ScanElseEnd(Keltra& k, uint32_t from);     // end line of the block
int64_t ScanSelectEnd(Keltra& k, uint32_t from);
int64_t ScanWhileEnd(Keltra& k, uint32_t from);
int64_t ScanRepeatEnd(Keltra& k, uint32_t from);
// From a select, case or default line: the next case or default line of
// the same block, or its end line (nested blocks are passed over).
int64_t ScanNextCase(Keltra& k, uint32_t from);

// Resolves a jump or call target: argument 0 names the label, or `$` and a
// STRING variable that holds the name. Null with the error code set.
Variable* ResolveLabel(Keltra& k, StatementRecord* rec);

// Truth of a condition text: EvaluateExpression, true when not 0.0.
// Returns -1 with the error code set on failure.
int ConditionTrue(Keltra& k, const char* text, ExprMemo* memo = nullptr);

// Parameters of a call: copies of the label's templates appended to the
// call's list head, and the binding of the arguments. 0 with the error
// code set on failure.
Variable* NewListHead();
int MakeCallParameters(Keltra& k, Variable* label, Variable* head);
int BindArguments(Keltra& k, StatementRecord* rec, Variable* head);
// The same for arguments at hand (Keltra::CallSubDirect), the i-th going
// to the i-th parameter.
int BindDirectArguments(Keltra& k, const DirectArg* args, int count, Variable* head);

// The running call's chain: the call's list head (its parameters, then
// the locals the body creates) follows DECIMAL_PREC; the caller's chain
// waits at the end of the scope list.
void EnterScope(Keltra& k, Variable* head);
void LeaveScope(Keltra& k, Variable* head);

// Converts a floating value to a 32-bit integer toward zero; values out of
// range (and NaN) give the lowest value, as the x86 conversion does
// (TruncTo64, engine/value.h, is its 64-bit twin).
int32_t TruncToInt32(double v);
