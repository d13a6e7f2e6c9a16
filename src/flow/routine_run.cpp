// Running a number routine's call as a whole. The run keeps what the
// line-by-line run would change and a program could see afterwards: the
// control stack's top and the call depth (their limits), the lines run
// (the fuzzing build's bound), and the last value each system variable
// got from a return statement. It declines at the first thing that run
// would meet differently, and has then changed nothing.
#include "flow/routine.h"
#include <cstring>
#include "data/data_state.h"
#include "eval/expression.h"

namespace {

// A value as a return statement leaves it: its result type and number.
struct Result {
    int type;
    double value;
};

struct Run {
    Keltra& k;
    int depth;            // routine bodies running
    int depthRoom;        // bodies the call depth still allows
    int32_t top;          // the control stack's top as the line-by-line run would have it
    uint64_t lines;       // lines run
    uint64_t lineRoom;    // lines the run bound still allows
    bool wroteInt, wroteDouble, evaluated;
    int32_t lastInt;
    double lastDouble;
};

bool Invoke(Run& run, const Routine& r, const double* params, Result* out);

// A call as the call handler makes it: the depth and the frame first,
// then the arguments bound by the parameters' types (extra ones ignored,
// missing ones zero), then the body.
bool Call(Run& run, const Routine& caller, const RoutineCall& c, const double* params, const double* slots,
          double* value) {
    const Routine& callee = *caller.callees[c.callee];
    if (run.depth >= run.depthRoom || run.top > CONTROL_STACK_SIZE - 2 || !run.k.RoomToNest()) return false;
    double bound[ROUTINE_MAX_PARAMS] = {};
    int n = c.argCount < callee.paramCount ? c.argCount : callee.paramCount;
    for (int i = 0; i < n; i++) {
        const RoutineArg& a = c.args[i];
        double v;
        bool isInt;
        if (a.param) {
            v = params[a.index];
            isInt = caller.paramTypes[a.index] == T_INT;
        } else {
            // It travels as its digits, an INT: a negative zero loses its sign.
            if (!TravelsAsDigits(slots[a.index])) return false;
            v = (double)(int32_t)slots[a.index];
            isInt = true;
        }
        bound[i] = callee.paramTypes[i] == T_INT && !isInt ? (double)TruncToInt32(v) : v;
    }
    run.top += 2;
    run.depth++;
    Result r;
    bool ok = Invoke(run, callee, bound, &r);
    run.depth--;
    if (ok) *value = r.value;
    return ok;
}

// The steps of one expression, with the evaluator's arithmetic.
bool Compute(Run& run, const Routine& r, const RoutineCode& code, const double* params, double* result) {
    double stack[EXPR_MAX_ITEMS];
    double slots[EXPR_MAX_SLOTS];
    int sp = 0;
    run.evaluated = true;
    for (const RoutineStep& s : code) {
        double v;
        switch (s.kind) {
        case RS_NUMBER: v = s.number; break;
        case RS_PARAM: v = params[s.index]; break;
        case RS_CONSTANT: v = (double)(uint32_t)run.k.constants[s.index]; break;
        case RS_SLOT: v = slots[s.index]; break;
        case RS_CALL:
            if (!Call(run, r, r.calls[s.index], params, slots, &v)) return false;
            break;
        case RS_OP:
            sp--;
            if (!ApplyOp(run.k, s.op, &stack[sp - 1], stack[sp])) {
                run.k.error = 0;
                return false;
            }
            continue;
        default:
            slots[s.index] = stack[--sp];
            continue;
        }
        stack[sp++] = s.negate ? -v : v;
    }
    *result = stack[0];
    return true;
}

// The return statement leaves the call's frame, then takes its value.
bool Return(Run& run, const Routine& r, const RoutineLine& line, const double* params, Result* out) {
    run.top -= 2;
    switch (line.ret) {
    case RET_PARAM:
        out->type = r.paramTypes[line.param];
        out->value = params[line.param];
        break;
    case RET_INT:
        out->type = T_INT;
        out->value = line.number;
        break;
    default:
        out->type = T_DOUBLE;
        if (!Compute(run, r, line.value, params, &out->value)) return false;
        break;
    }
    if (out->type == T_INT) {
        run.wroteInt = true;
        run.lastInt = (int32_t)out->value;
    } else {
        run.wroteDouble = true;
        run.lastDouble = out->value;
    }
    return true;
}

bool Invoke(Run& run, const Routine& r, const double* params, Result* out) {
    for (const RoutineLine& line : r.body) {
        if (++run.lines > run.lineRoom) return false;
        if (line.blank) continue;
        if (line.conditional) {
            double c;
            if (!Compute(run, r, line.cond, params, &c)) return false;
            if (c == 0.0) continue;
        }
        return Return(run, r, line, params, out);
    }
    return false;
}

// ---- the routines a call reaches ---------------------------------------------

// Where the body's lookups fall back to: the globals.
Variable* Globals(Keltra& k) {
    return k.scopeList.Count() > 0 ? static_cast<Variable*>(k.scopeList.Head()) : k.CurrentChain();
}

bool SameTemplates(const Routine& r) {
    const Variable* t = r.label->params ? r.label->params->next : nullptr;
    for (int i = 0; i < r.paramCount; i++, t = t->next)
        if (!t || t->type != r.paramTypes[i] || strncmp(t->name, r.paramNames[i], sizeof t->name) != 0)
            return false;
    return t == nullptr;
}

// The routine of a live label, made or made again when the label or its
// templates are no longer what it was made from.
Routine* RoutineOf(Keltra& k, RoutineCache& cache, Variable* label) {
    Routine* r = const_cast<Routine*>(cache.last);
    if (!r || r->label != label) {
        auto it = cache.byLabel.find(label);
        r = it == cache.byLabel.end() ? nullptr : it->second.get();
    }
    cache.last = r;
    if (r && r->checkedGeneration == k.globalsGeneration) return r;
    if (r && label->type == T_LABEL_0 && label->auxA == r->line && label->params == r->paramsHead &&
        (!r->fit || SameTemplates(*r)))
        return r;
    if (!r) {
        if (cache.byLabel.size() >= ROUTINE_CACHE_MAX) return nullptr;
        r = (cache.byLabel[label] = std::unique_ptr<Routine>(new Routine)).get();
        r->label = label;
    }
    BuildRoutine(k, *r);
    r->checkedGeneration = 0;
    return r;
}

// Every body line is still the text the form was made from.
bool SameLines(Keltra& k, const Routine& r) {
    if ((uint64_t)r.line + r.texts.size() >= k.lineCount) return false;
    for (size_t i = 0; i < r.texts.size(); i++)
        if (r.texts[i] != k.lines[r.line + 1 + i]) return false;
    return true;
}

// The routine and every one its calls reach are fit and unchanged, their
// callees found among the globals as they stand now.
bool Reachable(Keltra& k, RoutineCache& cache, Routine* top) {
    uint64_t visit = ++cache.visits;
    Routine* work[ROUTINE_CACHE_MAX];
    int n = 0;
    top->visited = visit;
    work[n++] = top;
    while (n) {
        Routine* r = work[--n];
        if (!r->fit || !SameLines(k, *r)) return false;
        if (r->checkedGeneration != k.globalsGeneration) {
            r->callees.clear();
            for (const std::string& name : r->calleeNames) {
                Variable* v = MatchName(k, Globals(k), name.data(), name.size());
                Routine* c = v && v->type == T_LABEL_0 && !v->isDll ? RoutineOf(k, cache, v) : nullptr;
                if (!c || !c->fit) return false;
                r->callees.push_back(c);
            }
            r->checkedGeneration = k.globalsGeneration;
        }
        for (Routine* c : r->callees) {
            if (c->visited == visit) continue;
            c->visited = visit;
            work[n++] = c;
        }
    }
    return true;
}

bool OwnHandlers(const Keltra& k) {
    return k.handlers[CODE_CALL] == &Keltra::CmdCallSub && k.handlers[CODE_IF] == &Keltra::CmdIf &&
           k.handlers[CODE_RETURN] == &Keltra::CmdReturn;
}

}  // namespace

void FreeRoutineCache(RoutineCache* cache) {
    delete cache;
}

bool RunNumberRoutine(Keltra& k, StatementRecord* rec, Variable* label, Variable* head) {
    FlowState& fs = Flow(k);
    if (!k.fastPaths || !fs.numberRoutines || !OwnHandlers(k)) return false;
    if (!fs.routines) fs.routines = new RoutineCache;
    Routine* r = RoutineOf(k, *fs.routines, label);
    // A routine whose calls keep declining is left to the line-by-line run.
    if (!r || !r->fit || r->declined > r->ran + 16 || !Reachable(k, *fs.routines, r)) return false;
    double params[ROUTINE_MAX_PARAMS];
    const Variable* p = head->next;
    for (int i = 0; i < r->paramCount; i++, p = p->next) {
        if (!p || p->type != r->paramTypes[i]) return false;
        params[i] = NumberOf(p);
    }
    Run run{k, 1, MAX_CALL_DEPTH - fs.callDepth, k.controlTop, 0, UINT64_MAX, false, false, false, 0, 0.0};
    if (k.runLimit) run.lineRoom = k.runLimit > k.linesRun ? k.runLimit - k.linesRun : 0;
    Result result;
    k.nestDepth++;
    bool ok = Invoke(run, *r, params, &result);
    k.nestDepth--;
    if (!ok) {
        r->declined++;
        return false;
    }
    r->ran++;
    if (k.runLimit) k.linesRun += run.lines;
    if (run.wroteInt) k.SetResultInt(rec, run.lastInt);
    if (run.wroteDouble) k.SetResultDouble(rec, run.lastDouble);
    rec->resultType = result.type;
    if (run.evaluated) k.textResult = 0;
    return true;
}
