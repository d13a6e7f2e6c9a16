/* What the parts of the watcher (watcher.c, watcher_input.c) share. */
#ifndef KELTRA_WATCHER_H
#define KELTRA_WATCHER_H

#include <windows.h>
#include <stdio.h>

/* The record of the run: dialogs, the timeout, bad input requests. */
extern FILE* record;

/* Acts on an input request in the caption of W, a top-level window of the
 * program or one of its MDI children; TOP is W's top-level window. Each
 * distinct caption of a window is acted on once. */
void ServeInputRequest(HWND w, HWND top);

#endif
