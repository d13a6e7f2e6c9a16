// The prose of the language reference (reference_text.cpp); the tables
// between its parts come from the statement, error and constant tables.
#pragma once

extern const char kReferenceGuide[];       // from the title to the checks
extern const char* const kTopicExamples[]; // one example per statement topic
extern const char kReferenceErrorsIntro[];

// A short use of one statement, and what it prints when that is fixed.
struct SlotExample {
    int slot;
    const char* code;
    const char* prints;
};
extern const SlotExample kSlotExamples[];
extern const int kSlotExampleCount;
