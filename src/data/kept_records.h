// Records kept for use again: a finished call's parameters and locals,
// reset to the state they were made in instead of being made anew. A kept
// record is unlinked and in no list, index or set of the store; it owns
// the storage it was made with and nothing else.
#pragma once
#include <cstdint>
#include "engine/keltra.h"

struct KeptRecord {
    Variable* r;
    Variable made;      // r as it was made (its links are set when it is linked)
    uint32_t bytes;     // the storage it was made with (made.data / made.base), 0: none
};

// Most bytes of storage a record may own and still be kept.
enum { KEPT_STORAGE_MAX = 1 << 14 };

// Takes r as it is now, just made, for keeping. False for a kind of record
// whose release does more than free storage (objects it owns, a pointer
// the store tracks, an index) or owns more than KEPT_STORAGE_MAX bytes.
bool RecordAsMade(const Variable* r, KeptRecord* out);

// Whether kr.r, at a call's return, is still the record it was made as:
// same type, and still owning the very storage it was made with (or
// none, when it was made without). What it was given since (a value's
// storage by binding, a borrowed one) is left to RetireKept.
bool StillAsMade(const KeptRecord& kr);

// What a release of the list does for records that leave it to be kept:
// result variables, pointees and held records that name them are
// cleared, and they stop being anonymous. The records are unlinked
// already and each passed StillAsMade.
void ForgetKept(Keltra& k, const KeptRecord* recs, int n);

// Storage that r owns beyond what it was made with (given by binding):
// the block a release would free, or null.
unsigned char* StorageGiven(const KeptRecord& kr);

// kr.r reset to its state as made, its storage cleared; its links are the
// caller's to set.
void ResetKept(KeptRecord& kr);

// Frees a kept record and its storage.
void FreeKept(KeptRecord& kr);

// Moves whenever a label's parameter templates are released: a kept copy
// of templates is not taken for templates made since.
uint64_t TemplateReleases();
