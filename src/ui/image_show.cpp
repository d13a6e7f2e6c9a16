// Drawing images into windows (slot 149), and into the printer context
// while a window is being printed.
#include "ui/bitmap_printer.h"
#include "ui/draw_common.h"
#include "ui/image_handles.h"
#include "ui/picture.h"

// The error for a handle that names no image of its kind: 0 is an image
// that failed to load, anything else a bad handle.
static int NoImage(int32_t handle) { return handle ? ERR_BITMAP_INFO : ERR_BITMAP_ZERO; }

// Draws one image; 0 or the error code.
static int ShowImage(CKeltraWnd* w, HDC dc, int n, const int32_t* v) {
    const int32_t handle = v[0], kind = v[1], x = v[2], y = v[3];
    HANDLE h = HandleFromProgram(handle);
    switch (kind) {
    case IMAGE_ICON_KIND:
        if (!IsLiveIcon(h)) return NoImage(handle);
        DrawIconEx(dc, x, y, static_cast<HICON>(h), 0, 0, 0, nullptr, DI_NORMAL);
        return 0;
    case IMAGE_METAFILE_KIND: {
        if (n != 7) return ERR_SYNTAX;
        if (!IsLiveMetafile(h)) return NoImage(handle);
        RECT box = {ClampCoord(x), ClampCoord(y), ClampCoord((int64_t)x + v[4]), ClampCoord((int64_t)y + v[5])};
        PlayEnhMetaFile(dc, static_cast<HENHMETAFILE>(h), &box);
        return 0;
    }
    case IMAGE_PICTURE_KIND: {
        if (n == 6 || n == 8) return ERR_SYNTAX;
        CPicture* p = FindPicture((uint32_t)handle);
        LONG hmW, hmH;
        if (!p || !p->GetSize(&hmW, &hmH)) return NoImage(handle);
        int cx, cy;
        if (n == 5) {
            cx = MulDiv(hmW, GetDeviceCaps(dc, LOGPIXELSX), 2540);
            cy = MulDiv(hmH, GetDeviceCaps(dc, LOGPIXELSY), 2540);
        } else {
            cx = ClampCoord(v[4]);
            cy = ClampCoord(v[5]);
        }
        p->Render(dc, ClampCoord(x), ClampCoord(y), cx, cy);
        return 0;
    }
    case IMAGE_BITMAP_KIND: {
        if (n < 7) return ERR_SYNTAX;
        if (!IsLiveBitmap(h)) return NoImage(handle);
        HBITMAP bmp = static_cast<HBITMAP>(h);
        int cx = ClampCoord(v[4]), cy = ClampCoord(v[5]);
        DWORD rop = n == 8 ? (DWORD)v[6] : SRCCOPY;
        if (w->m_pPrintDC && dc == w->m_pPrintDC) {
            GBitmapPrinter printer;
            if (printer.SetBitmap(bmp, nullptr)) {
                RECT dest = {ClampCoord(x), ClampCoord(y), ClampCoord((int64_t)x + cx), ClampCoord((int64_t)y + cy)};
                printer.SetDestRect(dest);
                printer.Print(dc);
            }
            return 0;
        }
        HDC mem = CreateCompatibleDC(dc);
        if (!mem) return 0;
        HGDIOBJ old = SelectObject(mem, bmp);
        // A bitmap selected into another context cannot be drawn from here.
        if (old) {
            BitBlt(dc, ClampCoord(x), ClampCoord(y), cx, cy, mem, 0, 0, rop);
            SelectObject(mem, old);
        }
        DeleteDC(mem);
        return 0;
    }
    default:   // cursors are not drawn
        return ERR_RANGE;
    }
}

// Slot 149: window, handle, kind, x, y [, width, height [, raster operation]].
StatementRecord* Keltra::CmdShowImage(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 5, 8);
    if (!w) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    int32_t v[7];
    int n = rec->argCount;
    int code = NumberArgs(*this, rec, 1, n - 1, v) ? ShowImage(w, dc, n, v) : 0;
    w->EndDraw(dc, 1);
    if (code) return Fail((unsigned char)code);
    return error ? nullptr : rec;
}
