// Freeing images (slot 150).
#include "ui/image_handles.h"
#include "ui/picture.h"
#include "ui/ui_args.h"

// Slot 150: handle, kind. Handle 0 and a negative kind free nothing; a
// handle that names no live image of its kind (freed already, or never
// loaded) is error 60 and nothing is freed.
StatementRecord* Keltra::CmdFreeImage(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    int32_t v[2];
    if (!NumberArgs(*this, rec, 0, 2, v)) return nullptr;
    const int32_t handle = v[0], kind = v[1];
    if (kind > IMAGE_PICTURE_KIND) return Fail(ERR_RANGE);
    if (kind < 0 || handle == 0) return rec;
    HANDLE h = HandleFromProgram(handle);
    bool freed = false;
    switch (kind) {
    case IMAGE_BITMAP_KIND:
        freed = IsLiveBitmap(h) && DeleteObject(h);
        break;
    case IMAGE_ICON_KIND:
        freed = IsLiveIcon(h) && (DestroyIcon(static_cast<HICON>(h)), true);
        break;
    case IMAGE_CURSOR_KIND:
        freed = IsLiveIcon(h) && (DestroyCursor(static_cast<HCURSOR>(h)), true);
        break;
    case IMAGE_METAFILE_KIND:
        freed = IsLiveMetafile(h) && DeleteEnhMetaFile(static_cast<HENHMETAFILE>(h));
        break;
    default:
        freed = DeletePicture((uint32_t)handle);
        break;
    }
    return freed ? rec : Fail(ERR_BITMAP_INFO);
}
