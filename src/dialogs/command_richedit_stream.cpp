// Rich edit streaming through a program variable: the contents written
// into a STRING variable or an open file, or read from one, as plain or
// rich text.
//
// A STRING is read from a copy of its text and written through a buffer
// that is cut to the variable's capacity (its terminator kept), so the
// control's callbacks never hold a variable's storage. A file is read and
// written in the callbacks with the C stream calls; a file closed meanwhile
// (a handler run by a notification) ends the transfer.
//
// A STRING's read position is the transfer's own, starting at 0 on every
// read: nothing is left in the variable's record.
#include "dialogs/command.h"
#include "runtime/files.h"
#include <richedit.h>
#include <cstring>

namespace {

struct Transfer {
    Keltra* k;
    FILE* file;                 // null: text below
    std::string text;           // read: the STRING's text; write: what came out
    size_t room = 0;            // write: characters the STRING can take
    size_t at = 0;              // read position in text
};

// Whether the stream is still one the file statements have open.
bool StillOpen(Keltra& k, FILE* f) {
    for (const FilesState::Stream& s : Files(k).streams)
        if (s.f == f) return true;
    return false;
}

DWORD CALLBACK WriteOut(DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) {
    Transfer& t = *reinterpret_cast<Transfer*>(cookie);
    *done = 0;
    if (n <= 0) return 0;
    if (t.file) {
        if (!StillOpen(*t.k, t.file)) return 1;
        *done = (LONG)fwrite(bytes, 1, (size_t)n, t.file);
        return 0;
    }
    size_t take = t.room > t.text.size() ? t.room - t.text.size() : 0;
    if (take > (size_t)n) take = (size_t)n;
    t.text.append(reinterpret_cast<const char*>(bytes), take);
    *done = (LONG)take;
    return 0;
}

DWORD CALLBACK ReadIn(DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) {
    Transfer& t = *reinterpret_cast<Transfer*>(cookie);
    *done = 0;
    if (n <= 0) return 0;
    if (t.file) {
        if (!StillOpen(*t.k, t.file)) return 1;
        *done = (LONG)fread(bytes, 1, (size_t)n, t.file);
        return 0;
    }
    size_t take = t.text.size() - t.at;
    if (take > (size_t)n) take = (size_t)n;
    memcpy(bytes, t.text.data() + t.at, take);
    t.at += take;
    *done = (LONG)take;
    return 0;
}

// Bytes from a STRING variable's current text to the end of its storage,
// no more than its capacity.
size_t StringRoom(const Variable* v) {
    if (!v->data || v->auxA < 1) return 0;
    size_t cap = (size_t)v->auxA;
    if (v->base) {
        size_t total = (size_t)v->count;
        if (v->data < v->base || v->data >= v->base + total) return 0;
        size_t left = total - (size_t)(v->data - v->base);
        if (cap > left) cap = left;
    }
    return cap;
}

}  // namespace

bool RichEditStream(ControlCommand& c, bool write) {
    ValueRecord v;
    if (!c.k.EvaluateArgument(&v, c.rec, 3, T_ANYTHING)) return false;
    Variable* var = v.variable;
    bool isText = var && var->type == T_STRING;
    bool isFile = var && (var->type == T_FILE || var->type == T_BFILE);
    if (!isText && !isFile) {
        c.k.error = ERR_TYPE;
        return false;
    }
    int32_t rich;
    if (!c.Number(4, &rich)) return false;
    Transfer t;
    t.k = &c.k;
    t.file = nullptr;
    size_t room = 0;
    if (isFile) {
        t.file = CellStream(c.k, var);
        if (!t.file) {
            c.k.error = ERR_FILE_NOT_OPEN;
            return false;
        }
        StreamTurn(c.k, t.file, write);
    } else {
        room = StringRoom(var);
        if (write) t.room = room ? room - 1 : 0;
        else t.text.assign((const char*)var->data, strnlen((const char*)var->data, room));
    }
    EDITSTREAM es = {};
    es.dwCookie = (DWORD_PTR)&t;
    es.pfnCallback = write ? WriteOut : ReadIn;
    c.Send(write ? EM_STREAMOUT : EM_STREAMIN, rich ? SF_RTF : SF_TEXT, (LPARAM)&es);
    if (write && isText) {
        // The variable is as the evaluation found it: a stream out runs no handler.
        if (room) {
            memcpy(var->data, t.text.data(), t.text.size());
            var->data[t.text.size()] = 0;
        }
    } else if (write) {
        if (StillOpen(c.k, t.file)) fflush(t.file);
    }
    c.ResultInt((int32_t)es.dwError);
    return true;
}
