// Kept call frames (see call_frames.h).
#include "flow/call_frames.h"
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include "data/data_state.h"
#include "data/kept_records.h"
#include "engine/record_blocks.h"
#include "flow/call_template.h"

// A frame is as long as a call's list that gets no name index. The kept
// frames of all subroutines together stay within KEPT_BYTES; recursion
// keeps one frame per depth it reached, up to that bound.
enum { FRAME_MOST = INDEX_MIN_RECORDS - 2, KEPT_BYTES = 1 << 20, SPARE_STRINGS = 64, STRING_BUFFER = 255 };

struct CallFrame {
    uint32_t line;                // the label's line: where the frame is kept
    const Variable* label;        // compared, never followed: the label may be gone
    const Variable* templates;
    uint64_t releases;
    uint64_t lowering = 0;        // of the locals' template; 0: no locals
    int params = 0, locals = 0;
    bool linked = false;          // the locals are in the call's list
    Variable* head = nullptr;     // the call's list head, kept alone (its ext names the frame)
    // The list generation and globals' generation its last call entered
    // the body under, and how many of recs its list then held (FrameEntry).
    // entryList 0: none, also after any record of the frame was replaced.
    uint64_t entryList = 0, entryGlobals = 0;
    int entryRecords = 0;
    uint64_t paramsChecked = 0;   // the call template lowering that found the parameters' names its own
    size_t bytes = sizeof(CallFrame);   // what keeping it holds: records and their storage
    KeptRecord recs[FRAME_MOST];  // the parameters, then the locals

    bool Fits(const Variable* l) const {
        return label == l && templates == l->params && releases == TemplateReleases();
    }
};

// The frames kept for one label line, and how many of its frames in a row
// could not be kept (the parameters of a kind not kept, nothing to keep):
// after MOST_REFUSALS its calls make no frame, until the label or its
// templates are others.
enum { MOST_REFUSALS = 4 };
struct LineFrames {
    std::vector<CallFrame*> kept;
    const Variable* label = nullptr;
    const Variable* templates = nullptr;
    uint64_t releases = 0;
    uint32_t refusals = 0;

    bool Refuses(const Variable* l) const {
        return refusals >= MOST_REFUSALS && label == l && templates == l->params && releases == TemplateReleases();
    }
};

struct KeptFrames {
    std::vector<LineFrames> byLine;
    std::vector<unsigned char*> spareStrings;
    size_t bytes = 0;
};

static KeptFrames* FramesOf(FlowState& fs) {
    KeptFrames*& slot = KeptFramesOf(fs);
    if (!slot) slot = new (std::nothrow) KeptFrames;
    return slot;
}

static void DropLocals(CallFrame* f) {
    f->entryList = 0;
    for (int i = f->params; i < f->params + f->locals; i++) {
        f->bytes -= sizeof(Variable) + f->recs[i].bytes;
        FreeKept(f->recs[i]);
    }
    f->locals = 0;
    f->lowering = 0;
}

static void FreeFrame(CallFrame* f) {
    if (!f) return;
    if (!f->linked) DropLocals(f);
    if (f->head) FreeVariableRecord(f->head);
    for (int i = 0; i < f->params; i++) FreeKept(f->recs[i]);
    delete f;
}

void FreeKeptFrames(KeptFrames* kf) {
    if (!kf) return;
    for (LineFrames& line : kf->byLine)
        for (CallFrame* f : line.kept) FreeFrame(f);
    for (unsigned char* s : kf->spareStrings) free(s);
    delete kf;
}

// A kept frame of `label`; frames kept for what the label was before are freed.
static CallFrame* TakeKept(KeptFrames& kf, Variable* label) {
    uint32_t line = (uint32_t)label->auxA;
    if (line >= kf.byLine.size()) return nullptr;
    std::vector<CallFrame*>& kept = kf.byLine[line].kept;
    while (!kept.empty()) {
        CallFrame* f = kept.back();
        kept.pop_back();
        kf.bytes -= f->bytes;
        if (f->Fits(label)) return f;
        FreeFrame(f);
    }
    return nullptr;
}

// Links kept records after `last`, reset; returns the last of them.
static Variable* LinkReset(KeptRecord* recs, int n, Variable* last) {
    for (int i = 0; i < n; i++) {
        ResetKept(recs[i]);
        Variable* r = recs[i].r;
        r->prev = last;
        last->next = r;
        last = r;
    }
    last->next = nullptr;
    return last;
}

// Notes records from `r` on; false when one cannot be kept or too many.
static bool Note(CallFrame* f, int from, const Variable* r, int* count) {
    int n = from;
    size_t bytes = 0;
    for (; r; r = r->next, n++) {
        if (n >= FRAME_MOST || !RecordAsMade(r, &f->recs[n])) return false;
        bytes += sizeof(Variable) + f->recs[n].bytes;
    }
    *count = n - from;
    f->bytes += bytes;
    return true;
}

// A frame of the line that could not be kept.
static void Refused(KeptFrames* kf, uint32_t line, const CallFrame* f) {
    if (!kf) return;
    if (kf->byLine.size() <= line) kf->byLine.resize((size_t)line + 1);
    LineFrames& l = kf->byLine[line];
    if (l.label != f->label || l.templates != f->templates || l.releases != f->releases) l.refusals = 0;
    l.label = f->label;
    l.templates = f->templates;
    l.releases = f->releases;
    l.refusals++;
}

// Out of line: the calls that keep nothing pass by with the checks below.
__attribute__((noinline)) static int OpenKept(Keltra& k, FlowState& fs, Variable* label, Variable** made,
                                              CallFrame** frame) {
    KeptFrames* kf = FramesOf(fs);
    CallFrame* f = kf ? TakeKept(*kf, label) : nullptr;
    if (f && f->head) {
        *made = f->head;                // as made but for its links (CloseFrame)
        f->head->prev = f->head->next = nullptr;
    } else if (!(*made = NewListHead())) {
        FreeFrame(f);
        k.error = ERR_NO_MEMORY;
        return 0;
    }
    Variable* head = *made;
    if (f) {
        LinkReset(f->recs, f->params, head);
        *frame = f;
        return 1;
    }
    uint32_t line = (uint32_t)label->auxA;
    bool refuses = kf && line < kf->byLine.size() && kf->byLine[line].Refuses(label);
    if (!MakeCallParameters(k, label, head)) return 0;
    if (refuses || !kf) return 1;
    f = new (std::nothrow) CallFrame;
    if (!f) return 1;
    f->line = line;
    f->label = label;
    f->templates = label->params;
    f->releases = TemplateReleases();
    if (!Note(f, 0, head->next, &f->params)) {
        Refused(kf, line, f);
        delete f;
        return 1;
    }
    *frame = f;
    return 1;
}

int OpenFrame(Keltra& k, Variable* label, Variable** head, CallFrame** frame) {
    *frame = nullptr;
    FlowState& fs = Flow(k);
    if (k.fastPaths && label->auxA >= 0) return OpenKept(k, fs, label, head, frame);
    if (!(*head = NewListHead())) {
        k.error = ERR_NO_MEMORY;
        return 0;
    }
    return MakeCallParameters(k, label, *head);
}

Variable* TakeLocals(CallFrame* f, uint64_t lowering, Variable* last) {
    if (!f) return nullptr;
    if (f->locals && f->lowering == lowering && !f->linked) {
        f->linked = true;
        return LinkReset(f->recs + f->params, f->locals, last);
    }
    if (!f->linked) DropLocals(f);
    return nullptr;
}

void NoteLocals(CallFrame* f, uint64_t lowering, Variable* last) {
    if (!f || f->locals) return;
    int n;
    if (!last->next || !Note(f, f->params, last->next, &n)) return;
    f->entryList = 0;
    f->locals = n;
    f->lowering = lowering;
    f->linked = true;
}

// What binding gave a record goes: a STRING parameter's buffer is kept
// for the next such binding, anything else freed as a release would.
static void GiveBack(KeptFrames* kf, KeptRecord& kr) {
    unsigned char* given = StorageGiven(kr);
    if (!given) return;
    Variable* r = kr.r;
    bool buffer = r->type == T_STRING && r->isIndexed && r->count == STRING_BUFFER;
    if (kf && buffer && kf->spareStrings.size() < SPARE_STRINGS) kf->spareStrings.push_back(given);
    else free(given);
    r->data = r->base = nullptr;
    r->count = 0;
}

// The call's head goes with the list's release after all.
static void LetGoHead(CallFrame* f) {
    f->entryList = 0;
    if (f->head) f->head->ext = nullptr;
    f->head = nullptr;
}

void CloseFrame(Keltra& k, CallFrame* f, Variable* head) {
    if (!f) return;
    if (!f->linked) DropLocals(f);
    int n = f->params + f->locals;
    Variable* r = head->next;
    KeptFrames* kf = FramesOf(Flow(k));
    bool kept = n && kf;
    for (int i = 0; kept && i < n; i++) {
        kept = r == f->recs[i].r && StillAsMade(f->recs[i]);
        if (kept) r = r->next;
    }
    if (!kept) {
        Refused(kf, f->line, f);
        f->params = f->locals = 0;      // all still in the list, for its release
        LetGoHead(f);
        FreeFrame(f);
        return;
    }
    head->next = r;
    if (r) r->prev = head;
    f->recs[n - 1].r->next = nullptr;
    ForgetKept(k, f->recs, n);
    for (int i = 0; i < n; i++) GiveBack(kf, f->recs[i]);
    f->linked = false;
    if (kf->bytes + f->bytes > KEPT_BYTES) {
        LetGoHead(f);
        FreeFrame(f);
        return;
    }
    // A head left alone stays with the frame: its release leaves it be.
    // No statement reaches a nameless head; only its links and an index
    // of its list could have changed it.
    if (!r && !head->anchorOf && !head->memberOf) {
        f->head = head;
        head->ext = f;
    } else {
        LetGoHead(f);
    }
    if (kf->byLine.size() <= f->line) kf->byLine.resize((size_t)f->line + 1);
    LineFrames& line = kf->byLine[f->line];
    line.refusals = 0;
    line.kept.push_back(f);
    kf->bytes += f->bytes;
}

// How many of the frame's records head's list holds, in their order and
// nothing after them; -1 when it holds anything else.
static int RecordsInList(const CallFrame* f, const Variable* head) {
    int n = f->params + (f->linked ? f->locals : 0);
    const Variable* r = head->next;
    for (int i = 0; i < n; i++, r = r->next)
        if (r != f->recs[i].r) return -1;
    return r ? -1 : n;
}

uint64_t FrameEntry(const Keltra& k, const CallFrame* f, const Variable* head) {
    if (!f || !f->entryList || f->head != head || f->entryGlobals != k.globalsGeneration) return 0;
    return RecordsInList(f, head) == f->entryRecords ? f->entryList : 0;
}

void NoteFrameEntry(const Keltra& k, CallFrame* f, const Variable* head) {
    if (!f) return;
    f->entryRecords = RecordsInList(f, head);
    f->entryList = f->entryRecords < 0 ? 0 : k.listGeneration;
    f->entryGlobals = k.globalsGeneration;
}

Variable* CheckedParams(CallFrame* f, uint64_t lowering, Variable* head) {
    if (!f || !lowering || f->paramsChecked != lowering) return nullptr;
    return f->params ? f->recs[f->params - 1].r : head;
}

void NoteParamsChecked(CallFrame* f, uint64_t lowering) {
    if (f) f->paramsChecked = lowering;
}

unsigned char* TakeSpareString(Keltra& k) {
    KeptFrames* kf = KeptFramesOf(Flow(k));
    if (!kf || kf->spareStrings.empty()) return nullptr;
    unsigned char* s = kf->spareStrings.back();
    kf->spareStrings.pop_back();
    memset(s, 0, STRING_BUFFER);
    return s;
}
