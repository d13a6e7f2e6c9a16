// The front end's statement table against the engine it describes: the
// slots it marks as Windows-only are the ones this engine leaves
// unavailable, and no keyword names two slots.
#include <gtest/gtest.h>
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
