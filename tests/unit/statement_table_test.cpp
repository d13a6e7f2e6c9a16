// The front end's statement table against the engine it describes: the
// slots it marks as Windows-only are the ones this engine leaves
// unavailable, no keyword names two slots or a reserved one, and markers
// read back as the codes they were written for.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include "engine/keltra.h"
#include "statements.h"

#ifndef _WIN32
TEST(StatementTable, WindowsMarksAreTheSlotsTheLinuxEngineLacks) {
    Keltra k;
    for (int i = 0; i < kStatementCount; i++) {
        const StatementInfo& st = kStatements[i];
        bool unavailable = k.handlers[st.slot] == &Keltra::CmdUnavailable;
        EXPECT_EQ(unavailable, (st.flags & ST_WINDOWS) != 0) << "slot " << st.slot << " " << st.names;
    }
}
#endif

TEST(StatementTable, EachSlotAndEachNameOnce) {
    std::set<int> slots;
    std::set<std::string> names;
    for (int i = 0; i < kStatementCount; i++) {
        const StatementInfo& st = kStatements[i];
        EXPECT_TRUE(slots.insert(st.slot).second) << "slot " << st.slot;
        std::string all = st.names;
        for (size_t p = 0; p < all.size();) {
            size_t blank = all.find(' ', p);
            std::string name = all.substr(p, blank == std::string::npos ? std::string::npos : blank - p);
            EXPECT_TRUE(names.insert(name).second) << name;
            p = blank == std::string::npos ? all.size() : blank + 1;
        }
        EXPECT_LE(st.minArgs, st.maxArgs < 0 ? 25 : st.maxArgs) << st.names;
    }
}

// A reserved slot does nothing, so no keyword may compile to one.
TEST(StatementTable, NoKeywordNamesAReservedSlot) {
    std::set<int> reserved(std::begin(kReservedCodes), std::end(kReservedCodes));
    for (int i = 0; i < kStatementCount; i++)
        EXPECT_EQ(reserved.count(kStatements[i].slot), 0u) << kStatements[i].names;
}

// Every code reads back from the marker written for it; a marker cut short
// or with a byte outside 0xE0..0xEF names none, and nothing is read past
// its end (each case is a heap block of its exact length).
TEST(StatementTable, MarkersReadBackAndBadOnesNameNone) {
    for (int code = 0; code < HANDLER_COUNT; code++) {
        char m[3];
        WriteMarker(m, code);
        EXPECT_EQ(MarkerCodeAt(reinterpret_cast<unsigned char*>(m)), code);
    }
    const std::string bad[] = {std::string("\xFF", 2), std::string("\xFF\xE1", 3), std::string("\xFF\xDF\xE0", 4),
                               std::string("\xFF\xE0\xF0", 4), std::string("\xFF\xF0\xE0", 4)};
    for (const std::string& b : bad) {
        std::unique_ptr<unsigned char[]> block(new unsigned char[b.size()]);
        memcpy(block.get(), b.data(), b.size());
        EXPECT_EQ(MarkerCodeAt(block.get()), -1) << b.size();
    }
}
