// The state of the build-time checks, shared by check*.cpp: the tokens
// of a line as spans, the blocks open so far, the names met, and the
// checker that walks a source file line by line.
#pragma once
#include "check.h"
#include "check_lex.h"
#include "statements.h"
#include <map>
#include <set>
#include <string>
#include <vector>

namespace checks {

using Tokens = std::vector<LexToken>;

// A run of tokens [b, e) of one line.
struct Span {
    const LexToken* b;
    const LexToken* e;
    size_t size() const { return (size_t)(e - b); }
    bool empty() const { return b == e; }
    const LexToken& operator[](size_t i) const { return b[i]; }
    const LexToken& back() const { return e[-1]; }
    Span From(size_t i) const { return {b + std::min(i, size()), e}; }
    Span To(size_t i) const { return {b, b + std::min(i, size())}; }
};

// Slots the block checks follow.
enum {
    SLOT_FOR = 2, SLOT_NEXT = 3, SLOT_WHILE = 4, SLOT_WEND = 5, SLOT_IF = 6, SLOT_ENDIF = 7,
    SLOT_GOSUB = 44, SLOT_RETURN = 45, SLOT_SELECT = 41, SLOT_CASE = 42, SLOT_ENDSELECT = 43,
    SLOT_DEFAULT = 52, SLOT_ELSE = 55, SLOT_SUB = 56, SLOT_TYPE = 74, SLOT_ENDTYPE = 75,
    SLOT_REPEAT = 78, SLOT_UNTIL = 79, SLOT_END = 22, SLOT_DEF = 21, SLOT_DECLARE = 83,
    SLOT_PRINT = 0, SLOT_CALLDLL = 120, SLOT_THEN = 218, SLOT_CONST = 123, SLOT_LABEL = 23,
    SLOT_CONSOLECOLOR = 88, SLOT_WRITEFILE = 17, SLOT_GOTO = 13, SLOT_JUMP = 66, SLOT_OPENFILE = 14,
};

struct Routine {
    int params = 0;
    bool anyCount = false;     // a library function declared with ()
    bool declared = false;     // by DECLARE
};

// Where a name was first met, and how it was spelt there.
struct Place {
    int line, column;
    std::string spelt;
};

// What the prepass learnt of a name's kind: 'T' text, 'N' number,
// 'I' ISTRING, '?' more than one; 0 nothing.
enum { KIND_DEF, KIND_PARAM, KIND_VALUE };
struct KindNote {
    char declared = 0, value = 0;
    bool globalDef = false, localDef = false, globalValue = false;
};

struct Block {
    int slot;                  // the opening statement
    int line, column;
    std::string var;           // FOR: the loop variable; SUB: the name
    bool sawElse = false;
    bool sawReturn = false;    // SUB: a RETURN or END somewhere in the body
    bool reported = false;     // already named in an error
};

std::string Upper(std::string s);
bool IsWord(const LexToken& t, const char* word);
bool IsOp(const LexToken& t, const char* op);
bool IsTypeName(const std::string& word);
bool IsHabitWord(const std::string& word);
const char* ForeignFunction(const std::string& name);
const char* OperatorWord(const std::string& word);
const char* Closer(int slot);
std::string SlotName(int slot);
std::vector<Span> SplitArgs(Span s);
size_t MatchingClose(Span s, size_t i);
Span StripEnclosing(Span s, int slot);
std::string CountWords(int min, int max);
std::string Text(Span s);
std::string WithCommas(Span s);

class Checker {
public:
    explicit Checker(const CheckOptions& o) : options_(o) {}
    void Prepass(const std::vector<Tokens>& lines);
    void CheckLine(int lineNo, const Tokens& tokens);
    void Finish();
    std::vector<CheckMessage> messages;

private:
    void Error(const LexToken& at, const std::string& text) { Report(at.column, CHECK_ERROR, text); }
    void Report(int column, CheckKind kind, const std::string& text);
    void Statement(Span s, bool lineStart);
    void KeywordStatement(Span s, bool lineStart);
    void Blocks(int slot, Span s);
    void EscapedBlocks(Span s);      // a line written with escapes still opens and closes blocks
    void PopBlock(int closer, const LexToken& at, const char* opener);
    void Assignment(Span s, size_t eq);
    void Call(const LexToken& name, Span args, const Routine& r);
    void UnknownStatement(Span s);
    void Expression(Span s);
    void FunctionCall(Span s, size_t i, size_t* next);
    void MissingOperator(const LexToken& prev, const LexToken& tok);
    void Declaration(int slot, Span args);
    void FileArgument(const StatementInfo& st, Span arg);
    void Read(const LexToken& t);
    void Target(const LexToken& name, int slot);
    void NoteKind(const LexToken& name, char kind, int how);
    void NoteKinds(Span s, bool* inType);
    char KindOf(const LexToken& t) const;
    void MixedOperands(Span s);
    void AssignedKind(const LexToken& target, Span value);
    const Routine* RoutineOf(const std::string& name) const;

    CheckOptions options_;
    int line_ = 0;
    bool lineFailed_ = false;
    std::map<std::string, Routine> routines_;      // upper-case names
    std::map<std::string, std::string> types_;     // declared variable -> type
    std::set<std::string> userTypes_, params_, declared_, read_;
    std::map<std::string, Place> assigned_, firstRead_;   // by upper-case name
    std::map<std::string, KindNote> kinds_;        // by upper-case name, a$ apart from a
    bool inSubs_ = false;                          // the prepass is past the first SUB
    std::set<std::string> escaped_;                // names on lines written with escapes
    std::vector<Block> blocks_;
};

}  // namespace checks
