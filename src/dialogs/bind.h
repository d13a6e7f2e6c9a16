// Each file group of the control and dialog parts binds its own slots.
#pragma once
#include "engine/keltra.h"

void BindDialogParts(Keltra& k);   // dialogs/bind_dialogs.cpp: controls and dialogs
