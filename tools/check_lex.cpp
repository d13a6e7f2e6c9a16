// Cutting a source line into the tokens the checks read.
#include "check_lex.h"
#include "keywords.h"
#include <cctype>
#include <cstring>

// Counts depth from s[i], toggling at quotes. It returns the index of the close that brings the
// depth back to 0. For a[b[1]] from 1, the depth reaches 2, drops to 1 at 5 and to 0 at 6, so the
// result is 6.
size_t ClosingBracket(const std::string& s, size_t i, char open, char close) {
    int depth = 0;
    bool quoted = false;
    for (; i < s.size(); i++) {
        if (s[i] == '"') quoted = !quoted;
        else if (!quoted && s[i] == open) depth++;
        else if (!quoted && s[i] == close && --depth == 0) break;
    }
    return i;
}

namespace {

bool IsWordChar(unsigned char c) { return isalnum(c) || c == '_'; }

// Tells whether the last token can end an operand. LexLine uses it to tell a hex &H number from
// the & operator.
bool IsOperand(const std::vector<LexToken>& t) {
    if (t.empty()) return false;
    switch (t.back().kind) {
    case LEX_NAME: case LEX_CONSTANT: case LEX_NUMBER: case LEX_TEXT: case LEX_AT:
    case LEX_CLOSE: return true;
    default: return false;
    }
}

// Length of a raw token escape at s[i] == '{', 0 when there is none.
size_t EscapeLength(const std::string& s, size_t i) {
    // At least four characters are needed from i: the brace, the kind letter, one digit and the
    // closing brace.
    if (i + 3 >= s.size()) return 0;
    char kind = (char)toupper((unsigned char)s[i + 1]);
    if (kind != 'S' && kind != 'C' && kind != 'X') return 0;
    size_t j = i + 2;
    while (j < s.size() && (kind == 'X' ? isxdigit((unsigned char)s[j]) : isdigit((unsigned char)s[j]))) j++;
    // At least one digit and a closing brace right after the digits are required. For {S12} the
    // result is 5.
    return j > i + 2 && j < s.size() && s[j] == '}' ? j - i + 1 : 0;
}

// A name with its members and index brackets, from s[i]; returns its end.
size_t NameEnd(const std::string& s, size_t i) {
    // A leading # or $ belongs to the name and is skipped before the word characters.
    if (s[i] == '#' || s[i] == '$') i++;
    while (i < s.size() && IsWordChar((unsigned char)s[i])) i++;
    if (i < s.size() && s[i] == '$') i++;      // a$ is a name of its own
    while (i < s.size()) {
        // A dot starts a member only when a letter or underscore follows it.
        if (s[i] == '.' && i + 1 < s.size() && (isalpha((unsigned char)s[i + 1]) || s[i + 1] == '_')) {
            i++;
            while (i < s.size() && IsWordChar((unsigned char)s[i])) i++;
        } else if (s[i] == '[') {
            // An unclosed [ makes ClosingBracket return s.size(), so the name runs to the end of
            // the line.
            i = ClosingBracket(s, i, '[', ']');
            if (i < s.size()) i++;
        } else {
            break;
        }
    }
    return i;
}

size_t NumberEnd(const std::string& s, size_t i) {
    // & starts a hex number whose two leading characters, & and H, are skipped. 0x also marks hex.
    bool hex = s[i] == '&' || (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X'));
    if (s[i] == '&') i += 2;
    while (i < s.size()) {
        char c = s[i];
        if (IsWordChar((unsigned char)c) || c == '.') i++;
        else if (!hex && (c == '+' || c == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E')) i++;
        else break;
    }
    return i;
}

// Each operator starts as one character; LexLine widens it to two when one of these pairs matches.
const char* const kTwoCharOps[] = {"<=", ">=", "<>", "||", "**", "==", "!=", "&&"};

}  // namespace

bool LexLine(const std::string& s, std::vector<LexToken>* out) {
    std::vector<LexToken>& t = *out;
    t.clear();
    bool space = false;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        // Blanks produce no token; they only set spaceBefore on the next token.
        if (c == ' ' || c == '\t') { space = true; i++; continue; }
        LexToken tok;
        tok.column = (int)i + 1;
        tok.spaceBefore = space;
        space = false;
        size_t end = i + 1;
        if (c == '"') {
            // A literal has no escaped quote, and its text keeps both quotes. An unclosed one
            // returns false and leaves the tokens made so far.
            size_t close = s.find('"', i + 1);
            if (close == std::string::npos) return false;
            tok.kind = LEX_TEXT;
            end = close + 1;
        } else if (c == '{' && EscapeLength(s, i)) {
            tok.kind = LEX_ESCAPE;
            end = i + EscapeLength(s, i);
        } else if (isalpha(c) || c == '_' ||
                   ((c == '#' || c == '$') && i + 1 < s.size() && isalpha((unsigned char)s[i + 1]))) {
            size_t word = i;
            while (word < s.size() && IsWordChar((unsigned char)s[word])) word++;
            // Only a word starting with a letter can be a keyword or constant. These end at the
            // word characters, without members or brackets.
            int code = isalpha(c) ? FindSlotKeyword(s.data() + i, word - i) : -1;
            if (code >= 0) {
                tok.kind = LEX_KEYWORD;
                tok.slot = code;
                end = word;
            } else if (isalpha(c) && FindConstantName(s.data() + i, word - i) >= 0) {
                tok.kind = LEX_CONSTANT;
                end = word;
            } else {
                tok.kind = LEX_NAME;
                end = NameEnd(s, i);
            }
        } else if (isdigit(c) || (c == '.' && i + 1 < s.size() && isdigit((unsigned char)s[i + 1])) ||
                   (c == '&' && !IsOperand(t) && i + 1 < s.size() && (s[i + 1] == 'h' || s[i + 1] == 'H'))) {
            tok.kind = LEX_NUMBER;
            end = NumberEnd(s, i);
        } else if (c == '@') {
            // @ takes the word characters after it.
            tok.kind = LEX_AT;
            while (end < s.size() && IsWordChar((unsigned char)s[end])) end++;
        } else if (c == '(') { tok.kind = LEX_OPEN;
        } else if (c == ')') { tok.kind = LEX_CLOSE;
        } else if (c == ',') { tok.kind = LEX_COMMA;
        } else if (c == ':') { tok.kind = LEX_COLON;
        } else if (c == ';') { tok.kind = LEX_SEMICOLON;
        } else if (strchr("+-*/%^&|<>=~\\!", (char)c)) {
            tok.kind = LEX_OP;
            for (const char* op : kTwoCharOps)
                if (s.compare(i, 2, op) == 0) end = i + 2;
        } else {
            // Any other character, such as ' or $, becomes a one-character LEX_OTHER.
            tok.kind = LEX_OTHER;
        }
        tok.text = s.substr(i, end - i);
        t.push_back(tok);
        i = end;
    }
    return true;
}

// Takes the word characters after an optional # or $. For #p.x the result is p, and for a$ it is
// a, because $ is no word character.
std::string NameBase(const std::string& name) {
    size_t i = name[0] == '#' || name[0] == '$' ? 1 : 0;
    size_t j = i;
    while (j < name.size() && IsWordChar((unsigned char)name[j])) j++;
    return name.substr(i, j - i);
}
