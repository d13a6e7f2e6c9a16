// The block checks: every block opened is closed by its own end line, and
// a subroutine body ends with RETURN before the next one begins.
#include "checker.h"
#include <algorithm>
#include <cstdio>

namespace checks {

void Checker::PopBlock(int opener, const LexToken& at, const char* closer) {
    if (blocks_.empty() || blocks_.back().slot == SLOT_SUB)
        return Error(at, std::string(closer) + " without its " + SlotName(opener));
    const Block& top = blocks_.back();
    if (top.slot != opener) {
        char buf[200];
        snprintf(buf, sizeof buf, "%s closes a %s, but the %s of line %d is still open; close it with %s first",
                 closer, SlotName(opener).c_str(), SlotName(top.slot).c_str(), top.line, Closer(top.slot));
        Error(at, buf);
    }
    blocks_.pop_back();      // after a mismatch too: one fault, one message
}

void Checker::Blocks(int slot, Span s) {
    const LexToken& kw = s[0];
    switch (slot) {
    case SLOT_FOR: break;      // pushed before its own checks
    case SLOT_WHILE: case SLOT_REPEAT: case SLOT_SELECT: case SLOT_TYPE:
        blocks_.push_back({slot, line_, kw.column, "", false});
        break;
    case SLOT_NEXT:
        if (!blocks_.empty() && blocks_.back().slot == SLOT_FOR && s.size() == 2 && s[1].kind == LEX_NAME &&
            !blocks_.back().var.empty() && Upper(NameBase(s[1].text)) != Upper(blocks_.back().var)) {
            char buf[160];
            snprintf(buf, sizeof buf, "NEXT %s closes the loop of line %d, whose variable is %s",
                     s[1].text.c_str(), blocks_.back().line, blocks_.back().var.c_str());
            Error(s[1], buf);
        }
        return PopBlock(SLOT_FOR, kw, "NEXT");
    case SLOT_WEND: return PopBlock(SLOT_WHILE, kw, "WEND");
    case SLOT_UNTIL: return PopBlock(SLOT_REPEAT, kw, "UNTIL");
    case SLOT_ENDIF: return PopBlock(SLOT_IF, kw, "ENDIF");
    case SLOT_ENDSELECT: return PopBlock(SLOT_SELECT, kw, "ENDSELECT");
    case SLOT_ENDTYPE: return PopBlock(SLOT_TYPE, kw, "ENDTYPE");
    case SLOT_ELSE:
        if (blocks_.empty() || blocks_.back().slot != SLOT_IF)
            return Error(kw, "ELSE without an IF block (a block IF has no THEN)");
        if (blocks_.back().sawElse) return Error(kw, "a second ELSE in one IF block");
        blocks_.back().sawElse = true;
        break;
    case SLOT_CASE: case SLOT_DEFAULT:
        if (blocks_.empty() || blocks_.back().slot != SLOT_SELECT)
            return Error(kw, SlotName(slot) + " outside a SELECT block");
        break;
    case SLOT_SUB:
        // A body may end in a loop or a one-line IF that returns, or run on
        // into the next one; it needs a RETURN or END somewhere.
        for (Block& b : blocks_) {
            char buf[200];
            if ((b.slot == SLOT_SUB && b.sawReturn) || b.reported) continue;
            b.reported = true;
            if (b.slot == SLOT_SUB)
                snprintf(buf, sizeof buf, "SUB %s of line %d has no RETURN before this SUB", b.var.c_str(), b.line);
            else
                snprintf(buf, sizeof buf, "a subroutine cannot start inside the %s of line %d; close it with %s first",
                         SlotName(b.slot).c_str(), b.line, Closer(b.slot));
            Error(kw, buf);
            break;
        }
        blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(),
                                     [](const Block& b) { return b.slot == SLOT_SUB; }),
                      blocks_.end());
        blocks_.push_back({SLOT_SUB, line_, kw.column, s.size() > 1 ? NameBase(s[1].text) : "", false});
        break;
    case SLOT_RETURN: case SLOT_END:
        if (!blocks_.empty() && blocks_.back().slot == SLOT_SUB) blocks_.pop_back();
        break;
    }
}

// A line with a raw token escape is not checked, but a block statement
// written that way still opens or closes its block, so its partner line
// is no fault: a block IF is one without THEN; a FOR's variable is not
// compared with its NEXT's.
void Checker::EscapedBlocks(Span s) {
    if (s.empty() || s[0].kind != LEX_KEYWORD) return;
    const StatementInfo* st = StatementOfSlot(s[0].slot);
    if (!st) return;
    int slot = st->slot;
    if (slot == SLOT_IF) {
        for (size_t i = 1; i < s.size(); i++)
            if (s[i].kind == LEX_KEYWORD && s[i].slot == SLOT_THEN) return;
        blocks_.push_back({SLOT_IF, line_, s[0].column, "", false});
    } else if (slot == SLOT_FOR) {
        blocks_.push_back({SLOT_FOR, line_, s[0].column, "", false});
    } else {
        Blocks(slot, s);
    }
}

}  // namespace checks
