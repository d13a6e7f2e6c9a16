// Blocks of variable records. Subroutine calls make and free a few records
// each (the chain head, every parameter and local); recursion makes them
// in runs deeper than the C library's per-thread cache of small blocks
// (seven of a size), and its general free path costs a few hundred
// instructions a block. Freed records wait on a short list for the next.
//
// Builds under AddressSanitizer give every record back to the C library,
// so that a use after free is still found there; so does a build with
// KELTRA_KEEP_RECORDS=0 (the one the memory checker runs).
#include "engine/record_blocks.h"
#include <cstdlib>
#include <cstring>
#include "engine/variable.h"

#ifndef KELTRA_KEEP_RECORDS
#if defined(__SANITIZE_ADDRESS__)
#define KELTRA_KEEP_RECORDS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTRA_KEEP_RECORDS 0
#endif
#endif
#endif
#ifndef KELTRA_KEEP_RECORDS
#define KELTRA_KEEP_RECORDS 1
#endif

namespace {

// Freed blocks of one size, kept for the next to be made. The engine runs
// programs on one thread; the lists belong to the process. A kept block
// is still reachable from here at exit.
enum { KEPT_MAX = 256, CELL_BYTES = 8 };

struct KeptBlocks {
    void* block[KEPT_MAX];
    int count = 0;

    // A zeroed block of `bytes`, kept or new; null when memory ran out.
    void* Take(size_t bytes) {
        void* p = KELTRA_KEEP_RECORDS && count > 0 ? block[--count] : nullptr;
        if (!p) p = malloc(bytes);
        if (p) memset(p, 0, bytes);
        return p;
    }

    void Give(void* p) {
        if (KELTRA_KEEP_RECORDS && p && count < KEPT_MAX) block[count++] = p;
        else free(p);
    }
};

KeptBlocks records, cells;

}  // namespace

Variable* NewVariableRecord() {
    return static_cast<Variable*>(records.Take(sizeof(Variable)));
}

void FreeVariableRecord(Variable* r) {
    records.Give(r);
}

unsigned char* NewNumberCell() {
    return static_cast<unsigned char*>(cells.Take(CELL_BYTES));
}

void FreeNumberCell(unsigned char* cell) {
    cells.Give(cell);
}
