// Kept call frames: a finished call's parameter copies and template
// locals, kept for the next call of the same subroutine, which resets
// them to their state as made instead of making them again.
//
// The one validity rule: a kept frame answers a call of the label it was
// made for while that label holds the parameter templates it was copied
// from (the same templates record, and no templates released since), and
// its locals answer the call template's check (flow/call_template.h)
// while that template has not been lowered again since they were made.
// A record is kept only while it is first in its call's list, of its type
// as made, and owns the storage it was made with; a release of anything
// else is left to the list's release. Frames are kept with the fast paths
// on only, and within a bound in bytes; they go with the call templates.
#pragma once
#include "flow/flow.h"

struct CallFrame;
struct KeptFrames;
void FreeKeptFrames(KeptFrames* f);

// A call of `label`: its list head (*head) with the parameters appended,
// a kept frame's, reset, when one fits, else made by MakeCallParameters.
// *frame is the call's frame for the steps below (null: the call keeps
// nothing). 0 with the error code set; what was made stays in head's
// list (*head null when there is none).
int OpenFrame(Keltra& k, Variable* label, Variable** head, CallFrame** frame);

// The call template's locals of lowering `lowering` (a number no other
// lowering had):
// links the frame's, reset, after `last` and returns the last of them;
// null when it has none from that lowering (any it had are freed).
Variable* TakeLocals(CallFrame* frame, uint64_t lowering, Variable* last);
// The locals that the template of lowering `lowering` appended after
// `last`, noted to be kept with the frame.
void NoteLocals(CallFrame* frame, uint64_t lowering, Variable* last);

// At the call's end, before head's list is released: the frame's records,
// still first in that list and as made, leave it to be kept; the rest of
// the list is left to its release. The frame is kept or freed. A head left
// alone is kept with it: its ext names the frame, and the release of a
// lone head leaves such a head be (Keltra::ReleaseVariables).
void CloseFrame(Keltra& k, CallFrame* frame, Variable* head);

// The list generation that the frame's last call entered its body under,
// for a call whose list is head's and in scope: while that list is the
// one the last call entered with (the same head, the same records of the
// frame in the same order, nothing else: each was reset to its state as
// made) and the globals' generation is the one it had then, the lists
// are as they were then, and every lookup remembered under that number
// holds again. 0 otherwise. NoteFrameEntry notes the number of a call
// that did not take one.
uint64_t FrameEntry(const Keltra& k, const CallFrame* f, const Variable* head);
void NoteFrameEntry(const Keltra& k, CallFrame* f, const Variable* head);

// A call template's check of the parameters' names, made once per frame:
// its parameters, reset to their state as made, carry the names they were
// made with. CheckedParams gives the last parameter record in head's list
// (head when there is none) when the template of lowering `lowering` has
// found the frame's names its own (NoteParamsChecked); null otherwise.
Variable* CheckedParams(CallFrame* f, uint64_t lowering, Variable* head);
void NoteParamsChecked(CallFrame* f, uint64_t lowering);

// A cleared STRING parameter buffer of an earlier call, or null.
unsigned char* TakeSpareString(Keltra& k);
