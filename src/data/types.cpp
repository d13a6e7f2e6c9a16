// The type table: names that declarations match and element sizes. Cells
// holding an address or an engine object are pointer-sized; the numeric
// types keep their sizes.
#include "engine/keltra.h"

const TypeInfo kTypes[T_COUNT] = {
    {"STRING",   1},
    {"CHAR",     1},
    {"INT",      4},
    {"FLOAT",    4},
    {"ARRAY_0",  0},
    {"MEMORY",   sizeof(void*)},
    {"FILE",     sizeof(void*)},
    {"SYSTEM_0", 0},
    {"LABEL_0",  0},
    {"WINDOW",   sizeof(void*)},
    {"DIALOG",   sizeof(void*)},
    {"BFILE",    sizeof(void*)},
    {"ISTRING",  1},
    {"WORD",     2},
    {"DOUBLE",   8},
    {"USER_0",   sizeof(void*)},
    {"POINTER",  sizeof(void*)},
    {"INT64",    8},
    {"UINT64",   8},
    {"UINT",     4},
};

int ResolveTypeName(const char* name) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(name);
    if (u[0] == MARKER_LEAD && MarkerCodeAt(u) == CODE_TRUNCATE && u[3] == 0) return T_INT;
    return TypeByName(name);
}

int TypeByName(const char* name) {
    if (!name) return -1;
    for (int t = 0; t < T_COUNT; t++)
        if (CompareNoCase(name, kTypes[t].name) == 0) return t;
    return -1;
}
