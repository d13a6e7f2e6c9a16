// Call templates (see call_template.h): lowering a body's leading
// declaration lines, and making a call's locals from them.
#include "flow/call_template.h"
#include "flow/call_frames.h"
#include <cstring>
#include <string>
#include <vector>
#include "data/data_state.h"
#include "data/declared.h"
#include "engine/line_cache.h"
#include "engine/statement_codes.h"

// The call's chain stays shorter than a list that gets a name index, so
// that creating its records is linking them (no index to keep up).
// A template that keeps failing its check is given up after some tries.
enum { MOST_RECORDS = INDEX_MIN_RECORDS - 2, MOST_LOWERINGS = 16 };

struct KeptLine {
    const char* line;       // the line table entry
    std::string text;       // its text when lowered
};

// Every lowering of any template gets a number of its own, which the
// kept frames' locals are checked against.
static uint64_t loweringsMade = 0;

struct CallTemplate {
    uint32_t lowerings = 0;                   // 0: never lowered
    uint64_t lowering = 0;                    // the last lowering's number
    std::vector<std::string> params;          // the parameter records' names
    std::vector<KeptLine> lines;              // the declaration lines covered
    std::vector<DeclaredRecord> records;      // what they create, in order
};

struct CallTemplates {
    std::vector<CallTemplate> byLine;         // by the label's line index
    KeptFrames* frames = nullptr;
    ~CallTemplates() { FreeKeptFrames(frames); }
};

KeptFrames*& KeptFramesOf(FlowState& fs) {
    if (!fs.callTemplates) fs.callTemplates = new CallTemplates;
    return fs.callTemplates->frames;
}

void FreeCallTemplates(CallTemplates* t) {
    delete t;
}

// ---- the check ------------------------------------------------------------

static bool SameLines(const Keltra& k, const CallTemplate& t, uint32_t first) {
    if (t.lines.size() > k.lineCount - first) return false;
    for (size_t i = 0; i < t.lines.size(); i++) {
        const KeptLine& l = t.lines[i];
        const char* line = k.lines[first + i];
        if (line != l.line || !SameBytes(line, l.text.c_str(), l.text.size() + 1)) return false;
    }
    return true;
}

// The parameter records have the template's names; *last is the last of them.
static bool SameParams(const CallTemplate& t, Variable* head, Variable** last) {
    Variable* p = head->next;
    *last = head;
    for (const std::string& name : t.params) {
        if (!p || !SameBytes(p->name, name.c_str(), name.size() + 1)) return false;
        *last = p;
        p = p->next;
    }
    return p == nullptr;
}

// ---- lowering -------------------------------------------------------------

// Whether a creation of d would meet a record of its name: the walk of a
// creation in a running call starts at SYSTEM_STDIN0, then DECIMAL_PREC,
// then the call's head, its parameters and the locals made before.
// SYSTEM_STDOUT0 lies before that walk's start, here as at the top, so a
// local of its name is made as a global of its name is.
static bool Taken(const Keltra& k, const CallTemplate& t, const DeclaredRecord& d) {
    if (NameEquals(k.stdinVar.name, d.name, d.len) || NameEquals(k.decimalVar.name, d.name, d.len)) return true;
    for (const std::string& p : t.params)
        if (NameEquals(p.c_str(), d.name, d.len)) return true;
    for (const DeclaredRecord& r : t.records)
        if (NameEquals(r.name, d.name, d.len)) return true;
    return false;
}

// One line, decoded from a copy as the run decodes it: a declaration of
// one of the twenty types whose names are all fresh and read from their
// texts alone. False, with nothing added, for any other line.
static bool LowerLine(Keltra& k, StatementRecord* rec, const char* line, CallTemplate& t) {
    // Only a line that begins with the declaration's marker is decoded: the
    // decode of a bare name looks it up in the lists of the moment.
    const unsigned char* u = reinterpret_cast<const unsigned char*>(line);
    if (!u || u[0] != 0xFF || u[1] != 0xE0 + (CODE_DEF >> 4) || u[2] != 0xE0 + (CODE_DEF & 15)) return false;
    std::string copy(line);
    // A decode that edits its text is not bound to give the same again.
    if (k.DecodeLine(rec, &copy[0]) || copy != line || rec->code != CODE_DEF || rec->rewrite ||
        rec->argCount == 0)
        return false;
    char typeName[ARG_TEXT_SIZE];
    if (!SplitDeclaration(rec, typeName, sizeof typeName)) return false;
    int type = ResolveTypeName(typeName);
    if (type < 0) return false;               // a user type, or an error the handler reports
    size_t before = t.records.size();
    for (int a = 0; a < rec->argCount; a++) {
        DeclaredRecord d;
        if (t.params.size() + t.records.size() >= MOST_RECORDS ||
            !PrepareDeclaration(k, rec->argText[a], type, &d) || Taken(k, t, d)) {
            t.records.resize(before);
            return false;
        }
        t.records.push_back(d);
    }
    t.lines.push_back(KeptLine{line, line});
    return true;
}

// The template of the body from line `first` for the parameters in head's
// list. The decoder reports what it refuses through the error code, which
// is the caller's.
static void Lower(Keltra& k, CallTemplate& t, uint32_t first, const Variable* head) {
    t.lowerings++;
    t.lowering = ++loweringsMade;
    t.params.clear();
    t.lines.clear();
    t.records.clear();
    for (const Variable* p = head->next; p; p = p->next)
        t.params.emplace_back(p->name, strnlen(p->name, sizeof p->name));
    StatementRecord* rec = NewWorkRecord();
    if (!rec) return;
    unsigned char error = k.error;
    for (uint32_t i = first; i < k.lineCount && LowerLine(k, rec, k.lines[i], t); i++) {}
    k.error = error;
    Keltra::FreeStatementRecord(rec);
}

// ---- a call ---------------------------------------------------------------

static CallTemplate* TemplateOf(Keltra& k, FlowState& fs, uint32_t labelLine) {
    if (!fs.callTemplates) fs.callTemplates = new CallTemplates;
    std::vector<CallTemplate>& v = fs.callTemplates->byLine;
    if (v.size() < k.lineCount) v.resize(k.lineCount);
    return &v[labelLine];
}

// The call's template made or checked, and its records made. Out of line:
// the calls of a body without declarations pass by with the check below.
__attribute__((noinline)) static uint32_t Cover(Keltra& k, FlowState& fs, Variable* label, Variable* head,
                                                CallFrame* frame) {
    if (!k.fastPaths || k.handlers[CODE_DEF] != &Keltra::CmdDeclareVars || !k.lines || label->auxA < 0 ||
        (uint32_t)label->auxA + 1 >= k.lineCount)
        return 0;
    uint32_t first = (uint32_t)label->auxA + 1;
    CallTemplate& t = *TemplateOf(k, fs, (uint32_t)label->auxA);
    Variable* last = nullptr;
    bool same = t.lowerings && SameLines(k, t, first);
    if (same && !(last = CheckedParams(frame, t.lowering, head))) same = SameParams(t, head, &last);
    if (!same) {
        if (t.lowerings >= MOST_LOWERINGS) return 0;
        Lower(k, t, first, head);
        if (!SameParams(t, head, &last)) return 0;
    }
    NoteParamsChecked(frame, t.lowering);
    uint32_t n = (uint32_t)t.lines.size();
    if (!n) return 0;
    // The lines count against the fuzzing build's bound as when they run;
    // lines that would cross it run, to fail where they cross it.
    if (k.runLimit && (k.linesRun >= k.runLimit || k.runLimit - k.linesRun < n)) return 0;
    if (!TakeLocals(frame, t.lowering, last)) {
        Variable* params = last;
        unsigned char error = k.error;
        for (const DeclaredRecord& d : t.records) {
            Variable* r = AppendDeclared(k, last, d);
            if (!r) {                          // memory ran out: the lines meet it themselves
                k.ReleaseVariables(head, 1);
                k.error = error;
                return 0;
            }
            last = r;
        }
        NoteLocals(frame, t.lowering, params);
    }
    if (k.runLimit) k.linesRun += n;
    return n;
}

// Whether the label's template is lowered and covers no line.
static bool CoversNoLine(const FlowState& fs, const Variable* label) {
    const CallTemplates* all = fs.callTemplates;
    uint32_t line = (uint32_t)label->auxA;
    if (!all || line >= all->byLine.size()) return false;
    const CallTemplate& t = all->byLine[line];
    return t.lowerings && t.lines.empty();
}

uint32_t ApplyCallTemplate(Keltra& k, FlowState& fs, Variable* label, Variable* head, CallFrame* frame) {
    if (CoversNoLine(fs, label)) return 0;   // right whatever changed
    return Cover(k, fs, label, head, frame);
}
