// The callback a rich edit field asks when objects are embedded in its text.
#pragma once
#include <windows.h>
#include <richedit.h>
#include <richole.h>

// A new callback object with no reference yet: the control that takes it
// holds the first one, and the object deletes itself with the last.
IRichEditOleCallback* NewRichEditOleCallback();
