// "keltra run": runs a built program and, when it stops with the engine's
// error report, explains the code and shows the source line.
#pragma once
#include <string>

// Runs exe with the caller's standard streams (standard error passes
// through a pipe that is watched). sourcePath, when not empty, is the
// source the program was built from. Returns the exit status for keltra:
// the program's own, or 1 when it stopped with an error.
int RunAndExplain(const std::string& exe, const std::string& sourcePath);

// The explanation of the engine's report at the end of text, or "" when
// text does not end with one.
std::string ExplainReport(const std::string& text, const std::string& source);
