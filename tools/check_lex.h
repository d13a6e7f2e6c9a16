// The tokens of one source line as the checks see them.
#pragma once
#include <string>
#include <vector>

enum LexKind {
    LEX_NAME,        // a name with its members and index brackets: a.b[i].c, #p, $s
    LEX_KEYWORD,     // a statement or function keyword (slot)
    LEX_CONSTANT,    // a named predefined constant
    LEX_NUMBER,
    LEX_TEXT,        // a quoted literal
    LEX_AT,          // @name, a named value
    LEX_OP,          // an operator, also two-character ones and the foreign ** \ == != && !
    LEX_OPEN, LEX_CLOSE, LEX_COMMA, LEX_COLON, LEX_SEMICOLON,
    LEX_ESCAPE,      // {S..}, {C..}, {X..}
    LEX_OTHER,
};

struct LexToken {
    LexKind kind;
    int column;           // 1-based
    std::string text;
    int slot = -1;        // LEX_KEYWORD
    bool spaceBefore = false;
};

// False when the text of a quoted literal does not end (the tokeniser
// reports that one).
bool LexLine(const std::string& line, std::vector<LexToken>* tokens);

// The base of a name token: "a" of "a.b[3]", "p" of "#p".
std::string NameBase(const std::string& name);

// Where the bracket `open` at s[i] is closed by its partner `close`,
// brackets inside quotes not counted; s.size() when it is not.
size_t ClosingBracket(const std::string& s, size_t i, char open, char close);
