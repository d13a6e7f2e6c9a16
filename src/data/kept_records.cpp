// Records kept for use again (see kept_records.h): what a record is as
// made, whether it still is, and its reset.
#include "data/kept_records.h"
#include <cstdlib>
#include <cstring>
#include "engine/record_blocks.h"

enum { MIN_STORAGE = 8 };   // as every creation allocates at least

static bool OwnsStorage(const Variable* r) {
    return r->count && !r->borrowsData;
}

static unsigned char* Storage(const Variable* r) {
    return r->isIndexed ? r->base : r->data;
}

bool RecordAsMade(const Variable* r, KeptRecord* out) {
    if (r->isStatic || r->anchorOf || r->memberOf || r->params || r->pointee || r->ext || r->type >= T_COUNT ||
        r->type == T_POINTER)
        return false;
    bool plain = IsNumberType(r->type) || r->type == T_STRING;
    // Only a parameter's release leaves the objects in its cells alone.
    if (!plain && !r->isParam) return false;
    uint64_t bytes = 0;
    if (OwnsStorage(r)) {
        if (!plain || !Storage(r) || (r->isIndexed && r->data != r->base)) return false;
        bytes = (uint64_t)r->count * kTypes[r->type].elementSize;
        if (bytes < MIN_STORAGE) bytes = MIN_STORAGE;
        if (bytes > KEPT_STORAGE_MAX) return false;
    }
    out->r = const_cast<Variable*>(r);
    memcpy(&out->made, r, sizeof *r);
    out->bytes = (uint32_t)bytes;
    return true;
}

bool StillAsMade(const KeptRecord& kr) {
    const Variable* r = kr.r;
    const Variable& m = kr.made;
    if (r->type != m.type || r->isStatic || r->anchorOf || r->memberOf || r->params || r->ext) return false;
    if (!kr.bytes) return true;
    return OwnsStorage(r) && r->count == m.count && r->isIndexed == m.isIndexed && Storage(r) == Storage(&m);
}

unsigned char* StorageGiven(const KeptRecord& kr) {
    return !kr.bytes && OwnsStorage(kr.r) ? Storage(kr.r) : nullptr;
}

void ResetKept(KeptRecord& kr) {
    memcpy(kr.r, &kr.made, sizeof *kr.r);
    if (kr.bytes == MIN_STORAGE) memset(Storage(&kr.made), 0, MIN_STORAGE);   // a number's cell, inline
    else if (kr.bytes) memset(Storage(&kr.made), 0, kr.bytes);
}

void FreeKept(KeptRecord& kr) {
    if (kr.bytes) free(Storage(&kr.made));
    FreeVariableRecord(kr.r);
    kr.r = nullptr;
}
