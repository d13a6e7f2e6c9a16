/* The version mark every engine carries, in the form what(1) finds:
   "keltra --version" reads it back from the engine files it would copy. */
#include "keltra_version.h"

__attribute__((used)) static const char kEngineMark[] = "@(#)keltra-rt " KELTRA_VERSION;
