// The keywords of the readable source language (see keywords.cpp).
#pragma once
#include <cstddef>
#include <string>

struct ConstantName {
    int index;             // predefined-constant index 0..497
    const char* name;
    const char* meaning;
};

extern const ConstantName kConstantNames[];
extern const int kConstantNameCount;

// Statement code or constant index for a word (any letter case), -1 if none.
int FindSlotKeyword(const char* word, size_t len);
int FindConstantName(const char* word, size_t len);
// Canonical name, or "" when the slot or index has none.
std::string SlotKeywordName(int slot);
std::string ConstantNameOf(int index);
