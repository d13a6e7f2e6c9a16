// Slot 221: a message sent to a window, a dialog or one of their controls.
//
// The second parameter is a text's address, a number's value or the
// address a MEMORY or POINTER variable holds; numbers are passed on as
// they are and never read as addresses here.
#include "dialogs/control_args.h"
#include "dialogs/bind.h"
#include "ui/events.h"
#include "ui/image_handles.h"
#include <cstring>
#include <vector>

// The window of argument 0: a WINDOW or DIALOG value's, or a number's
// (a window handle, else the number of one of the program's objects).
static HWND MessageTarget(Keltra& k, StatementRecord* rec, CWnd** object) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, 0, T_ANYTHING)) return nullptr;
    *object = nullptr;
    HWND h = nullptr;
    if (v.type == T_WINDOW || v.type == T_DIALOG) {
        *object = LiveObject(k, v.handle);
        if (*object && (*object)->Alive()) h = (*object)->m_hWnd;
    } else if (IsNumberType(v.type)) {
        HWND asHandle = (HWND)HandleFromProgram(v.intValue);
        if (v.intValue && IsWindow(asHandle)) {
            h = asHandle;
        } else if (CWnd* w = v.intValue ? LiveObject(k, (uint32_t)v.intValue) : nullptr) {
            *object = w;
            if (w->Alive()) h = w->m_hWnd;
        }
    }
    if (!h) k.error = ERR_NO_OBJECT;
    return h;
}

// A text goes as the address of a copy with room for what the message
// writes back; a STRING variable gets the written text back, cut to its
// capacity.
struct TextParameter {
    std::vector<char> buffer;
    Variable* variable = nullptr;
};

// Bytes from the variable's current text to the end of its storage.
static size_t StringCapacity(Variable* v) {
    if (!v->base || !v->data || v->data < v->base) return 0;
    size_t offset = (size_t)(v->data - v->base);
    return v->count > offset ? v->count - offset : 0;
}

static bool SecondParameter(Keltra& k, StatementRecord* rec, LPARAM* lp, TextParameter* text) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, 3, T_ANYTHING)) return false;
    switch (v.type) {
    case T_STRING: {
        const char* s = v.text ? v.text : "";
        size_t len = strlen(s);
        bool variable = v.variable && v.variable->type == T_STRING && v.address;
        size_t room = len + 1;
        if (variable && StringCapacity(v.variable) > room) room = StringCapacity(v.variable);
        if (room < OUTPUT_BUFFER_SIZE + 1) room = OUTPUT_BUFFER_SIZE + 1;
        text->buffer.assign(room, '\0');
        memcpy(text->buffer.data(), s, len);
        if (variable) text->variable = v.variable;
        *lp = (LPARAM)text->buffer.data();
        return true;
    }
    case T_CHAR: case T_INT: case T_FLOAT: case T_WORD: case T_DOUBLE:
    case T_UINT: case T_INT64: case T_UINT64:
        *lp = (LPARAM)(intptr_t)v.intValue;
        return true;
    case T_MEMORY: case T_POINTER:
        *lp = (LPARAM)v.handle;
        return true;
    }
    k.error = ERR_TYPE;
    return false;
}

StatementRecord* Keltra::CmdSendMessage(StatementRecord* rec) {
    if (rec->argCount != 4 && rec->argCount != 5) return Fail(ERR_ARG_COUNT);
    CWnd* object;
    HWND h = MessageTarget(*this, rec, &object);
    if (!h) return nullptr;
    int32_t n[2];
    if (!NumberArgs(*this, rec, 1, 2, n)) return nullptr;
    LPARAM lp;
    TextParameter text;
    if (!SecondParameter(*this, rec, &lp, &text)) return nullptr;
    if (rec->argCount == 5) {
        int32_t id;
        if (!NumberArgs(*this, rec, 4, 1, &id)) return nullptr;
        h = GetDlgItem(h, id + CONTROL_ID_BASE);
        if (!h) return Fail(ERR_NO_CONTROL);
    }
    LRESULT r = SendMessageA(h, (UINT)n[0], (WPARAM)(intptr_t)n[1], lp);
    if (text.variable && text.variable->data) {
        size_t cap = StringCapacity(text.variable);
        if (cap) {
            size_t len = strnlen(text.buffer.data(), cap - 1);
            memcpy(text.variable->data, text.buffer.data(), len);
            text.variable->data[len] = 0;
        }
    }
    if (error) return nullptr;
    SetResultInt(rec, (int32_t)r);
    return rec;
}

void BindSendMessage(Keltra& k) { k.handlers[CODE_SENDMESSAGE] = &Keltra::CmdSendMessage; }
