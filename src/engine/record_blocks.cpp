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
#include "data/variable.h"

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

// The engine runs programs on one thread; the list belongs to the process.
// A kept block is still reachable from here at exit.
enum { KEPT_MAX = 256, CELL_BYTES = 8 };
void* kept[KEPT_MAX];
int keptCount = 0;
void* keptCells[KEPT_MAX];
int keptCellCount = 0;

}  // namespace

Variable* NewVariableRecord() {
    void* p = nullptr;
    if (KELTRA_KEEP_RECORDS && keptCount > 0) p = kept[--keptCount];
    if (!p) p = malloc(sizeof(Variable));
    if (!p) return nullptr;
    memset(p, 0, sizeof(Variable));
    return static_cast<Variable*>(p);
}

void FreeVariableRecord(Variable* r) {
    if (KELTRA_KEEP_RECORDS && r && keptCount < KEPT_MAX) {
        kept[keptCount++] = r;
        return;
    }
    free(r);
}

unsigned char* NewNumberCell() {
    void* p = nullptr;
    if (KELTRA_KEEP_RECORDS && keptCellCount > 0) p = keptCells[--keptCellCount];
    if (!p) p = malloc(CELL_BYTES);
    if (!p) return nullptr;
    memset(p, 0, CELL_BYTES);
    return static_cast<unsigned char*>(p);
}

void FreeNumberCell(unsigned char* cell) {
    if (KELTRA_KEEP_RECORDS && cell && keptCellCount < KEPT_MAX) {
        keptCells[keptCellCount++] = cell;
        return;
    }
    free(cell);
}
