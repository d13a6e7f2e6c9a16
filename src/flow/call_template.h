// Call templates: the declaration lines a subroutine's body begins with,
// lowered once per subroutine into the records they create, so that a
// call makes its locals from prepared records instead of running the
// lines' text through the declaration handler.
//
// The one validity rule: a template answers a call while each line it
// covers is the line table's entry with the text it was lowered from
// (compared as kept lines are, engine/line_cache.cpp) and the call's
// parameter records carry, in order, the names it was lowered with. Those
// are all the lowering read: the texts its records come from and the names
// its duplicate checks were made against. Where either differs the
// template is lowered again. A template that covers no line is right
// whatever changed. A call it cannot answer (the fast paths off, the line
// bound too close, memory short) declines before anything changed, and
// the lines run through their handler.
#pragma once
#include "flow/flow.h"

struct CallTemplates;
void FreeCallTemplates(CallTemplates* t);
// The kept call frames (flow/call_frames.h) go with the templates.
struct KeptFrames*& KeptFramesOf(FlowState& fs);
struct CallFrame;

// For a call of `label` whose parameters `head` holds, bound and not yet
// in scope: appends to head's list the locals that the body's leading
// declaration lines would create, in their order, and counts those lines
// as run. Returns how many lines it covered (the body goes on after
// them); 0 with nothing changed when the lines have to run.
// The locals are the call frame's when it kept them from this template.
uint32_t ApplyCallTemplate(Keltra& k, FlowState& fs, Variable* label, Variable* head, CallFrame* frame);
