// The engine's two window classes and the creation hand-over.
#pragma once
#include "ui/wnd.h"

// Registers the classes once (names from the interpreter, else defaults).
bool RegisterWindowClasses(Keltra& k);
// The class of an MDI frame (application-workspace background) or of
// every other window (white).
const char* WindowClassName(bool mdiFrame);
// The object the next created window of these classes belongs to.
void SetCreatingObject(CWnd* w);
