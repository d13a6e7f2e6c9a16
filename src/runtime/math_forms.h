// The math functions' direct forms (see DirectForm), bound beside their
// handlers.
#pragma once
#include "engine/keltra.h"

// After the handlers are bound.
void BindMathForms(Keltra& k);
