// The engine's error codes as the person at the keyboard reads them: what
// each means and what usually causes it. "keltra run" and the language
// reference both use this table.
#pragma once

struct ErrorCodeInfo {
    int code;
    const char* meaning;
    const char* usualCause;
};

extern const ErrorCodeInfo kErrorCodes[];
extern const int kErrorCodeCount;

// The entry of a code, null for a number the engine never sets.
const ErrorCodeInfo* ErrorCodeOf(int code);
