// Each file group of the window parts binds its own slots.
#pragma once
#include "engine/keltra.h"

void BindWindowStatements(Keltra& k);   // window_*.cpp
void BindEvents(Keltra& k);             // events.cpp
void BindDrawing(Keltra& k);            // draw_*.cpp
