// Text against number: the engine stops with error 1 when one operator
// gets a text and a number, and with error 11 when one is assigned to a
// variable of the other kind. The checks know the kind of literals and
// of variables that the program declares with one kind only.
#include "checker.h"

namespace checks {

namespace {

char KindOfType(std::string type) {
    type = Upper(type);
    if (type == "STRING") return 'T';
    if (type == "ISTRING") return 'I';     // a text, but an element of it is no text
    for (const char* n : {"INT", "UINT", "WORD", "INT64", "UINT64", "FLOAT", "DOUBLE"})
        if (type == n) return 'N';
    return '?';     // CHAR takes both; the rest are neither
}

bool IsComparison(const LexToken& t) {
    if (t.kind != LEX_OP) return false;
    for (const char* op : {"=", "<>", "<", ">", "<=", ">=", "~"})
        if (t.text == op) return true;
    return false;
}

bool IsArithmetic(const LexToken& t) {
    if (t.kind != LEX_OP) return false;
    for (const char* op : {"+", "-", "*", "/", "%", "^"})
        if (t.text == op) return true;
    return false;
}

bool IsBitwise(const LexToken& t) { return IsOp(t, "&") || IsOp(t, "|") || IsOp(t, "||"); }

const char* KindWord(char k) { return k == 'T' ? "a text" : "a number"; }

// a and a$ are two names.
std::string KindKey(const std::string& text) {
    std::string base = NameBase(text);
    size_t end = (text[0] == '#' || text[0] == '$' ? 1 : 0) + base.size();
    return Upper(base) + (end < text.size() && text[end] == '$' ? "$" : "");
}

}  // namespace

void Checker::NoteKind(const LexToken& name, char kind, int how) {
    if (name.kind != LEX_NAME) return;
    KindNote& n = kinds_[KindKey(name.text)];
    char& into = how == KIND_VALUE ? n.value : n.declared;
    into = !into || into == kind ? kind : '?';
    if (how == KIND_VALUE && !inSubs_) n.globalValue = true;
    if (how == KIND_DEF && !inSubs_) n.globalDef = true;
    if (how == KIND_PARAM || (how == KIND_DEF && inSubs_)) n.localDef = true;
}

// Every way a line gives a name its kind: DEF and parameters declare it,
// a first value declares a name without DEF. A name given two kinds has
// none the checks rely on; so has one declared only in subroutines (a
// local) and given a value in the main program (another variable).
void Checker::NoteKinds(Span s, bool* inType) {
    for (size_t i = 0; i < s.size(); i++)
        if (s[i].kind == LEX_ESCAPE) {
            for (size_t j = 0; j < s.size(); j++) NoteKind(s[j], '?', KIND_DEF);
            return;
        }
    if (s[0].kind == LEX_KEYWORD) {
        int slot = s[0].slot;
        if (slot == SLOT_TYPE) *inType = true;
        if (slot == SLOT_ENDTYPE) *inType = false;
        if (slot == SLOT_SUB) inSubs_ = true;      // bodies follow the main program
        if (slot == SLOT_DEF && !*inType) {
            size_t colon = 1;
            while (colon < s.size() && s[colon].kind != LEX_COLON) colon++;
            char kind = colon + 1 < s.size() ? KindOfType(s[colon + 1].text) : '?';
            for (size_t i = 1; i < colon; i++) NoteKind(s[i], kind, KIND_DEF);
        }
        if (slot == SLOT_FOR && s.size() > 1) NoteKind(s[1], 'N', KIND_VALUE);
        if (slot == SLOT_DECLARE)
            for (size_t i = 1; i + 2 < s.size(); i++)
                if (s[i].kind == LEX_NAME && s[i + 1].kind == LEX_COLON)
                    NoteKind(s[i], KindOfType(s[i + 2].text), KIND_PARAM);
        return;
    }
    if (s.size() >= 3 && s[0].kind == LEX_NAME && IsOp(s[1], "=")) {
        if (s[2].kind == LEX_TEXT) NoteKind(s[0], 'T', KIND_VALUE);
        else if (s[2].kind == LEX_NUMBER || (IsOp(s[2], "-") && s.size() > 3 && s[3].kind == LEX_NUMBER))
            NoteKind(s[0], 'N', KIND_VALUE);
        else NoteKind(s[0], '?', KIND_VALUE);
    }
}

char Checker::KindOf(const LexToken& t) const {
    if (t.kind == LEX_TEXT) return 'T';
    if (t.kind == LEX_NUMBER) return 'N';
    if (t.kind != LEX_NAME || t.text[0] == '#' || t.text[0] == '$' || t.text.find('.') != std::string::npos)
        return 0;
    auto it = kinds_.find(KindKey(t.text));
    if (it == kinds_.end()) return 0;
    const KindNote& n = it->second;
    if (n.localDef && !n.globalDef && n.globalValue) return 0;
    char k = n.declared ? n.declared : n.value;
    if (k == 'I') return t.text.find('[') == std::string::npos ? 'T' : 0;
    return k == '?' ? 0 : k;
}

// The operands of s at its own level, each of known kind or 0 (a call, a
// group in parentheses), with the operator before each; then each
// operator against its two operands.
void Checker::MixedOperands(Span s) {
    struct Operand { char kind; const LexToken* op; const LexToken* at; };
    std::vector<Operand> chain;
    auto judge = [&]() {
        for (size_t i = 1; i < chain.size(); i++) {
            const Operand& l = chain[i - 1];
            const Operand& r = chain[i];
            if (!r.op) continue;
            const LexToken& mid = *r.op;
            // A comparison gives a number: in a = b & c the left of & is a = b.
            bool cmpLeft = l.op && IsComparison(*l.op);
            bool cmpRight = i + 1 < chain.size() && chain[i + 1].op && IsComparison(*chain[i + 1].op);
            if (IsBitwise(mid) && ((l.kind == 'T' && !cmpLeft) || (r.kind == 'T' && !cmpRight)))
                return Error(mid, mid.text + " works on the bits of numbers; texts are joined with +");
            if (!l.kind || !r.kind || l.kind == r.kind) continue;
            if (!IsArithmetic(mid) && !(IsComparison(mid) && !cmpLeft)) continue;
            const LexToken* number = r.kind == 'N' ? r.at : l.at;
            const LexToken* text = r.kind == 'T' ? r.at : l.at;
            return Error(mid, "a text and a number do not mix under " + mid.text +
                                  "; make the number a text with NUMBERTOTEXT(" + number->text +
                                  "), or the text a number with TEXTTODOUBLE(" + text->text + ")");
        }
    };
    const LexToken* op = nullptr;
    bool due = true;
    for (size_t i = 0; i < s.size(); i++) {
        const LexToken& t = s[i];
        if (t.kind == LEX_COMMA) {
            judge();
            chain.clear(), op = nullptr, due = true;
            continue;
        }
        if (t.kind == LEX_OP) {
            if (!due) op = &t;
            due = true;
            continue;
        }
        char kind = 0;
        if (t.kind == LEX_OPEN) i = MatchingClose(s, i);
        else if ((t.kind == LEX_KEYWORD || t.kind == LEX_NAME) && i + 1 < s.size() && s[i + 1].kind == LEX_OPEN)
            i = MatchingClose(s, i + 1);
        else kind = KindOf(t);
        if (i >= s.size()) return;
        chain.push_back({kind, due ? op : nullptr, &t});
        due = false;
        op = nullptr;
    }
    judge();
}

// x = value where both sides' kinds are known and differ.
void Checker::AssignedKind(const LexToken& target, Span value) {
    char want = KindOf(target);
    if (!want || value.size() != 1) return;
    char got = KindOf(value[0]);
    if (!got || got == want) return;
    std::string how = want == 'T' ? "NUMBERTOTEXT(" + value[0].text + ")" : "TEXTTODOUBLE(" + value[0].text + ")";
    Error(value[0], target.text + " holds " + KindWord(want) + " and " + KindWord(got) +
                        " does not convert to it; write " + target.text + " = " + how);
}

}  // namespace checks
