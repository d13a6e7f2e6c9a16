// Small helpers of the build-time checks: words, spans and argument lists.
#include "checker.h"
#include <algorithm>
#include <cctype>
#include <cstring>

namespace checks {

// Takes the string by value and upper-cases the copy. The cast to unsigned char keeps bytes above
// 127 from reaching toupper as negative values, which the C library leaves undefined.
std::string Upper(std::string s) {
    for (char& c : s) c = (char)toupper((unsigned char)c);
    return s;
}

// Matches names and keywords in any letter case. Only the token text is upper-cased, so word must
// be given in upper case: IsWord(t, "next") never matches.
bool IsWord(const LexToken& t, const char* word) {
    return (t.kind == LEX_NAME || t.kind == LEX_KEYWORD) && Upper(t.text) == word;
}
// Unlike IsWord, this compares the text exactly and only for operator tokens.
bool IsOp(const LexToken& t, const char* op) { return t.kind == LEX_OP && t.text == op; }

// Kept in upper case so that IsTypeName can compare against Upper(word) and accept any letter
// case.
const char* const kTypeNames[] = {
    "STRING", "CHAR", "INT", "FLOAT", "MEMORY", "FILE", "WINDOW", "DIALOG", "BFILE", "ISTRING",
    "WORD", "DOUBLE", "POINTER", "INT64", "UINT64", "UINT", "ARRAY_0", "SYSTEM_0", "LABEL_0", "USER_0",
};

// A linear scan that upper-cases the word again for each entry; returns false when no entry
// matches.
bool IsTypeName(const std::string& word) {
    for (const char* t : kTypeNames)
        if (Upper(word) == t) return true;
    return false;
}

// Functions of other dialects and the keyword that does their work here.
const char* const kForeignFunctions[][2] = {
    {"LEN", "SIZEOF(text)"}, {"MID", "SUBSTRING(text, start, length)"},
    {"LEFT", "LEFTPART(text, n)"}, {"RIGHT", "RIGHTPART(text, n)"}, {"ABS", "ABSOLUTE(x)"},
    {"INT", "FLOOR(x) or TRUNCATE(x)"}, {"FIX", "TRUNCATE(x)"}, {"STR", "NUMBERTOTEXT(x)"},
    {"VAL", "TEXTTODOUBLE(text)"}, {"CHR", "CODETOCHAR(code)"}, {"ASC", "CHARCODE(text)"},
    {"UCASE", "UPPERCASE(text)"}, {"LCASE", "LOWERCASE(text)"}, {"INSTR", "FINDTEXT(text, pattern)"},
    {"SQR", "SQRT(x)"}, {"RND", "RANDOM(x)"}, {"ATN", "ARCTAN(x)"}, {"SGN", "SIGN(x)"},
    {"HEX", "HEXTEXT(x)"}, {"SPACE", "SPACES(n)"}, {"LTRIM", "TRIMLEFT(text)"},
    {"RTRIM", "TRIMRIGHT(text)"}, {"EOF", "ENDOFFILE(f)"},
};

// Returns the hint paired with the name, or null when the name is not in kForeignFunctions.
const char* ForeignFunction(const std::string& name) {
    std::string u = Upper(name);
    // One trailing '$' is dropped, so "mid$", "MID$" and "mid" all find "SUBSTRING(text, start,
    // length)". A lone "$" becomes empty and finds nothing.
    if (!u.empty() && u.back() == '$') u.pop_back();
    for (auto& f : kForeignFunctions)
        if (u == f[0]) return f[1];
    return nullptr;
}

// Operator words of other dialects, and how they are written here.
const char* OperatorWord(const std::string& word) {
    // Any letter case matches. TO and STEP share one hint because both belong to a counted loop;
    // any other word gives null.
    std::string u = Upper(word);
    if (u == "MOD") return "the remainder is written a % b";
    if (u == "AND") return "both conditions: (a) & (b), each comparison gives 1 or 0";
    if (u == "OR") return "either condition: (a) | (b), each comparison gives 1 or 0";
    if (u == "XOR") return "exclusive or is written a || b";
    if (u == "NOT") return "write x = 0 for a truth value, BITNOT(x) for the bits";
    if (u == "DIV") return "whole-number division is TRUNCATE(a / b)";
    if (u == "TO" || u == "STEP") return "a counted loop is FOR i, first, limit [, step]";
    return nullptr;
}

// The keyword that ends a block opened by each of the seven opener slots. Any other slot, such as
// SLOT_CASE or SLOT_ELSE, gives "?".
const char* Closer(int slot) {
    switch (slot) {
    case SLOT_FOR: return "NEXT";
    case SLOT_WHILE: return "WEND";
    case SLOT_REPEAT: return "UNTIL";
    case SLOT_IF: return "ENDIF";
    case SLOT_SELECT: return "ENDSELECT";
    case SLOT_TYPE: return "ENDTYPE";
    case SLOT_SUB: return "RETURN";
    }
    return "?";
}

// st->names may hold several words separated by spaces; strcspn cuts it at the first space, so
// only the first word is used. A slot with no statement gives "?".
std::string SlotName(int slot) {
    const StatementInfo* st = StatementOfSlot(slot);
    return st ? std::string(st->names, strcspn(st->names, " ")) : "?";
}

// Arguments split at top-level commas.
std::vector<Span> SplitArgs(Span s) {
    std::vector<Span> args;
    if (s.empty()) return args;
    // Commas nested inside parentheses do not split. For the tokens a , f ( b , c ) depth is 1 at
    // the inner comma, so the result is two spans: a and f(b,c).
    int depth = 0;
    const LexToken* start = s.b;
    for (const LexToken* t = s.b; t != s.e; t++) {
        if (t->kind == LEX_OPEN) depth++;
        else if (t->kind == LEX_CLOSE) depth--;
        else if (t->kind == LEX_COMMA && depth == 0) {
            args.push_back({start, t});
            start = t + 1;
        }
    }
    // The last argument runs from just after the last top-level comma to the end. It may be empty:
    // "a ," gives a and an empty span.
    args.push_back({start, s.e});
    return args;
}

// The index of the ")" that closes the "(" at s[i], or s.size().
size_t MatchingClose(Span s, size_t i) {
    // Counts depth from s[i]. For ( a ( b ) ) with i = 0, depth goes 1, 2, 1, 0 and the result is
    // 5. An unbalanced run returns s.size().
    int depth = 0;
    for (size_t j = i; j < s.size(); j++) {
        if (s[j].kind == LEX_OPEN) depth++;
        else if (s[j].kind == LEX_CLOSE && --depth == 0) return j;
    }
    return s.size();
}

// A statement's arguments lose one pair of parentheses around them all,
// as the engine reads them: PRINT("a", b).
Span StripEnclosing(Span s, int slot) {
    // Only a span that both starts with "(" and ends with ")" can lose its parentheses; any other
    // span is returned as is.
    if (s.size() < 2 || s[0].kind != LEX_OPEN || s.back().kind != LEX_CLOSE) return s;
    // Conditions of IF and CASE keep their parentheses.
    if (slot == SLOT_IF || slot == SLOT_CASE) return s;
    // The first comma decides. If it lies before the ")" that closes the leading "(", the pair is
    // stripped. For ("a", b) the close is at 4 and the comma at 2, so "a", b results. For (a), (b)
    // the comma at 3 comes after the close at 2, so the span is unchanged.
    size_t close = MatchingClose(s, 0);
    bool comma = false;
    for (size_t i = 0; i < s.size(); i++)
        if (s[i].kind == LEX_COMMA) { comma = true; if (i < close) break; return s; }
    // Without any comma, (a + b) stays one parenthesised expression.
    if (!comma) return s;
    return {s.b + 1, s.e - 1};
}

// A negative max means there is no upper bound. (1,1) gives "1 argument", (2,-1) "at least 2
// arguments", (1,2) "1 or 2 arguments", and (1,3) "1 to 3 arguments".
std::string CountWords(int min, int max) {
    char buf[64];
    if (min == max) snprintf(buf, sizeof buf, "%d argument%s", min, min == 1 ? "" : "s");
    else if (max < 0) snprintf(buf, sizeof buf, "at least %d argument%s", min, min == 1 ? "" : "s");
    else if (max == min + 1) snprintf(buf, sizeof buf, "%d or %d arguments", min, max);
    else snprintf(buf, sizeof buf, "%d to %d arguments", min, max);
    return buf;
}

// Rebuilds source text by joining the token texts. A single space goes only where a token had
// spaceBefore, and never before the first token, so the original width of the spacing is lost.
std::string Text(Span s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (i && s[i].spaceBefore) out += ' ';
        out += s[i].text;
    }
    return out;
}

// First words of other dialects' statements.
bool IsHabitWord(const std::string& word) {
    // Compared after Upper, so any letter case matches.
    static const char* const kWords[] = {"REM", "ELSEIF", "ELSIF", "LET", "DIM", "CALL", "ENDWHILE",
                                         "LOOP", "DO", "ENDSUB", "FUNCTION", "ENDFUNCTION"};
    for (const char* w : kWords)
        if (Upper(word) == w) return true;
    return false;
}

// The text of s with its semicolons made commas.
std::string WithCommas(Span s) {
    // Works on the joined text, so every ';' becomes ',', including one inside a token's text.
    std::string out = Text(s);
    std::replace(out.begin(), out.end(), ';', ',');
    return out;
}

}  // namespace checks
