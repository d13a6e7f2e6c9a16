// The statement table of the readable source language: every statement
// and function slot with its keyword, argument forms, result and meaning.
// The front end's keywords and checks, "keltra reference" and
// docs/language.md all come from it.
#pragma once

enum StatementTopic {
    TOPIC_CONSOLE, TOPIC_FLOW, TOPIC_DATA, TOPIC_STRINGS, TOPIC_MATH, TOPIC_FILES,
    TOPIC_MEMORY, TOPIC_SYSTEM, TOPIC_LIBRARY, TOPIC_WINDOWS, TOPIC_DRAWING,
    TOPIC_IMAGES, TOPIC_MENUS, TOPIC_DIALOGS, TOPIC_CONTROLS, TOPIC_COUNT
};

// How the checks read a statement's arguments.
enum : unsigned {
    ST_WINDOWS = 1,       // only the Windows engine has it (error 69 elsewhere)
    ST_FILE_FIRST = 2,    // argument 1 is a FILE or BFILE variable
    ST_DECLARES = 4,      // arguments are declarations, not expressions
    ST_NAMES = 8,         // arguments are label or subroutine names
    ST_FREE_TEXT = 16,    // arguments are descriptions the checks do not read
    ST_NO_COUNT = 32,     // the count is not checked (the block checks read it)
};

struct StatementInfo {
    int slot;              // statement code 0..248
    const char* names;     // blank-separated; the first is the canonical one
    StatementTopic topic;
    signed char minArgs, maxArgs;   // maxArgs -1: no upper limit
    const char* forms;     // the argument forms, "" for none
    const char* result;    // the result's type, "" for a statement
    const char* meaning;   // one line
    unsigned flags;
};

extern const StatementInfo kStatements[];
extern const int kStatementCount;
extern const char* const kTopicTitles[TOPIC_COUNT];

// The entry of a slot, or of a keyword (any letter case); null if none.
const StatementInfo* StatementOfSlot(int slot);
const StatementInfo* StatementOfWord(const char* word, unsigned long len);
