// GBitmapPrinter: the device-independent copy of a bitmap and its
// stretching onto a printer page, band by band where a printer bands.
#include "ui/bitmap_printer.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

// Bitmaps larger than this are not copied (a row count times a row size
// that overflows, or a block no printer page needs).
enum : size_t { DIB_BYTES_MAX = 512u << 20 };

// Rounds half up for the positive values passed in this file, such as page sizes and scaled
// extents.
static LONG Nearest(double v) { return (LONG)(v + 0.5); }

GBitmapPrinter::~GBitmapPrinter() { Free(); }

// The header, table and rows share one block, so freeing m_info frees the rows too; m_bits only
// points inside that block, so it is cleared and not freed.
void GBitmapPrinter::Free() {
    free(m_info);
    m_info = nullptr;
    m_bits = nullptr;
}

void GBitmapPrinter::SetDocName(const char* name) {
    // A null name gives an empty document name, and a longer name is cut to fit the buffer with
    // its terminator.
    lstrcpynA(m_docName, name ? name : "", sizeof m_docName);
}

void GBitmapPrinter::SetDestRect(const RECT& r) {
    // With DEST_RECT as the mode, ComputeDestRect leaves this rectangle as it is.
    m_dest = r;
    m_mode = DEST_RECT;
}

BOOL GBitmapPrinter::SetBitmap(HBITMAP bitmap, HPALETTE palette) {
    DIBSECTION ds;
    memset(&ds, 0, sizeof ds);
    int got = GetObjectA(bitmap, sizeof ds, &ds);
    // A zero answer means the handle is not a bitmap, and the copy held so far stays.
    if (got == 0) return FALSE;
    // A DIB section answers with the whole DIBSECTION; a device bitmap only
    // with its BITMAP part and no pixel memory.
    if (got == (int)sizeof ds && ds.dsBm.bmBits) return FromDibSection(bitmap);
    return FromDeviceBitmap(bitmap, palette);
}

BOOL GBitmapPrinter::FromDeviceBitmap(HBITMAP bitmap, HPALETTE palette) {
    BITMAP bm;
    if (!GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return FALSE;
    // This is a 24-bit row padded to a multiple of 4 bytes: width 10 gives (240 + 31) / 8 = 33,
    // and masking gives 32, which is 30 bytes of pixels plus 2 of padding.
    size_t row = (((size_t)bm.bmWidth * 24 + 31) / 8) & ~(size_t)3;
    size_t height = (size_t)labs(bm.bmHeight);
    // Comparing row with the limit divided by height keeps row * height from overflowing; height
    // is at least 1 because bmHeight was checked.
    if (row > DIB_BYTES_MAX / height) return FALSE;
    size_t size = sizeof(BITMAPINFOHEADER) + row * height;
    BITMAPINFO* info = static_cast<BITMAPINFO*>(calloc(1, size));
    if (!info) return FALSE;
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = bm.bmWidth;
    h.biHeight = (LONG)height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    BYTE* bits = reinterpret_cast<BYTE*>(info) + sizeof(BITMAPINFOHEADER);
    HDC screen = GetDC(nullptr);
    HPALETTE oldPal = nullptr;
    // The palette is realized on the screen DC so that GetDIBits can turn the device bitmap's
    // palette indices into RGB colours.
    if (screen && palette) {
        oldPal = SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
    }
    int lines = screen ? GetDIBits(screen, bitmap, 0, (UINT)height, bits, info, DIB_RGB_COLORS) : 0;
    if (screen && oldPal) SelectPalette(screen, oldPal, FALSE);
    if (screen) ReleaseDC(nullptr, screen);
    // When no line was read, the new block is dropped and the previous copy is kept.
    if (lines <= 0) {
        free(info);
        return FALSE;
    }
    // The old copy is freed only after the new one is complete, so any earlier failure leaves the
    // previous bitmap in place.
    Free();
    m_info = info;
    m_bits = bits;
    return TRUE;
}

BOOL GBitmapPrinter::FromDibSection(HBITMAP bitmap) {
    DIBSECTION ds;
    if (GetObjectA(bitmap, sizeof ds, &ds) != (int)sizeof ds || !ds.dsBm.bmBits) return FALSE;
    const BITMAPINFOHEADER& src = ds.dsBmih;
    if (src.biWidth <= 0 || src.biHeight == 0 || src.biBitCount == 0) return FALSE;
    DWORD colours = src.biClrUsed;
    // Up to 8 bits with biClrUsed of zero means a full table, for example 256 entries for 8 bits.
    if (colours == 0 && src.biBitCount <= 8) colours = 1u << src.biBitCount;
    bool compressed = src.biCompression != BI_RGB && src.biCompression != BI_BITFIELDS;
    // These forms are not copied byte for byte but read again through GetDIBits as 24-bit rows.
    if (compressed && (src.biClrUsed != 0 || src.biBitCount > 8)) return FromDeviceBitmap(bitmap, nullptr);
    if (colours > 256) return FromDeviceBitmap(bitmap, nullptr);
    size_t row = (((size_t)src.biBitCount * src.biWidth + 31) / 8) & ~(size_t)3;
    size_t height = (size_t)labs(src.biHeight);
    if (row > DIB_BYTES_MAX / height) return FALSE;
    // With BI_BITFIELDS, the three colour masks stand where the table would be.
    size_t tableBytes = (src.biCompression == BI_BITFIELDS ? 3 : colours) * sizeof(RGBQUAD);
    size_t size = sizeof(BITMAPINFOHEADER) + tableBytes + row * height;
    BITMAPINFO* info = static_cast<BITMAPINFO*>(calloc(1, size));
    if (!info) return FALSE;
    info->bmiHeader = src;
    // The block holds only the plain header, so biSize must match it, or the table would be looked
    // for past the right offset.
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (src.biCompression == BI_BITFIELDS) {
        memcpy(info->bmiColors, ds.dsBitfields, 3 * sizeof(DWORD));
    } else if (colours) {
        // GetDIBColorTable reads from a DIB section selected into a DC; without a DC, the table
        // stays zeroed from calloc.
        HDC mem = CreateCompatibleDC(nullptr);
        if (mem) {
            HGDIOBJ old = SelectObject(mem, bitmap);
            GetDIBColorTable(mem, 0, colours, info->bmiColors);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
    }
    BYTE* bits = reinterpret_cast<BYTE*>(info) + sizeof(BITMAPINFOHEADER) + tableBytes;
    // Pending GDI drawing into the section is finished before its pixels are read directly.
    GdiFlush();
    memcpy(bits, ds.dsBm.bmBits, row * height);
    Free();
    m_info = info;
    m_bits = bits;
    return TRUE;
}

// A page the printer reports as empty, or a bitmap without pixels, leaves
// the rectangle as it was: nothing is divided by zero.
void GBitmapPrinter::ComputeDestRect(HDC dc) {
    LONG pageW = GetDeviceCaps(dc, HORZRES), pageH = GetDeviceCaps(dc, VERTRES);
    LONG dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    double w = Width(), h = Height();
    switch (m_mode) {
    case FIT_WIDTH:
        // Example: a 1000×500 bitmap on a page 4800 wide at 600×600 dpi gives a height of 500 ×
        // 4800 / 1000 × 600 / 600 = 2400.
        if (w > 0 && dpiX > 0) SetRect(&m_dest, 0, 0, pageW, Nearest(h * pageW / w * dpiY / dpiX));
        break;
    case FIT_HEIGHT:
        if (h > 0 && dpiY > 0) SetRect(&m_dest, 0, 0, Nearest(w * pageH / h * dpiX / dpiY), pageH);
        break;
    case FILL_PAGE:
        SetRect(&m_dest, 0, 0, pageW, pageH);
        break;
    default:
        break;
    }
}

BOOL GBitmapPrinter::Print(HDC dc) {
    // The rectangle is worked out again on each call, so it follows the page of this dc.
    if (!m_info || !dc || GetObjectType(dc) == 0) return FALSE;
    ComputeDestRect(dc);
    return Draw(dc);
}

BOOL GBitmapPrinter::PrintDocument(HDC dc) {
    DOCINFOA di = {};
    di.cbSize = sizeof di;
    di.lpszDocName = m_docName;
    // The document is a single page; a failed start or end of that page aborts the job, and
    // Print's result decides the answer only once the page has ended.
    if (StartDocA(dc, &di) <= 0) return FALSE;
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        return FALSE;
    }
    BOOL ok = Print(dc);
    if (EndPage(dc) <= 0) {
        AbortDoc(dc);
        return FALSE;
    }
    EndDoc(dc);
    return ok;
}

BOOL GBitmapPrinter::MapBand(RECT* band, RECT* source) const {
    RECT cut;
    // The band is first cut to the destination; the cut's offset and size are then divided by the
    // scale. Example: a destination 2000 wide for 1000 pixels gives sx = 2, so a cut from 500 to
    // 900 maps to source columns 250 to 450.
    if (!IntersectRect(&cut, band, &m_dest)) return FALSE;
    double sx = (double)(m_dest.right - m_dest.left) / Width();
    double sy = (double)(m_dest.bottom - m_dest.top) / Height();
    source->left = Nearest((cut.left - m_dest.left) / sx);
    source->top = Nearest((cut.top - m_dest.top) / sy);
    source->right = source->left + Nearest((cut.right - cut.left) / sx);
    source->bottom = source->top + Nearest((cut.bottom - cut.top) / sy);
    *band = cut;
    return TRUE;
}

// Systems of the NT family band for the application themselves: the
// next-band escape is not asked for there.
static bool PrinterBands(HDC dc) {
    if (!(GetVersion() & 0x80000000)) return false;
    int escape = NEXTBAND;
    return Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0;
}

BOOL GBitmapPrinter::Draw(HDC dc) {
    if (!m_info || IsRectEmpty(&m_dest) || Width() <= 0 || Height() <= 0) return FALSE;
    const LONG w = Width(), h = Height();
    if (!PrinterBands(dc)) {
        // COLORONCOLOR drops the rows and columns that are removed instead of blending them.
        SetStretchBltMode(dc, COLORONCOLOR);
        return StretchDIBits(dc, m_dest.left, m_dest.top, m_dest.right - m_dest.left,
                             m_dest.bottom - m_dest.top, 0, 0, w, h, m_bits, m_info,
                             DIB_RGB_COLORS, SRCCOPY) != (int)GDI_ERROR;
    }
    // Each band is cut into strips of up to 75 rows, laid from its top.
    RECT band;
    // NEXTBAND hands out the next band in device coordinates, and an empty band ends the page.
    while (Escape(dc, NEXTBAND, 0, nullptr, reinterpret_cast<LPSTR>(&band)) > 0 && !IsRectEmpty(&band)) {
        LONG bandH = band.bottom - band.top;
        LONG stripH = std::min<LONG>(75, bandH);
        // The last strip takes what is left over: a 200-row band gives Nearest(2.67) = 3 strips,
        // with the last one at rows 150 to 200, while 180 rows gives 2 strips, the second 105 rows
        // high.
        LONG strips = Nearest((double)bandH / stripH);
        for (LONG i = 0; i < strips; i++) {
            RECT strip = {band.left, band.top + i * stripH, band.right,
                          i == strips - 1 ? band.bottom : band.top + (i + 1) * stripH};
            RECT src;
            if (!MapBand(&strip, &src)) continue;
            // Source rows are counted from the top, but StretchDIBits measures y from the bottom
            // of a bottom-up DIB: with h = 1000 and rows 250 to 450, y is 550.
            StretchDIBits(dc, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top,
                          src.left, h - src.bottom, src.right - src.left, src.bottom - src.top,
                          m_bits, m_info, DIB_RGB_COLORS, SRCCOPY);
        }
    }
    // In banded output, TRUE comes back whatever each strip's StretchDIBits returned.
    return TRUE;
}
