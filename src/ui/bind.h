// Each file group of the window parts binds its own slots; Keltra::BindWindows
// (dialogs/bind_windows.cpp, the top layer) calls them.
#pragma once
#include "engine/keltra.h"

void BindWindowStatements(Keltra& k);   // window_*.cpp
void BindEvents(Keltra& k);             // events.cpp
void BindDrawing(Keltra& k);            // draw_*.cpp
void BindMenus(Keltra& k);              // menu_*.cpp
void BindImages(Keltra& k);             // image_*.cpp, print_*.cpp
