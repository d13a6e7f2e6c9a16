// The web browser control embedded in a program window (window flag
// 0x100): a small OLE container around Shell.Explorer that fills the
// window's client area. Its notifications reach the window through the
// event sink (browser_sink.h).
#pragma once
#include <windows.h>
#include <ole2.h>
#include <exdisp.h>
#include "ui/com_object.h"

class CKeltraWnd;
class BrowserSink;

// The container side of the control: client site, in-place site and a
// minimal in-place frame in one COM object. The window holds one
// reference; the control holds others while it lives.
class CBrowserHost : public ComObject<IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame> {
public:
    // The control in place in w's client area, connected to its events;
    // null when it cannot be made (the window then has no browser).
    static CBrowserHost* Create(CKeltraWnd* w);
    // Takes the control down and drops the window's reference; the window
    // gets no further events. Safe while an event of the control runs:
    // the control is then released when that event has returned.
    void Destroy();
    // Places the control at 0,0 with the given size and shows it.
    void Resize(int cx, int cy);
    // The control's automation interface (held by the host), or null once
    // destroyed.
    IWebBrowser2* Browser() const { return m_browser; }
    // Offers a keyboard message to the control (tab, arrows, accelerators
    // inside the page); true when it used it.
    bool TranslateKey(MSG* m);

    // Brackets around an event of the control (the sink), so that the
    // window closing in its handler does not free the control under it.
    void EnterEvent();
    void LeaveEvent();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    // IOleClientSite
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** out) override;
    STDMETHODIMP GetContainer(IOleContainer** out) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL show) override;
    STDMETHODIMP RequestNewObjectLayout() override;
    // IOleWindow (shared by the in-place site and frame)
    STDMETHODIMP GetWindow(HWND* out) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE extent) override;
    STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT pos) override;
    // IOleInPlaceUIWindow
    STDMETHODIMP GetBorder(LPRECT out) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR name) override;
    // IOleInPlaceFrame
    STDMETHODIMP InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    STDMETHODIMP SetMenu(HMENU shared, HOLEMENU ole, HWND active) override;
    STDMETHODIMP RemoveMenus(HMENU shared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR text) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;
    STDMETHODIMP TranslateAccelerator(LPMSG m, WORD id) override;

private:
    explicit CBrowserHost(HWND parent) : ComObject(1), m_hParent(parent) {}
    ~CBrowserHost() override = default;
    bool Embed(CKeltraWnd* w);
    void Teardown();

    HWND m_hParent;
    IOleObject* m_ole = nullptr;
    IWebBrowser2* m_browser = nullptr;
    IOleInPlaceActiveObject* m_active = nullptr;
    BrowserSink* m_sink = nullptr;
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
    int m_nEvents = 0;             // events of the control under way
    bool m_bClosing = false;       // Destroy came during an event
    bool m_bSizing = false;        // Resize under way (the control may ask again)
};
