// Image kinds and the handles programs keep for them. Bitmaps, icons,
// cursors and metafiles are system handles, whose significant bits fit
// 32 on x64; pictures are numbers of the table of live pictures.
#pragma once
#include <windows.h>
#include <cstdint>

enum ImageKind { IMAGE_BITMAP_KIND = 0, IMAGE_ICON_KIND = 1, IMAGE_CURSOR_KIND = 2,
                 IMAGE_METAFILE_KIND = 3, IMAGE_PICTURE_KIND = 4 };

// A handle as the program keeps it, and back: the system's handles have 32
// significant bits and are sign-extended to 64.
inline int32_t HandleToProgram(const void* h) { return (int32_t)(intptr_t)h; }
inline HANDLE HandleFromProgram(int32_t v) { return (HANDLE)(intptr_t)v; }

// Whether a program's handle names a live object of the kind; a bogus one
// is only ever given to the system calls that check their handles.
bool IsLiveBitmap(HANDLE h);
bool IsLiveIcon(HANDLE h);        // icons and cursors
bool IsLiveMetafile(HANDLE h);
