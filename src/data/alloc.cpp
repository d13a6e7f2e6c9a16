// Anonymous variables: CODE_ALLOCVARIABLE makes a variable of any type that belongs
// to no list and hands out a pointer to it; CODE_FREEVARIABLE frees it through the
// pointer. Those never freed are released at teardown.
#include <cstdio>
#include <cstring>
#include "data/data_state.h"

// Builds a nameless variable from a type word and a count, then hands its data address back
// through sysPointer; the statement yields a pointer.
StatementRecord* Keltra::CmdAllocVariable(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    char typeName[ARG_TEXT_SIZE];
    const char* t = SkipBlanks(rec->argText[0]);
    size_t len = 0;
    while (t[len] && !IsBlank(t[len])) len++;
    // Only the first blank-delimited word of the first argument is taken as the type name.
    memcpy(typeName, t, len);
    typeName[len] = 0;
    ValueRecord v;
    if (!EvaluateArgument(&v, rec, 1, T_ANY_NUMBER)) return nullptr;
    int64_t n = (v.type == T_FLOAT || v.type == T_DOUBLE) ? TruncTo64(v.doubleValue) : v.int64Value;
    // Counts past INT32_MAX fail here, before the int cast below could wrap them.
    if (n > INT32_MAX) return Fail(ERR_NO_MEMORY);

    char name[32];
    // A count of 1 or less gives a scalar named "temp"; a count of 4 gives "temp[4]".
    if (n <= 1) snprintf(name, sizeof name, "temp");
    else snprintf(name, sizeof name, "temp[%d]", (int)n);
    // A zeroed local head keeps creation off the real lists; the links are cleared below because
    // this head ends at return.
    Variable head;
    memset(&head, 0, sizeof head);
    Variable* var = nullptr;
    int type = ResolveTypeName(typeName);
    if (type >= 0) {
        var = CreateVariable(name, type, 1, &head);
    } else if (const TypeDef* def = FindTypeDef(*this, typeName)) {
        var = CreateInstance(*this, name, def, &head);
    }
    if (var) {
        var->prev = var->next = nullptr;
        Data(*this).anonymous.insert(var);
    }
    // A null address is written when creation failed, so the pointer does not keep its previous
    // target.
    if (sysPointer && sysPointer->data) {
        void* address = var ? var->data : nullptr;
        memcpy(sysPointer->data, &address, sizeof address);
        sysPointer->pointee = var;
    }
    rec->resultType = T_POINTER;
    return error ? nullptr : rec;
}

StatementRecord* Keltra::CmdFreeVariable(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    ValueRecord v;
    if (!EvaluateArgument(&v, rec, 0, T_POINTER)) return nullptr;
    Variable* p = v.variable;
    if (!p) return Fail(ERR_TYPE);
    // Deletes the pointed-to record, then clears both the link and the stored address, so a
    // repeated free deletes nothing.
    if (p->pointee) {
        DeleteVariable(nullptr, p->pointee);
        if (error) return nullptr;
    }
    p->pointee = nullptr;
    if (p->data) memset(p->data, 0, sizeof(void*));
    return rec;
}
