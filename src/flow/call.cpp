// Subroutine calls and returns. A call runs the body in a nested line loop
// of its own until the return statement, so it nests on the native stack
// as well as on the control stack.
#include "flow/flow.h"
#include "flow/call_frames.h"
#include "flow/call_template.h"
#include "flow/quick_lines.h"
#include "flow/routine.h"
#include "eval/compiled.h"
#include "eval/expression.h"
#include <cstring>

// Depth and native stack checks before a call nests once more.
static bool CallMayNest(Keltra& k, FlowState& fs) {
    return fs.callDepth < MAX_CALL_DEPTH && k.RoomToNest();
}

// Runs lines from the one after the label until a return statement has
// run. Returns 1 after a return, 0 when a handler stopped the run, the
// error code is set or the program ended.
static int RunBody(Keltra& k, StatementRecord* body) {
    while (k.currentLine < k.lineCount) {
        body->code = 0xFFFF;                 // a blanked line decodes nothing
        int go = k.StepLine(body);
        k.currentLine++;
        if (!go || k.error) return 0;
        if (body->code == CODE_RETURN) return 1;
    }
    return 0;
}

// The lists as the caller left them, taken as the callee's chain comes
// in: the caller's lookups may take their generation again after the
// return when the globals are still as they were. Nothing else they reach
// can have changed: the caller's chain waited in the scope list, out of
// every lookup's way (deleting one of its records through a pointer is a
// change to the globals' generation too), and is back in place.
struct CallerLists {
    uint64_t list, globals;
    explicit CallerLists(const Keltra& k) : list(k.listGeneration), globals(k.globalsGeneration) {}
    void Restore(Keltra& k) const {
        if (k.globalsGeneration == globals) k.listGeneration = list;
    }
};

// Parameters and scope are in place: run the body, then put everything
// back. Also on failure the line index steps back, so an error is
// reported at the failing line.
// Declaration lines the call's template covered made their locals with
// the parameters; the body record is left as after such a line.
static StatementRecord* RunCall(Keltra& k, StatementRecord* rec, Variable* label, Variable* head,
                                CallFrame* frame) {
    FlowState& fs = Flow(k);
    StatementRecord* body = fs.BodyRecord(fs.callDepth);
    if (!body) {
        CloseFrame(k, frame, head);
        k.ReleaseVariables(head, 0);
        return k.Fail(ERR_NO_MEMORY);
    }
    CallerLists caller(k);
    uint32_t covered = ApplyCallTemplate(k, fs, label, head, frame);
    if (covered) {
        body->code = CODE_DEF;
        body->resultType = T_NONE;
        body->memos = nullptr;
    }
    uint64_t entry = FrameEntry(k, frame, head);
    EnterScope(k, head);
    if (entry) k.listGeneration = entry;
    else NoteFrameEntry(k, frame, head);
    fs.callDepth++;
    k.nestDepth++;
    k.currentLine = (uint32_t)label->auxA + 1 + covered;
    int returned = RunBody(k, body);
    k.nestDepth--;
    fs.callDepth--;
    rec->resultType = body->resultType;
    CloseFrame(k, frame, head);
    LeaveScope(k, head);
    caller.Restore(k);
    k.currentLine--;
    return returned ? rec : nullptr;
}

// The call's steps, its arguments taken from the record's texts or, when
// given, from `args`.
static StatementRecord* CallSub(Keltra& k, StatementRecord* rec, const DirectArg* args, int count) {
    if (rec->argCount == 0) return k.Fail(ERR_SYNTAX);
    if (!CallMayNest(k, Flow(k))) return k.Fail(ERR_STACK_FULL);
    if (!PushFrame(k, (int32_t)k.currentLine, MARK_CALL)) return nullptr;
    Variable* label = ResolveLabel(k, rec);
    if (!label) return nullptr;
    Variable* head;
    CallFrame* frame;
    if (!OpenFrame(k, label, &head, &frame) ||
        !(args ? BindDirectArguments(k, args, count, head) : BindArguments(k, rec, head))) {
        CloseFrame(k, frame, head);
        k.ReleaseVariables(head, 0);
        return nullptr;
    }
    // A number routine's call runs as a whole and returns as the body
    // would: the parameters go, and so does the frame, the return
    // having set the line index to the call's own.
    if (RunNumberRoutine(k, rec, label, head)) {
        CallerLists caller(k);         // no lookup ever reached the parameters
        CloseFrame(k, frame, head);
        k.ReleaseVariables(head, 0);
        caller.Restore(k);
        PopControl(k);
        PopControl(k);
        return rec;
    }
    return RunCall(k, rec, label, head, frame);
}

StatementRecord* Keltra::CmdCallSub(StatementRecord* rec) {
    return CallSub(*this, rec, nullptr, 0);
}

StatementRecord* Keltra::CallSubDirect(StatementRecord* rec, const DirectArg* args, int count) {
    return CallSub(*this, rec, args, count);
}

// The value goes to the system variable of its type.
static void StoreResult(Keltra& k, StatementRecord* rec, const ValueRecord& v) {
    switch (v.type) {
    case T_STRING: k.SetResultText(rec, v.text); break;
    case T_CHAR: case T_INT: case T_WORD: case T_UINT: k.SetResultInt(rec, v.intValue); break;
    case T_FLOAT: k.SetResultFloat(rec, v.floatValue); break;
    case T_DOUBLE: k.SetResultDouble(rec, v.doubleValue); break;
    case T_INT64: case T_UINT64: k.SetResultInt64(rec, v.int64Value, v.type); break;
    case T_POINTER: {
        void* address = nullptr;
        if (v.variable && v.variable->data) memcpy(&address, v.variable->data, sizeof address);
        k.SetResultPointer(rec, address);
        if (k.sysPointer) k.sysPointer->pointee = v.variable ? v.variable->pointee : nullptr;
        break;
    }
    default: rec->resultType = T_NONE; break;
    }
}

// Drops loop and selection frames down to the call frame; the call line
// below it is where the run goes on. False with the error code set.
static bool LeaveFrames(Keltra& k) {
    for (;;) {
        int32_t v = PopControl(k);
        if (v == MARK_CALL) break;
        if (v <= 89999) {
            k.error = ERR_RETURN_NO_CALL;
            return false;
        }
        PopControl(k);
    }
    k.currentLine = (uint32_t)PopControl(k);
    return true;
}

StatementRecord* Keltra::CmdReturn(StatementRecord* rec) {
    if (!LeaveFrames(*this)) return nullptr;
    if (rec->argCount == 0) return rec;
    ValueRecord v;
    if (!EvaluateArgument(&v, rec, 0, T_ANYTHING)) return nullptr;
    StoreResult(*this, rec, v);
    return rec;
}

// A kept return statement's expression (never the event window's
// constant, which names a window) is evaluated from its kept text, which
// nothing writes then, with a memo of its own, after the frames are left,
// as the handler does. A name is looked up first (which changes nothing
// the handler's lookup would not), and only when its memo finds it.
// The expression runs from the form its memo holds, as the evaluator
// would run it, and its value is taken as the handler takes it: a text,
// or else a DOUBLE.
int ReturnFromMemos(Keltra& k, const char* arg, int cls, ExprMemo* form, ArgMemo* memo, StatementRecord* rec) {
    Variable* var = nullptr;
    if (cls == AC_NAME) {
        var = k.FreshVariable(arg, &memo->name, true);
        if (!var) return MEMO_NOT_NOW;
    } else if (cls != AC_EXPRESSION || BeginsWithEventWindow(arg)) {
        return MEMO_NEVER;
    }
    k.error = 0;
    if (!LeaveFrames(k)) return MEMO_RAN;
    double d;
    if (!var && ValueFromMemo(k, arg, strlen(arg), form, &d, true) == MEMO_RAN) {
        if (k.error) return MEMO_RAN;
        if (k.textResult) k.SetResultText(rec, SystemText(k));
        else k.SetResultDouble(rec, d);
        return MEMO_RAN;
    }
    ValueRecord v;
    bool valued = var ? k.DirectValue(&v, DirectArg{DirectArg::VARIABLE, 0, nullptr, var}, T_ANYTHING)
                      : k.ExpressionArgument(&v, const_cast<char*>(arg), form) != nullptr;
    if (valued) StoreResult(k, rec, v);
    return MEMO_RAN;
}
