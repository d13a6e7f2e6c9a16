// Zeroed allocations for the small blocks that calls and declarations make
// and free again at a high rate (records, cells, parameter buffers). The C
// library's calloc bypasses its per-thread cache of small blocks; malloc
// and a clear take it. Large blocks still come from calloc, which can hand
// out pages that are zero already.
#pragma once
#include <cstdlib>
#include <cstring>

inline void* ZeroAlloc(size_t bytes) {
    if (bytes > 1024) return calloc(bytes, 1);
    void* p = malloc(bytes);
    if (!p) return nullptr;
    // The compiler would fold malloc and clear back into calloc.
    __asm__ volatile("" : : "r"(p) : "memory");
    memset(p, 0, bytes);
    return p;
}
