// Loading images (slot 148) and the checks of the handles programs give
// back.
#include <cstring>
#include "ui/image_handles.h"
#include "ui/picture.h"
#include "ui/ui_args.h"

// GetObjectType gives 0 for a handle that names no GDI object, so a freed or foreign handle fails
// the comparison; null is rejected before the call.
bool IsLiveBitmap(HANDLE h) { return h && GetObjectType(h) == OBJ_BITMAP; }
bool IsLiveMetafile(HANDLE h) { return h && GetObjectType(h) == OBJ_ENHMETAFILE; }

bool IsLiveIcon(HANDLE h) {
    ICONINFO ii;
    // GetIconInfo hands back copies of the icon's mask and colour bitmaps, which the caller owns;
    // they are deleted at once so that each check leaves no GDI objects behind.
    if (!h || !GetIconInfo(static_cast<HICON>(h), &ii)) return false;
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    return true;
}

// Flag bits a program may add to the kind argument, stripped again before the kind is
// range-checked.
enum { LOAD_3D_COLOURS = 0x1000, LOAD_SYSTEM_IMAGE = 0x100 };

static HANDLE LoadPicture(const char* name, HMODULE module) {
    CPicture* p = new (std::nothrow) CPicture;
    if (!p) return nullptr;
    bool ok = module ? p->LoadFromResource(module, name) : p->LoadFromFile(name);
    if (!ok) {
        // A picture that failed to load is destroyed here, so only loaded pictures enter the
        // picture table.
        p->Destroy(true);
        return nullptr;
    }
    // The program gets the picture's table number rather than a system handle; freeing and drawing
    // look the picture up by that number.
    return (HANDLE)(uintptr_t)AddPicture(p);
}

// Slot 148: source (a file name with ".", a resource name, or a resource
// number), kind. SYSTEM_INT0 receives the handle, 0 when nothing loaded.
StatementRecord* Keltra::CmdLoadImage(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    ValueRecord src;
    if (!EvaluateArgument(&src, rec, 0, T_ANYTHING)) return nullptr;
    bool isText = src.type == T_STRING;
    if (!isText && !IsNumberType(src.type)) return Fail(ERR_TYPE);
    std::string text = isText && src.text ? src.text : "";
    // A numeric source keeps only its low 16 bits as the resource number: for example, 65537
    // becomes 1.
    WORD number = (WORD)src.intValue;
    int32_t kind;
    if (!NumberArgs(*this, rec, 1, 1, &kind)) return nullptr;
    HMODULE module = GetModuleHandleA(nullptr);
    UINT options = 0;
    // Worked example: kind 0x1101 gets 3D colour mapping and becomes 0x101; the next test then
    // sees 0x100, keeps 1 (icon) and loads from the system's images rather than the module's.
    if (kind & LOAD_3D_COLOURS) {
        options |= LR_LOADMAP3DCOLORS;
        kind &= 0xFFF;
    }
    if (kind & LOAD_SYSTEM_IMAGE) {
        kind &= 0xF;
        module = nullptr;
    }
    if (kind < 0 || kind > IMAGE_PICTURE_KIND) return Fail(ERR_RANGE);
    // Text with a dot is a file name; text without one is a resource name.
    bool fromFile = isText && text.find('.') != std::string::npos;
    const char* name = isText ? text.c_str() : MAKEINTRESOURCEA(number);
    if (fromFile) {
        options |= LR_LOADFROMFILE;
        module = nullptr;
    }
    HANDLE h = nullptr;
    switch (kind) {
    case IMAGE_METAFILE_KIND:
        if (isText) h = GetEnhMetaFileA(name);
        break;
    case IMAGE_PICTURE_KIND:
        // A picture is a file unless the engine's own module holds it.
        if (isText || module) h = LoadPicture(name, fromFile ? nullptr : module);
        break;
    case IMAGE_BITMAP_KIND:
        h = LoadImageA(module, name, IMAGE_BITMAP, 0, 0, options | LR_CREATEDIBSECTION);
        break;
    default:
        // System icons and cursors chosen by number are loaded shared and at the default size.
        if (!module && !isText) options |= LR_SHARED | LR_DEFAULTSIZE;
        h = LoadImageA(module, name, kind == IMAGE_ICON_KIND ? IMAGE_ICON : IMAGE_CURSOR, 0, 0, options);
        break;
    }
    // A failed load leaves h null, so the program receives 0 rather than an error.
    SetResultInt(rec, HandleToProgram(h));
    return error ? nullptr : rec;
}
