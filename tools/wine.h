// Windows programs on Linux: "keltra run --target windows" starts the
// executable under Wine's 64-bit loader on the user's display.
#pragma once
#include <string>

// True when the loader ($KELTRA_WINE64, else /usr/lib/wine/wine64; never a
// 32-bit one) is there; otherwise says in one line what to install.
bool WineReady();

// Runs exe under the loader with keltra's standard input, output and error
// and returns its exit status. The first run in a user's prefix makes the
// prefix quietly first.
int RunUnderWine(const std::string& exe);
