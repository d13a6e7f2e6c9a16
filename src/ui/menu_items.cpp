// Reading menu item descriptions (menu_items.h) and building menus from them.
#include "ui/menu_items.h"
#include "ui/events.h"
#include "eval/expression.h"
#include <cstdlib>

enum { CONSTANT_MARKER = 0xFE };

// A flags or identifier field: a C integer literal, or an expression when
// it begins with one of the bytes that start one.
static bool FieldValue(Keltra& k, const std::string& field, bool markerStarts, int32_t* out) {
    unsigned char c = field.empty() ? 0 : (unsigned char)field[0];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c == '(' || c == '@' || letter || (markerStarts && c == CONSTANT_MARKER)) {
        double v = k.EvaluateExpression(field.c_str());
        if (k.error) return false;
        *out = LowInt32(TruncTo64(v));
        return true;
    }
    *out = LowInt32(strtoll(field.c_str(), nullptr, 0));
    return true;
}

// First pass: level mark, kind, text. *rest is left after the text's comma.
static bool ReadHead(const std::string& d, MenuItem* item, size_t* rest) {
    size_t p = 0;
    if (p < d.size() && d[p] == '^') {
        item->up = true;
        p++;
    }
    if (p >= d.size() || (d[p] != 'I' && d[p] != 'S' && d[p] != 'T')) return false;
    item->kind = d[p++];
    if (p < d.size()) p++;   // the separator, whatever it is
    size_t comma = d.find(',', p);
    if (comma == std::string::npos) return false;
    if (comma > p && d[p] == '-') {
        item->flags = MF_SEPARATOR;
    } else {
        item->flags = item->kind == 'I' ? MF_STRING : MF_POPUP;
        item->text.assign(d, p, comma - p);
    }
    *rest = comma + 1;
    return true;
}

// Second pass: the flags, then the identifier when a comma follows them.
static bool ReadTail(Keltra& k, const std::string& d, size_t p, MenuItem* item) {
    size_t end = d.find_first_of(",\"", p);
    if (end == std::string::npos) {
        k.error = ERR_SYNTAX;
        return false;
    }
    int32_t flags, id = 0;
    if (!FieldValue(k, d.substr(p, end - p), true, &flags)) return false;
    if (d[end] == ',') {
        size_t from = end + 1, blank = d.find(' ', from);
        std::string field = d.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
        if (!FieldValue(k, field, false, &id)) return false;
    }
    // A command's identifier must never be read as a menu handle.
    if (item->kind == 'I') flags &= ~MF_POPUP;
    item->flags |= (UINT)flags;
    item->id = (UINT)(id + CONTROL_ID_BASE);
    return true;
}

bool ReadMenuItems(Keltra& k, StatementRecord* rec, int from, std::vector<MenuItem>* items) {
    // Each description is evaluated once; its text is kept, since the
    // next evaluation may reuse the storage it came in.
    std::vector<std::string> texts;
    std::vector<size_t> rests;
    items->clear();
    for (int i = from; i < rec->argCount; i++) {
        ValueRecord v;
        if (!k.EvaluateArgument(&v, rec, i, T_STRING)) return false;
        texts.emplace_back(v.text ? v.text : "");
        MenuItem item;
        size_t rest;
        if (!ReadHead(texts.back(), &item, &rest)) {
            k.error = ERR_SYNTAX;
            return false;
        }
        items->push_back(item);
        rests.push_back(rest);
    }
    for (size_t i = 0; i < items->size(); i++)
        if (!ReadTail(k, texts[i], rests[i], &(*items)[i])) return false;
    return true;
}

// ---- building -------------------------------------------------------------

static bool Place(HMENU into, int* position, UINT flags, UINT_PTR idOrMenu, const std::string& text) {
    const char* t = (flags & MF_SEPARATOR) ? nullptr : text.c_str();
    if (*position >= 0) return InsertMenuA(into, (UINT)(*position)++, flags | MF_BYPOSITION, idOrMenu, t);
    return AppendMenuA(into, flags, idOrMenu, t);
}

void AddMenuItems(HMENU root, const std::vector<MenuItem>& items, int insertAt) {
    // Menus that did not become a pop-up of another (a separator text, a
    // failed insert) still collect their items; they go at the end.
    std::vector<HMENU> loose;
    std::vector<HMENU> stack;
    HMENU current = root;
    int append = -1;
    for (const MenuItem& item : items) {
        if (item.kind == 'I') {
            if (item.up && !stack.empty()) {
                current = stack.back();
                stack.pop_back();
            }
            Place(current, &append, item.flags, item.id, item.text);
            continue;
        }
        HMENU made = CreatePopupMenu();
        if (!made) continue;
        bool attached;
        if (item.kind == 'T') {
            attached = Place(root, &insertAt, item.flags, (UINT_PTR)made, item.text);
            stack.clear();
        } else {
            if (item.up && !stack.empty()) {
                current = stack.back();
                stack.pop_back();
            }
            attached = Place(current, &append, item.flags, (UINT_PTR)made, item.text);
            stack.push_back(current);
        }
        if (!attached || !(item.flags & MF_POPUP)) loose.push_back(made);
        current = made;
    }
    for (HMENU m : loose) DestroyMenu(m);
}
