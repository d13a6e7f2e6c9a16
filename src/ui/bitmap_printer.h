// GBitmapPrinter: prints a bitmap, as a device-independent copy of its
// pixels, into a printer context: stretched to a destination rectangle,
// to the page's width or height, or to the whole page.
#pragma once
#include <windows.h>

class GBitmapPrinter {
public:
    enum Mode { FIT_WIDTH = 0, FIT_HEIGHT = 1, FILL_PAGE = 2, DEST_RECT = 3 };

    GBitmapPrinter() = default;
    virtual ~GBitmapPrinter();
    GBitmapPrinter(const GBitmapPrinter&) = delete;
    GBitmapPrinter& operator=(const GBitmapPrinter&) = delete;

    virtual BOOL Print(HDC dc);
    virtual BOOL PrintDocument(HDC dc);
    virtual BOOL Draw(HDC dc);
    virtual BOOL SetBitmap(HBITMAP bitmap, HPALETTE palette);
    virtual const char* GetDocName() const { return m_docName; }
    virtual void SetDocName(const char* name);
    virtual RECT GetDestRect() const { return m_dest; }
    virtual void SetDestRect(const RECT& r);
    virtual int GetMode() const { return m_mode; }
    virtual void ComputeDestRect(HDC dc);
    virtual BOOL MapBand(RECT* band, RECT* source) const;
    virtual BOOL FromDeviceBitmap(HBITMAP bitmap, HPALETTE palette);
    virtual BOOL FromDibSection(HBITMAP bitmap);

private:
    BITMAPINFO* m_info = nullptr;    // header, colour table and rows in one block
    BYTE* m_bits = nullptr;          // the rows inside that block
    char m_docName[MAX_PATH] = "";
    RECT m_dest = {0, 0, 0, 0};
    int m_mode = DEST_RECT;

    void Free();
    LONG Width() const { return m_info ? m_info->bmiHeader.biWidth : 0; }
    LONG Height() const { return m_info ? labs(m_info->bmiHeader.biHeight) : 0; }
};
