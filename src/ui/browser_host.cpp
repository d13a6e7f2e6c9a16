// The container of the embedded browser: makes Shell.Explorer in place
// in the window, keeps it the size of the client area and takes it down.
#include "ui/browser_host.h"
#include "ui/browser_sink.h"
#include "ui/keltra_wnd.h"
#include <new>

// Shell.Explorer, the web browser control.
static const CLSID kBrowserClass = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

CBrowserHost* CBrowserHost::Create(CKeltraWnd* w) {
    if (!w || !w->Alive()) return nullptr;
    CBrowserHost* h = new (std::nothrow) CBrowserHost(w->m_hWnd);
    if (!h) return nullptr;
    if (!h->Embed(w)) {
        h->Destroy();
        return nullptr;
    }
    return h;
}

// A control whose notifications cannot be had is not kept: the window's
// browser state and HTML loading depend on them.
bool CBrowserHost::Embed(CKeltraWnd* w) {
    if (FAILED(CoCreateInstance(kBrowserClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&m_ole))))
        return false;
    if (FAILED(m_ole->SetClientSite(static_cast<IOleClientSite*>(this)))) return false;
    if (FAILED(m_ole->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser)))) return false;
    m_sink = new (std::nothrow) BrowserSink(w, this);
    if (!m_sink) return false;
    IConnectionPointContainer* points = nullptr;
    if (FAILED(m_ole->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) return false;
    HRESULT found = points->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_point);
    points->Release();
    if (FAILED(found)) {
        m_point = nullptr;
        return false;
    }
    if (FAILED(m_point->Advise(m_sink, &m_cookie))) {
        m_point->Release();
        m_point = nullptr;
        return false;
    }
    // No dialog of the control (script errors, certificates) may stop
    // the program waiting for an answer nobody gives.
    m_browser->put_Silent(VARIANT_TRUE);
    RECT r;
    GetClientRect(m_hParent, &r);
    if (FAILED(m_ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, m_hParent, &r)))
        return false;
    Resize(r.right - r.left, r.bottom - r.top);
    return true;
}

void CBrowserHost::Destroy() {
    if (m_sink) m_sink->Disconnect();   // the window is going: no more events
    if (m_nEvents > 0) {
        m_bClosing = true;
        return;
    }
    Teardown();
    Release();
}

void CBrowserHost::Teardown() {
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point->Release();
        m_point = nullptr;
    }
    if (m_sink) {
        m_sink->Release();
        m_sink = nullptr;
    }
    if (m_active) {
        m_active->Release();
        m_active = nullptr;
    }
    if (m_browser) {
        m_browser->Release();
        m_browser = nullptr;
    }
    if (m_ole) {
        m_ole->Close(OLECLOSE_NOSAVE);
        m_ole->SetClientSite(nullptr);
        m_ole->Release();
        m_ole = nullptr;
    }
}

void CBrowserHost::EnterEvent() {
    AddRef();
    m_nEvents++;
}

void CBrowserHost::LeaveEvent() {
    if (--m_nEvents == 0 && m_bClosing) {
        m_bClosing = false;
        Teardown();
        Release();
    }
    Release();
}

// Drawing is held while the control moves, then the window and the
// control are drawn once. A hidden window is left hidden: turning drawing
// back on would show it. The messages sent here reach the handler, which
// may close the window: the host stays until the end.
void CBrowserHost::Resize(int cx, int cy) {
    if (!m_ole || !IsWindow(m_hParent) || m_bSizing) return;
    AddRef();
    m_bSizing = true;
    bool visible = IsWindowVisible(m_hParent) != 0;
    if (visible) SendMessageA(m_hParent, WM_SETREDRAW, FALSE, 0);
    IOleInPlaceObject* place = nullptr;
    if (m_ole && SUCCEEDED(m_ole->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&place)))) {
        RECT r = {0, 0, cx, cy};
        place->SetObjectRects(&r, &r);
        HWND h = nullptr;
        if (SUCCEEDED(place->GetWindow(&h)) && h) ShowWindow(h, SW_SHOWNA);
        place->Release();
    }
    if (visible && IsWindow(m_hParent)) {
        SendMessageA(m_hParent, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(m_hParent, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    m_bSizing = false;
    Release();
}

bool CBrowserHost::TranslateKey(MSG* m) {
    if (!m_active || m->message < WM_KEYFIRST || m->message > WM_KEYLAST) return false;
    return m_active->TranslateAccelerator(m) == S_OK;
}

// ---- IUnknown ---------------------------------------------------------------

STDMETHODIMP CBrowserHost::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) *out = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) *out = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame) *out = static_cast<IOleInPlaceFrame*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// ---- IOleClientSite: nothing is saved, there is no container document ---

STDMETHODIMP CBrowserHost::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP CBrowserHost::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP CBrowserHost::GetContainer(IOleContainer** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}
STDMETHODIMP CBrowserHost::ShowObject() { return S_OK; }
STDMETHODIMP CBrowserHost::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP CBrowserHost::RequestNewObjectLayout() { return E_NOTIMPL; }

// ---- IOleWindow and IOleInPlaceSite: the program window is the site ----

STDMETHODIMP CBrowserHost::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = m_hParent;
    return S_OK;
}
STDMETHODIMP CBrowserHost::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CBrowserHost::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP CBrowserHost::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP CBrowserHost::OnUIActivate() { return S_OK; }

STDMETHODIMP CBrowserHost::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                            LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame) {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
    }
    if (doc) *doc = nullptr;
    RECT r = {0, 0, 0, 0};
    GetClientRect(m_hParent, &r);
    if (pos) *pos = r;
    if (clip) *clip = r;
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = m_hParent;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP CBrowserHost::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP CBrowserHost::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP CBrowserHost::OnInPlaceDeactivate() { return S_OK; }
STDMETHODIMP CBrowserHost::DiscardUndoState() { return E_NOTIMPL; }
STDMETHODIMP CBrowserHost::DeactivateAndUndo() { return E_NOTIMPL; }

// The control asks for another place: it keeps filling the client area.
STDMETHODIMP CBrowserHost::OnPosRectChange(LPCRECT) {
    RECT r;
    if (GetClientRect(m_hParent, &r)) Resize(r.right, r.bottom);
    return S_OK;
}

// ---- IOleInPlaceUIWindow and IOleInPlaceFrame: no tool space, no menus --

STDMETHODIMP CBrowserHost::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP CBrowserHost::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP CBrowserHost::SetBorderSpace(LPCBORDERWIDTHS) { return OLE_E_INVALIDRECT; }

// The active object gets the keyboard messages of the window (TranslateKey).
STDMETHODIMP CBrowserHost::SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) {
    if (active) active->AddRef();
    if (m_active) m_active->Release();
    m_active = active;
    return S_OK;
}

STDMETHODIMP CBrowserHost::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP CBrowserHost::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP CBrowserHost::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP CBrowserHost::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP CBrowserHost::EnableModeless(BOOL) { return S_OK; }
STDMETHODIMP CBrowserHost::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }
