// The control stack and the per-run state of subroutine calls.
#include "flow/flow.h"
#include "flow/routine.h"
#include "flow/call_template.h"
#include "data/data_state.h"

FlowState::~FlowState() {
    Reset();
}

void FlowState::Reset() {
    for (StatementRecord* r : bodyRecords) Keltra::FreeStatementRecord(r);
    bodyRecords.clear();
    FreeRoutineCache(routines);
    routines = nullptr;
    FreeCallTemplates(callTemplates);
    callTemplates = nullptr;
    callDepth = 0;
}

// Each call depth runs its body in a record of its own, kept for the next
// call at the same depth, so a call allocates no record.
StatementRecord* FlowState::BodyRecord(int depth) {
    while ((int)bodyRecords.size() <= depth) bodyRecords.push_back(nullptr);
    if (!bodyRecords[depth]) bodyRecords[depth] = NewWorkRecord();
    return bodyRecords[depth];
}

FlowState& Flow(Keltra& k) {
    return k.Ext<FlowState>(EXT_FLOW);
}

int PushControl(Keltra& k, int32_t value) {
    if (!k.controlStack || k.controlTop < 0 || k.controlTop > CONTROL_STACK_SIZE - 1) return 0;
    k.controlStack[k.controlTop++] = value;
    return 1;
}

int32_t PopControl(Keltra& k) {
    if (!k.controlStack || k.controlTop <= 0) return 0;
    if (k.controlTop > CONTROL_STACK_SIZE) k.controlTop = CONTROL_STACK_SIZE;
    return k.controlStack[--k.controlTop];
}

int PushFrame(Keltra& k, int32_t line, int32_t marker) {
    if (!PushControl(k, line) || !PushControl(k, marker)) {
        k.error = ERR_STACK_FULL;
        return 0;
    }
    return 1;
}

int32_t TruncToInt32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return (int32_t)v;
}

int ConditionTrue(Keltra& k, const char* text, ExprMemo* memo) {
    double v = k.EvaluateExpression(text, memo);
    if (k.error) return -1;
    return v != 0.0;
}
