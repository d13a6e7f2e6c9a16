// The language reference (docs/language.md): the guide text, then the
// statement table by topic, the error codes and the named constants, so
// that it cannot drift from what the front end accepts.
#include "source.h"
#include "error_codes.h"
#include "keywords.h"
#include "reference_text.h"
#include "statements.h"
#include <cstring>

// Puts a backslash before each '|' so that a pipe inside the text does not end the Markdown cell
// early; every other character, including a backslash already present, is copied unchanged.
// Example: "a|b" becomes "a\|b".
static std::string Escaped(const char* text) {   // for a Markdown table cell
    std::string out;
    for (const char* p = text; *p; p++) {
        if (*p == '|') out += '\\';
        out += *p;
    }
    return out;
}

// Finds the first kSlotExamples entry for the slot by a linear scan and renders its code as an
// inline code span, adding " prints " and the expected output only when that output is non-empty;
// a slot with no entry yields an empty string, which leaves the Example cell blank.
static std::string ExampleOf(int slot) {
    for (int i = 0; i < kSlotExampleCount; i++)
        if (kSlotExamples[i].slot == slot) {
            std::string out = "`" + Escaped(kSlotExamples[i].code) + "`";
            if (kSlotExamples[i].prints[0]) out += std::string(" prints ") + Escaped(kSlotExamples[i].prints);
            return out;
        }
    return "";
}

// Builds one Markdown table with a row per statement of the given topic, in kStatements order, so
// statements of other topics are skipped rather than sorted.
static std::string TopicTable(int topic) {
    std::string out = "| Statement | Arguments | Result | Meaning | Example | Slot |\n|---|---|---|---|---|---:|\n";
    for (int i = 0; i < kStatementCount; i++) {
        const StatementInfo& st = kStatements[i];
        if (st.topic != topic) continue;
        std::string names = st.names;
        // Only the first blank splits the name list: "A B C" gives `A` (also `B C`), and a list
        // without a blank gives just `A`.
        size_t blank = names.find(' ');
        std::string name = names.substr(0, blank);
        out += "| `" + name + "`";
        if (blank != std::string::npos) out += " (also `" + names.substr(blank + 1) + "`)";
        // An empty form string shows as the word none instead of an empty code span.
        out += " | " + (st.forms[0] ? "`" + Escaped(st.forms) + "`" : std::string("none")) + " | ";
        out += st.result[0] ? st.result : "";
        out += " | ";
        // A statement with the ST_WINDOWS flag gets a bold Windows marker before its meaning, the
        // marker the introduction below tells the reader to look for.
        if (st.flags & ST_WINDOWS) out += "**Windows** ";
        out += Escaped(st.meaning) + " | " + ExampleOf(st.slot) + " | " + std::to_string(st.slot) + " |\n";
    }
    return out;
}

// Assembles the whole reference: the guide text, one section per topic with its example and table,
// then the error codes and the named constants; it depends on the headings here matching the
// anchors in the guide's contents line.
std::string LanguageReference() {
    std::string out = kReferenceGuide;
    out += "## Statements and functions by topic\n\n"
           "A statement is written with its arguments after it (`SETDECIMALS 3`); a\n"
           "function, a statement with a result, is called inside an expression\n"
           "with its arguments in parentheses (`x = SQRT(2)`; `DATE` without\n"
           "arguments needs none). `[ ]` marks what may be left out, `|` separates\n"
           "alternatives. **Windows** marks a statement of the Windows engine. The\n"
           "slot is the number of the `{S...}` escape.\n\n";
    // The topic number t selects the title, the example and the table rows, so kTopicTitles,
    // kTopicExamples and each statement's topic field must all use the same numbering.
    for (int t = 0; t < TOPIC_COUNT; t++) {
        out += "### " + std::string(kTopicTitles[t]) + "\n\n";
        out += kTopicExamples[t];
        out += "\n" + TopicTable(t) + "\n";
    }
    out += "Slots without a keyword (the slots that do nothing, and codes the\n"
           "engine does not know) are written with the `{S...}` escape; `keltra\n"
           "dump` writes the first name of each slot.\n\n";
    out += kReferenceErrorsIntro;
    // These rows continue the table whose header row closes kReferenceErrorsIntro, one per error
    // code in array order.
    for (int i = 0; i < kErrorCodeCount; i++)
        out += "| " + std::to_string(kErrorCodes[i].code) + " | " + Escaped(kErrorCodes[i].meaning) + " | " +
               Escaped(kErrorCodes[i].usualCause) + " |\n";
    out += "\n## Named constants\n\n| Index | Name | Meaning |\n|---:|---|---|\n";
    for (int i = 0; i < kConstantNameCount; i++)
        out += "| " + std::to_string(kConstantNames[i].index) + " | `" + kConstantNames[i].name + "` | " +
               kConstantNames[i].meaning + " |\n";
    out += "\nEvery other constant is written `{C<index>}`.\n";
    return out;
}
