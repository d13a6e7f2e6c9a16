// The prose of the language reference (reference_text.cpp); the tables
// between its parts come from the statement, error and constant tables.
#pragma once

extern const char kReferenceGuide[];       // from the title to the checks
extern const char* const kTopicExamples[]; // one example per statement topic
extern const char kReferenceErrorsIntro[];
