// The expression compiler: runs the level reader's scan over a working
// copy of the text, as the rewriting evaluator would, and records what
// each level holds instead of computing it.
//
// The working copy is rewritten as at run time, with one difference: the
// placeholder of a reduced part whose kind (number or text) and index are
// only known when it runs gets a stand-in kind byte 4 and index byte 1.
// Every scanning step treats these bytes alike whatever their value, except
// where a literal, a name or a two-byte marker would take them in; those
// texts are refused, and the rewriting evaluator keeps them.
#include <cstring>
#include "eval/compiled.h"
#include "engine/constants.h"

namespace {

// What is known about a reduced part before it runs.
enum PartShape : uint8_t { PS_VALUE, PS_NAME, PS_NAME_MINUS, PS_EMPTY };

inline bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsPlaceholder(unsigned char c) { return c >= PH_NUMBER && c <= PH_EMPTY; }

struct Builder {
    CompiledExpr& ce;
    char work[EXPR_TEXT_MAX + 1];
    uint8_t kindSlot[EXPR_TEXT_MAX + 1];    // slot + 1 at a placeholder's kind byte
    uint8_t indexSlot[EXPR_TEXT_MAX + 1];   // slot + 1 at its index byte
    PartShape shapes[EXPR_MAX_SLOTS];
    int slotCount = 0;
    int partTotal = 0;
    bool refused = false;    // the rewriting evaluator takes the text
    bool stopped = false;    // the scan ends with an error at run time

    // The level being read.
    CompiledLevel lv;
    bool itemIsName[EXPR_MAX_ITEMS];

    explicit Builder(CompiledExpr& ce) : ce(ce) {}

    int Pos(const char* p) const { return (int)(p - work); }
    bool Refuse() { refused = true; return false; }

    // A byte whose value is only known at run time: the kind of a part
    // that may be a number or a text, and the index of any part.
    bool Varies(int pos) const {
        if (kindSlot[pos] && shapes[kindSlot[pos] - 1] == PS_VALUE) return true;
        return indexSlot[pos] && shapes[indexSlot[pos] - 1] != PS_EMPTY;
    }
    bool AnyVaries(const char* from, const char* to) const {
        for (const char* p = from; p < to; p++)
            if (Varies(Pos(p))) return true;
        return false;
    }

    uint16_t Pool(const char* text, size_t len) {
        size_t at = ce.pool.size();
        ce.pool.append(text, len);
        ce.pool.push_back('\0');
        if (ce.pool.size() > EXPR_TEXT_MAX + 1) refused = true;   // must fit the working text
        return (uint16_t)at;
    }

    CompiledToken& Emit(uint8_t kind) {
        ce.tokens.push_back(CompiledToken{kind, (uint8_t)EXPR_MAX_ITEMS, 0, 0, 0, 0.0});
        lv.tokenCount++;
        return ce.tokens.back();
    }
    bool Stop(unsigned char code) {
        Emit(CT_FAIL).code = code;
        stopped = true;
        return false;
    }
    // Takes the next item, or stops as the reader does at a 16th one.
    bool NewItem(bool isName) {
        if (lv.itemCount >= EXPR_MAX_ITEMS) return Stop(ERR_TOO_MANY_OPS);
        itemIsName[lv.itemCount] = isName;
        return true;
    }
    CompiledToken& EmitItem(uint8_t kind) {
        CompiledToken& t = Emit(kind);
        t.item = lv.itemCount++;
        return t;
    }

    bool TextLiteral(char** cursor);
    bool Constant(char** cursor);
    bool NamedValue(char** cursor, char* end);
    bool Placeholder(char** cursor);
    bool NameOrCall(char** cursor, char* end);
    bool Call(char* start, char* args, char** cursor);
    bool Operand(char** cursor);
    bool Operator(char** cursor);
    bool Token(char** cursor, char* end);
    bool Level(char* start, bool inParens);
    bool PlainList() const;
    bool SoleCall() const;
    bool PlainNumeric() const;
    void PartShapes(PartShape* out);
    void Postfix();
    bool WriteBack(char* start, char* end);
    void Compile(const char* text, size_t n);
};

bool Builder::TextLiteral(char** cursor) {
    char* open = *cursor;
    char* close = strchr(open + 1, '"');
    if (!close) return Stop(ERR_SYNTAX);
    if (AnyVaries(open + 1, close)) return Refuse();
    if (!NewItem(false)) return false;
    CompiledToken& t = EmitItem(CT_TEXT);
    t.length = (uint16_t)(close - open - 1);
    t.offset = Pool(open + 1, t.length);
    *cursor = close + 1;
    return true;
}

// Bytes of a part are all below 0xE0, so a marker that takes one in is a
// bad constant whatever its value.
bool Builder::Constant(char** cursor) {
    unsigned char* p = reinterpret_cast<unsigned char*>(*cursor);
    int index = p[1] ? ConstantIndex(p[1], p[2]) : -1;
    if (index < 0) return Stop(ERR_BAD_CONSTANT);
    if (!NewItem(false)) return false;
    EmitItem(CT_CONSTANT).offset = (uint16_t)index;
    *cursor += 3;
    return true;
}

// The name ends at any control character, which every byte of a part is.
bool Builder::NamedValue(char** cursor, char* end) {
    std::string name;
    char* p = *cursor + 1;
    for (; p < end; p++) {
        unsigned char c = (unsigned char)*p;
        if (!c || IsWhite((char)c) || c < 0x20 || c == 0x7F || (IsExprPunct(c) && c != '_')) break;
        name.push_back((char)(c >= 'a' && c <= 'z' ? c - 32 : c));
    }
    *cursor = p;
    CompiledToken& t = Emit(CT_NAMED_VALUE);
    t.length = (uint16_t)name.size();
    t.offset = Pool(name.data(), name.size());
    // The reader looks the name up before it takes the item.
    if (lv.itemCount >= EXPR_MAX_ITEMS) {
        stopped = true;
        return false;
    }
    itemIsName[lv.itemCount] = false;
    t.item = lv.itemCount++;
    return true;
}

bool Builder::Placeholder(char** cursor) {
    int slot = kindSlot[Pos(*cursor)] - 1;
    if (slot < 0) return Refuse();
    PartShape shape = shapes[slot];
    if (shape == PS_NAME_MINUS) lv.negated |= 1u << (lv.itemCount + 1);
    if (!NewItem(shape == PS_NAME || shape == PS_NAME_MINUS)) return false;
    EmitItem(CT_SLOT).code = (uint8_t)slot;
    *cursor += 2;
    return true;
}

// A function item: the marker or subroutine name at start, the arguments
// from the placeholders at args, and the statement text the handler gets
// (the working text from start on, as it stands at that moment).
bool Builder::Call(char* start, char* args, char** cursor) {
    if (!NewItem(false)) return false;
    CompiledCall call{};
    if ((unsigned char)start[0] == 0xFF) {
        call.code = (int16_t)MarkerCode(reinterpret_cast<unsigned char*>(start));
        if (call.code < 0) return Stop(ERR_BAD_CODE);
    } else {
        call.code = -1;
        call.nameLength = (uint16_t)(args - start);
        call.nameOffset = Pool(start, call.nameLength);
    }
    call.firstArg = (uint16_t)ce.argSlots.size();
    char* p = args;
    while (*p >= PH_NUMBER && *p <= PH_EMPTY) {
        int slot = kindSlot[Pos(p)] - 1;
        if (slot < 0) return Refuse();
        p += 2;
        if (shapes[slot] == PS_EMPTY) continue;
        ce.argSlots.push_back((uint8_t)slot);
    }
    call.argCount = (uint16_t)(ce.argSlots.size() - call.firstArg);
    size_t len = strlen(start);
    call.textOffset = (uint32_t)ce.callTexts.size();
    call.textLength = (uint32_t)len;
    ce.callTexts.append(start, len + 1);
    call.firstPatch = (uint16_t)ce.patches.size();
    for (size_t i = 0; i < len; i++) {
        int pos = Pos(start) + (int)i;
        if (!Varies(pos)) continue;
        int slot = kindSlot[pos] ? kindSlot[pos] - 1 : indexSlot[pos] - 1;
        ce.patches.push_back(CompiledPatch{(uint16_t)i, (uint8_t)slot, (uint8_t)(kindSlot[pos] == 0)});
    }
    call.patchCount = (uint16_t)(ce.patches.size() - call.firstPatch);
    EmitItem(CT_CALL).offset = (uint16_t)ce.calls.size();
    ce.calls.push_back(call);
    *cursor = p;
    return true;
}

bool Builder::NameOrCall(char** cursor, char* end) {
    char* start = *cursor;
    char* q = start + 1;
    int depth = 0;
    for (; q < end && *q; q++) {
        unsigned char c = (unsigned char)*q;
        if (c == '[') depth++;
        else if (c == ']') { if (depth) depth--; }
        else if (depth == 0 && EndsExprName(c)) break;
    }
    if (AnyVaries(start, q)) return Refuse();
    if (q < end && IsPlaceholder((unsigned char)*q)) return Call(start, q, cursor);
    if (!NewItem(true)) return false;
    CompiledToken& t = EmitItem(CT_NAME);
    t.length = (uint16_t)(q - start);
    t.offset = Pool(start, t.length);
    *cursor = q;
    return true;
}

// Where an operand is due: a minus sign, a number literal, or a character
// that is skipped.
bool Builder::Operand(char** cursor) {
    char* p = *cursor;
    unsigned char c = (unsigned char)*p;
    if (c == '-') {
        lv.negated |= 1u << (lv.itemCount + 1);
    } else if (IsDigit(c) || c == '&' || c == '.') {
        // "&H" is rewritten to "0x" in place; over a part's bytes that
        // would break its placeholder.
        if (c == '&' && p[1] && (unsigned char)p[1] < 0x20) return Refuse();
        double value;
        char* end = ReadNumberLiteral(p, &value);
        if (AnyVaries(p, end)) return Refuse();
        if (!NewItem(false)) return false;
        EmitItem(CT_NUMBER).number = value;
        *cursor = end;
        return true;
    }
    ++*cursor;
    return true;
}

bool Builder::Operator(char** cursor) {
    char* p = *cursor;
    if (lv.opCount >= EXPR_MAX_OPS) return Stop(ERR_TOO_MANY_OPS);
    lv.ops[lv.opCount++] = OperatorCode(p);
    *cursor = p + 1;
    return true;
}

bool Builder::Token(char** cursor, char* end) {
    int pos = Pos(*cursor);
    unsigned char c = (unsigned char)**cursor;
    bool partKind = kindSlot[pos] != 0;
    if (Varies(pos) && !partKind) return Refuse();     // a part's index byte
    if (c == '"') return TextLiteral(cursor);
    if (c == 0xFE) return Constant(cursor);
    if (IsLetter(c) || c == 0xFF || c == '#') return NameOrCall(cursor, end);
    if (c == '@') return NamedValue(cursor, end);
    if (c >= PH_NUMBER && c <= PH_NAME) return Placeholder(cursor);
    if (!IsExprPunct(c) || lv.opCount == lv.itemCount) return Operand(cursor);
    return Operator(cursor);
}

// The shape of each part the level gives: a name item that no operator
// other than the comma takes stays a name; anything else is a value.
void Builder::PartShapes(PartShape* out) {
    int n = 0;
    auto shapeOf = [&](int i) {
        if (i >= lv.itemCount || !itemIsName[i]) return PS_VALUE;
        bool left = i > 0 && i - 1 < lv.opCount && lv.ops[i - 1] != ',';
        bool right = i < lv.opCount && lv.ops[i] != ',';
        if (left || right) return PS_VALUE;
        return (lv.negated >> (i + 1) & 1) ? PS_NAME_MINUS : PS_NAME;
    };
    out[n++] = shapeOf(0);
    for (int i = 0; i < lv.opCount; i++)
        if (lv.ops[i] == ',') out[n++] = shapeOf(i + 1);
}

// The reduction order of a level of numeric operators.
void Builder::Postfix() {
    lv.postfixLength = 0;
    if (lv.noParts || lv.opCount == 0 || lv.itemCount != lv.opCount + 1) return;
    lv.postfixLength = (uint8_t)PostfixOrder(lv.ops, 0, lv.opCount, lv.postfix);
}

bool Builder::PlainNumeric() const {
    if (!lv.postfixLength || lv.noParts || lv.writeFail || lv.tokenCount != lv.itemCount || lv.partCount != 1 ||
        lv.tokenCount > EXPR_MAX_ITEMS)
        return false;
    for (int i = 0; i < lv.tokenCount; i++) {
        const CompiledToken& t = ce.tokens[lv.firstToken + i];
        if (t.item != i || (t.kind != CT_NUMBER && t.kind != CT_CONSTANT && t.kind != CT_NAME)) return false;
    }
    return true;
}

bool Builder::PlainList() const {
    if (lv.noParts || lv.writeFail || lv.negated || lv.tokenCount != lv.itemCount ||
        lv.itemCount != lv.opCount + 1 || lv.partCount != lv.itemCount)
        return false;
    for (int i = 0; i < lv.opCount; i++)
        if (lv.ops[i] != ',') return false;
    for (int i = 0; i < lv.tokenCount; i++) {
        const CompiledToken& t = ce.tokens[lv.firstToken + i];
        if (t.item != i) return false;
        if (t.kind != CT_NUMBER && t.kind != CT_CONSTANT && t.kind != CT_TEXT && t.kind != CT_NAME)
            return false;
    }
    return true;
}

bool Builder::SoleCall() const {
    if (lv.noParts || lv.writeFail || lv.negated || lv.tokenCount != 1 || lv.itemCount != 1 || lv.opCount != 0 ||
        lv.partCount != 1)
        return false;
    const CompiledToken& t = ce.tokens[lv.firstToken];
    return t.kind == CT_CALL && t.item == 0;
}

// Writes the level's placeholders over it as the evaluator does, with
// stand-in bytes for the parts' kinds and indices.
bool Builder::WriteBack(char* start, char* end) {
    char* limit = *end == ')' ? end + 1 : end;
    PartShape parts[EXPR_MAX_ITEMS];
    int count = lv.partCount;
    if (count) PartShapes(parts);
    else parts[count++] = PS_EMPTY;
    if (slotCount + count > EXPR_MAX_SLOTS) return Refuse();
    lv.firstSlot = (uint8_t)slotCount;
    for (char* p = start; p < limit; p++) kindSlot[Pos(p)] = indexSlot[Pos(p)] = 0;
    char* pos = start;
    for (int i = 0; i < count; i++) {
        if (pos + 2 > limit) {        // only an unclosed "(" at the end
            lv.writeFail = ERR_PARENS;
            stopped = true;
            return false;
        }
        int slot = slotCount++;
        shapes[slot] = parts[i];
        pos[0] = (char)(parts[i] == PS_EMPTY ? PH_EMPTY : parts[i] == PS_VALUE ? PH_NUMBER : PH_NAME);
        pos[1] = 1;
        kindSlot[Pos(pos)] = indexSlot[Pos(pos) + 1] = (uint8_t)(slot + 1);
        pos += 2;
    }
    while (pos < limit) *pos++ = ' ';
    return true;
}

// Reads the level at start (its "(" when inParens) and writes it back.
// False when the scan refused the text or ended with an error.
bool Builder::Level(char* start, bool inParens) {
    lv = CompiledLevel{};
    lv.firstToken = (uint16_t)ce.tokens.size();
    lv.inParens = inParens;
    char* p = start;
    char* end;
    if (*p == '(') {
        p++;
        end = FindLevelEnd(p);
        lv.noParts = *p == ')';
    } else {
        end = FindLevelEnd(p);
    }
    bool ok = true;
    while (!lv.noParts && p < end && *p && *p != ')') {
        if (!Token(&p, end)) {
            ok = false;
            break;
        }
        while (IsBlank(*p)) p++;
    }
    if (ok) {
        lv.partCount = 0;
        if (!lv.noParts) {
            lv.partCount = 1;
            for (int i = 0; i < lv.opCount; i++) lv.partCount += lv.ops[i] == ',';
        }
        partTotal += lv.partCount;
        Postfix();
        if (partTotal > EXPR_MAX_SLOTS) return Refuse();    // no run may reach the accumulator limits
        if (inParens) ok = WriteBack(start, end);
        lv.plainList = ok && inParens && PlainList();
        lv.plainNumeric = ok && inParens && !lv.plainList && PlainNumeric();
        lv.soleCall = ok && SoleCall();
    }
    if (!refused) ce.levels.push_back(lv);
    return ok;
}

void Builder::Compile(const char* text, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (IsPlaceholder((unsigned char)text[i])) return;    // stray placeholder bytes
    memcpy(work, text, n + 1);
    memset(kindSlot, 0, sizeof kindSlot);
    memset(indexSlot, 0, sizeof indexSlot);
    for (;;) {
        char* open = LastOpenParen(work);
        if (!Level(open ? open : work, open != nullptr)) break;
        if (!open) break;
    }
    if (!refused) ce.usable = true;
}

}  // namespace

// Every level of binding is left-associative, so an operator waits on the
// stack only for operators that bind more strongly.
int PostfixOrder(const uint8_t* ops, int first, int last, uint8_t* out) {
    for (int i = first; i < last; i++)
        if (OperatorStrength(ops[i]) == 0) return 0;       // the comma and stray punctuation
    uint8_t stack[EXPR_MAX_OPS];
    int depth = 0, n = 0;
    out[n++] = (uint8_t)first;
    for (int i = first; i < last; i++) {
        int strength = OperatorStrength(ops[i]);
        while (depth && OperatorStrength(ops[stack[depth - 1]]) >= strength)
            out[n++] = (uint8_t)(POSTFIX_OP | stack[--depth]);
        stack[depth++] = (uint8_t)i;
        out[n++] = (uint8_t)(i + 1);
    }
    while (depth) out[n++] = (uint8_t)(POSTFIX_OP | stack[--depth]);
    return n;
}

size_t CompiledExpr::Bytes() const {
    return sizeof *this + text.capacity() + pool.capacity() + callTexts.capacity() +
           levels.capacity() * sizeof(CompiledLevel) + tokens.capacity() * sizeof(CompiledToken) +
           calls.capacity() * sizeof(CompiledCall) + argSlots.capacity() +
           patches.capacity() * sizeof(CompiledPatch) + memos.capacity() * sizeof(NameMemo) +
           callMemos.capacity() * sizeof(ArgMemo) + code.argName.capacity() +
           nameTokens.capacity() * sizeof(uint16_t) + labelMemos.capacity() * sizeof(GlobalMemo) +
           code.operations.capacity() * sizeof(NumericOperation) +
           code.constants.capacity() * sizeof(NumericConstant) + code.frame.capacity() * sizeof(double) +
           IndexBytes();
}

size_t CompiledExpr::IndexBytes() const {
    size_t n = indexed.capacity() * sizeof indexed[0];
    for (const auto& x : indexed)
        if (x) n += sizeof *x + x->key.capacity() + x->index->Bytes();
    return n;
}

// What a numeric form's builder knows of a value: where in the frame it
// is, whether it is read negated, and whether it is a name's own value (a
// level of one name, whose part stays that name).
struct NumericRef {
    uint16_t at;
    bool negate;
    bool name;
};

// An item of a level being built: a value in the frame, or a literal or a
// constant that takes its frame entry when the parser's order reaches it
// (so that a form and the same form compared with a number lay out their
// frames alike: see ComparesWithNumber).
struct NumericItem {
    enum { IN_FRAME, LITERAL, CONSTANT } kind;
    NumericRef ref;
    double number = 0.0;
    uint16_t constant = 0;
};

// A function item a numeric form may call: a statement code whose number
// form exists when the form is made, with one argument.
static bool NumberCall(const CompiledCall& c, const DirectForm* forms) {
    if (!forms || c.code < 0 || c.code >= HANDLER_COUNT || c.tooManyArgs || c.argCount != 1) return false;
    const DirectForm& f = forms[c.code];
    return f.number && (f.resultType == T_DOUBLE || f.resultType == T_INT);
}

// A function item a numeric form may run through its direct form: one
// whose result type is bound with it (a number, or a text for the next
// such item to take), with arguments that are the tokens of the plain list
// before it, or the one value of the item run just before it.
static bool DirectCall(const CompiledCall& c, const DirectForm* forms) {
    if (!forms || c.code < 0 || c.code >= HANDLER_COUNT || c.tooManyArgs || c.argCount > NUMERIC_DIRECT_ARGS)
        return false;
    const DirectForm& f = forms[c.code];
    return f.run && (f.resultType == T_INT || f.resultType == T_DOUBLE || f.resultType == T_STRING);
}

// The plain lists whose one reader is a call that runs as a direct
// operation (not a number form): their tokens are its arguments, and the
// lists themselves give no values.
static std::vector<bool> DirectLists(const CompiledExpr& ce, const DirectForm* forms) {
    std::vector<bool> listed(ce.levels.size(), false);
    for (size_t j = 0; j + 1 < ce.levels.size(); j++) {
        const CompiledLevel& list = ce.levels[j];
        if (!list.feedsCall) continue;
        const CompiledLevel& next = ce.levels[j + 1];
        for (int i = 0; i < next.tokenCount; i++) {
            const CompiledToken& t = ce.tokens[next.firstToken + i];
            if (t.kind != CT_CALL) continue;
            const CompiledCall& c = ce.calls[t.offset];
            if (c.fromList && c.listToken == list.firstToken)
                listed[j] = !NumberCall(c, forms) && DirectCall(c, forms);
        }
    }
    return listed;
}

// Every level gives one number: by the postfix order of its numeric
// operators, or as its one item (a single name in parentheses stays a
// name, for the call that takes it as its argument or the operator that
// reads it as a number). Each item is filled by one token: a number, a
// constant, a name, an inner level's part or a function item of one
// number. The function items of a level run before its arithmetic, in
// scan order, as the evaluator runs them while it reads the level's items.
// A function item with a direct form instead (DirectCall) is one operation
// of its own; one whose result is a text passes it to the operation right
// after it, which takes it as its argument.
static bool BuildNumeric(CompiledExpr& ce, const DirectForm* forms) {
    NumericCode& c = ce.code;
    if (ce.levels.empty() || ce.levels.size() > EXPR_MAX_NUMBERS) return false;
    std::vector<bool> listed = DirectLists(ce, forms);
    for (size_t j = 0; j < ce.levels.size(); j++) {
        const CompiledLevel& cl = ce.levels[j];
        for (int i = 0; i < cl.tokenCount && !listed[j]; i++)
            if (ce.tokens[cl.firstToken + i].kind == CT_NAME) ce.nameTokens.push_back((uint16_t)(cl.firstToken + i));
    }
    std::vector<double> frame(ce.nameTokens.size(), 0.0);
    std::vector<uint8_t> argName(ce.nameTokens.size(), 0);
    NumericRef slots[EXPR_MAX_SLOTS] = {};
    bool saved[EXPR_MAX_SLOTS] = {};
    int producer[EXPR_MAX_SLOTS];          // the direct operation whose value the slot is, or -1
    for (int& p : producer) p = -1;
    auto add = [&](double v) {
        frame.push_back(v);
        return (uint16_t)(frame.size() - 1);
    };
    size_t nameAt = 0;
    NumericRef last{};
    for (size_t j = 0; j < ce.levels.size(); j++) {
        const CompiledLevel& cl = ce.levels[j];
        if (listed[j]) continue;
        bool single = cl.opCount == 0 && cl.itemCount == 1 && !cl.noParts;
        int itemOp[EXPR_MAX_ITEMS];
        for (int& op : itemOp) op = -1;
        if ((!cl.postfixLength && !single) || cl.writeFail || cl.partCount != 1 || cl.itemCount > EXPR_MAX_ITEMS)
            return false;
        if (cl.inParens && cl.firstSlot >= EXPR_MAX_SLOTS) return false;
        if (frame.size() >= UINT16_MAX - 2 * EXPR_MAX_ITEMS) return false;
        // Each item's value; the calls first.
        NumericItem item[EXPR_MAX_ITEMS];
        auto place = [&](const NumericItem& it) {
            if (it.kind == NumericItem::IN_FRAME) return it.ref;
            if (it.kind == NumericItem::LITERAL) return NumericRef{add(it.number), false, false};
            uint16_t at = add(0.0);
            c.constants.push_back(NumericConstant{at, it.constant});
            return NumericRef{at, it.ref.negate, false};
        };
        const CompiledToken* filler[EXPR_MAX_ITEMS] = {};
        for (int i = 0; i < cl.tokenCount; i++) {
            const CompiledToken& t = ce.tokens[cl.firstToken + i];
            if (t.item >= cl.itemCount || filler[t.item]) return false;
            filler[t.item] = &t;
            bool negate = (cl.negated >> (t.item + 1) & 1) != 0;
            switch (t.kind) {
            case CT_NUMBER:
                item[t.item] = NumericItem{NumericItem::LITERAL, {}, negate ? -t.number : t.number, 0};
                break;
            case CT_CONSTANT:
                item[t.item] = NumericItem{NumericItem::CONSTANT, NumericRef{0, negate, false}, 0.0, t.offset};
                break;
            case CT_NAME:
                if (single && (!cl.inParens || negate)) return false;   // a name part of its own
                item[t.item] = NumericItem{NumericItem::IN_FRAME, NumericRef{(uint16_t)nameAt++, negate, single}};
                break;
            case CT_SLOT: {
                if (t.code >= EXPR_MAX_SLOTS || !saved[t.code]) return false;
                NumericRef r = slots[t.code];
                if (r.name && single) return false;
                item[t.item] = NumericItem{NumericItem::IN_FRAME, NumericRef{r.at, r.negate != negate, false}};
                break;
            }
            case CT_CALL: {
                const CompiledCall& call = ce.calls[t.offset];
                if (!NumberCall(call, forms)) {
                    if (!DirectCall(call, forms)) return false;
                    NumericOperation o{NUMERIC_DIRECT, false, false, 0, t.offset, 0, false};
                    if (call.fromList) {
                        if (j == 0 || !listed[j - 1] || ce.levels[j - 1].firstToken != call.listToken) return false;
                    } else {
                        int slot = call.argCount == 1 ? (int)ce.argSlots[call.firstArg] : (int)EXPR_MAX_SLOTS;
                        if (slot >= EXPR_MAX_SLOTS || !saved[slot] || producer[slot] < 0 || slots[slot].negate ||
                            (size_t)producer[slot] + 1 != c.operations.size())
                            return false;
                        c.operations[(size_t)producer[slot]].named = true;   // it may leave a text for this one
                        o.left = slots[slot].at;
                    }
                    o.out = add(0.0);
                    itemOp[t.item] = (int)c.operations.size();
                    c.operations.push_back(o);
                    c.calls = true;
                    item[t.item] = NumericItem{NumericItem::IN_FRAME, NumericRef{o.out, negate, false}};
                    break;
                }
                int slot = ce.argSlots[call.firstArg];
                if (slot >= EXPR_MAX_SLOTS || !saved[slot]) return false;
                NumericRef a = slots[slot];
                NumericOperation o{NUMERIC_CALL, a.negate, false, a.at, (uint16_t)call.code, add(0.0), a.name};
                if (a.name) argName[a.at] = 1;
                c.operations.push_back(o);
                c.calls = true;
                item[t.item] = NumericItem{NumericItem::IN_FRAME, NumericRef{o.out, negate, false}};
                break;
            }
            default:
                return false;
            }
        }
        for (int i = 0; i < cl.itemCount; i++)
            if (!filler[i]) return false;
        NumericRef value{};
        if (single) value = place(item[0]);
        if (!single) {
            // The parser's order, each operand as the stack would hold it.
            NumericRef stack[EXPR_MAX_ITEMS];
            int depth = 0;
            for (int n = 0; n < cl.postfixLength; n++) {
                int e = cl.postfix[n];
                if (!(e & POSTFIX_OP)) {
                    if (e >= cl.itemCount) return false;
                    stack[depth++] = place(item[e]);
                    continue;
                }
                if (depth < 2) return false;
                NumericRef b = stack[--depth], a = stack[depth - 1];
                NumericOperation o{cl.ops[e & ~POSTFIX_OP], a.negate, b.negate, a.at, b.at, add(0.0), false};
                c.operations.push_back(o);
                stack[depth - 1] = NumericRef{o.out, false, false};
            }
            if (depth != 1) return false;
            value = stack[0];
            value.name = false;
        }
        if (cl.inParens) {
            slots[cl.firstSlot] = value;
            saved[cl.firstSlot] = true;
            producer[cl.firstSlot] = single && !value.negate ? itemOp[0] : -1;
        }
        last = value;
    }
    if (last.name || frame.size() >= UINT16_MAX) return false;
    for (const NumericOperation& o : c.operations)   // a text goes to the next operation, nowhere else
        if (o.op == NUMERIC_DIRECT && forms[ce.calls[o.right].code].resultType == T_STRING && !o.named) return false;
    c.result = last.at;
    c.negateResult = last.negate;
    c.frame = frame;
    if (c.calls) c.argName = argName;
    return true;
}

static bool IsNumeric(CompiledExpr& ce, const DirectForm* forms) {
    ce.nameTokens.clear();
    if (BuildNumeric(ce, forms)) return true;
    ce.code = NumericCode{};
    ce.nameTokens.clear();
    return false;
}

// Each item is one text or name token in order, so the level reads as
// "item + item + ...", and the parser joins texts left to right.
static bool IsTextJoin(const CompiledExpr& ce) {
    if (ce.levels.size() != 1) return false;
    const CompiledLevel& cl = ce.levels[0];
    if (cl.inParens || cl.plainList || cl.writeFail || cl.noParts || cl.negated || cl.partCount != 1 ||
        cl.itemCount < 2 || cl.tokenCount != cl.itemCount || cl.opCount != cl.itemCount - 1)
        return false;
    for (int i = 0; i < cl.opCount; i++)
        if (cl.ops[i] != '+') return false;
    for (int i = 0; i < cl.tokenCount; i++) {
        const CompiledToken& t = ce.tokens[cl.firstToken + i];
        if ((t.kind != CT_TEXT && t.kind != CT_NAME) || t.item != i) return false;
    }
    return true;
}

// A plain list whose slots are, in order, all the arguments of a call in
// the next level and nothing else: that call is the only one to read them
// (each reduced part stands once in the text). The call may then take its
// arguments from the list's tokens (see RunCompiled).
static void LinkListsToCalls(CompiledExpr& ce) {
    for (size_t j = 0; j + 1 < ce.levels.size(); j++) {
        CompiledLevel& list = ce.levels[j];
        const CompiledLevel& next = ce.levels[j + 1];
        if (!list.plainList) continue;
        for (int t = 0; t < next.tokenCount; t++) {
            const CompiledToken& token = ce.tokens[next.firstToken + t];
            if (token.kind != CT_CALL) continue;
            CompiledCall& c = ce.calls[token.offset];
            bool fed = c.code >= 0 && !c.tooManyArgs && c.argCount == list.tokenCount;
            for (int i = 0; fed && i < c.argCount; i++) fed = ce.argSlots[c.firstArg + i] == list.firstSlot + i;
            if (!fed) continue;
            list.feedsCall = true;
            c.fromList = true;
            c.listToken = list.firstToken;
            break;
        }
    }
}

// Index forms nest at most this deep: each takes a form of its own, and a
// form that declines after its indexes ran is redone by the whole path.
enum { INDEX_FORM_DEPTH = 3 };

// The characters of a key, as the name memos read one (data/find_memo.cpp).
static bool KeyChar(unsigned char c) {
    return c >= '!' && c < 0xFE && !strchr(".[]#\",()*+-<>|&=~^/@%;:!'", c);
}

// What the lookup evaluates as an expression rather than reads as digits
// or a name (data/find.cpp).
static bool HasIndexOperator(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++)
        if ((s[i] && strchr("*+-<>|&=~^/(@%", s[i])) || (unsigned char)s[i] == 0xFE) return true;
    return false;
}

// A '.' outside brackets makes the rest a member path (data/find.cpp).
static bool HasMemberDot(const char* s, size_t n) {
    int depth = 0;
    for (size_t i = 0; i < n; i++) {
        if (s[i] == '[') depth++;
        else if (s[i] == ']' && depth > 0) depth--;
        else if (s[i] == '.' && depth == 0) return true;
    }
    return false;
}

// "key[index]" as the lookup splits it: a key of name characters, blanks,
// one index up to its closing bracket (brackets and parentheses nest, a
// comma outside them would start a second index), then only blanks. The
// index is trimmed of blanks. No quotes anywhere.
static bool SplitIndexed(const char* s, size_t n, size_t* keyLen, const char** index, size_t* indexLen) {
    const char* end = s + n;
    const char* p = s;
    while (p < end && KeyChar((unsigned char)*p)) p++;
    *keyLen = (size_t)(p - s);
    if (*keyLen == 0 || *keyLen > NAME_MAX_KEPT || HasMemberDot(s, n)) return false;
    while (p < end && IsBlank(*p)) p++;
    if (p == end || *p != '[') return false;
    const char* open = ++p;
    int depth = 0;
    for (; p < end; p++) {
        char c = *p;
        if (c == '"' || c == 0 || (c == ',' && depth == 0)) return false;
        if (c == '[' || c == '(') depth++;
        else if ((c == ')' || c == ']') && depth > 0) depth--;
        else if (c == ']') break;
    }
    if (p == end) return false;
    const char* close = p;
    for (p++; p < end; p++)
        if (!IsBlank(*p)) return false;
    while (open < close && IsBlank(*open)) open++;
    while (close > open && IsBlank(close[-1])) close--;
    *index = open;
    *indexLen = (size_t)(close - open);
    return true;
}

// Each name of a numeric form (or of a form that is one name) that is an
// element with a computed index gets the numeric form of its index.
static void BuildIndexForms(CompiledExpr& ce, int depth) {
    ce.indexed.clear();
    if (depth >= INDEX_FORM_DEPTH) return;
    for (size_t i = 0; i < ce.tokens.size(); i++) {
        const CompiledToken& t = ce.tokens[i];
        if (t.kind != CT_NAME) continue;
        const char* s = ce.pool.data() + t.offset;
        size_t keyLen, indexLen;
        const char* index;
        if (!SplitIndexed(s, t.length, &keyLen, &index, &indexLen) || indexLen >= ARG_TEXT_SIZE ||
            !HasIndexOperator(index, indexLen))
            continue;
        auto x = std::make_unique<IndexedName>();
        x->key.assign(s, keyLen);
        x->keyMemo = NameMemo{};
        x->index = std::make_unique<CompiledExpr>();
        x->index->text.assign(index, indexLen);      // the scan reads to its NUL
        CompileExpression(*x->index, x->index->text.c_str(), indexLen, depth + 1);
        if (!x->index->usable || !x->index->numeric) continue;    // compiled without calls
        if (ce.indexed.empty()) ce.indexed.resize(ce.tokens.size());
        ce.indexed[i] = std::move(x);
    }
}

void CompileExpression(CompiledExpr& ce, const char* text, size_t n, int depth, const DirectForm* forms) {
    ce.usable = false;
    if (n > EXPR_TEXT_MAX) return;
    Builder b(ce);
    b.Compile(text, n);
    if (!ce.usable) {               // keep only the key
        ce.levels.clear();
        ce.tokens.clear();
        ce.calls.clear();
        ce.argSlots.clear();
        ce.patches.clear();
        ce.pool.clear();
        ce.callTexts.clear();
        return;
    }
    ce.memos.assign(ce.tokens.size(), NameMemo{});
    size_t memos = 0;
    for (CompiledCall& c : ce.calls) {
        c.firstMemo = (uint32_t)memos;
        memos += c.argCount + 1u;
    }
    ce.callMemos.assign(memos, ArgMemo{});
    ce.labelMemos.assign(ce.calls.size(), GlobalMemo{});
    LinkListsToCalls(ce);
    bool numeric = IsNumeric(ce, forms);
    ce.numeric = numeric && !ce.code.calls;
    ce.numericCalls = numeric && ce.code.calls;
    if (numeric || SoleName(ce) >= 0) BuildIndexForms(ce, depth);
    ce.textJoin = IsTextJoin(ce);
}
