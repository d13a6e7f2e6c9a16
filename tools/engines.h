// Where the front end finds the engines it copies: beside itself in a
// build folder, or in PREFIX/lib/keltra when keltra is installed as
// PREFIX/bin/keltra.
#pragma once
#include <string>

// The Linux engine: $KELTRA_RT, else keltra-rt beside keltra, else
// ../lib/keltra/keltra-rt. The last place looked at when none is there.
std::string LinuxEnginePath();

// The Windows engine: keltra-rt.exe beside keltra, in the folder of the
// same name with "-win" appended (build -> build-win), in ../build-win,
// else ../lib/keltra/keltra-rt.exe.
std::string WindowsEnginePath();

// The version an engine file carries (its "@(#)keltra-rt " mark); empty
// when the file cannot be read or carries none.
std::string EngineVersion(const std::string& path);

// "keltra --version": the version of this build and of the engines.
int PrintVersion();
