// The browser's notifications: command states, navigation and the
// document that receives HTML text given by the program.
#include "ui/browser_sink.h"
#include "ui/browser_host.h"
#include "ui/keltra_wnd.h"
#include "ui/events.h"
#include <exdisp.h>
#include <exdispid.h>
#include <string>

// An argument as the control passes it: by value or through a reference.
static const VARIANT* Deref(const VARIANT* v) {
    while (v && V_VT(v) == (VT_BYREF | VT_VARIANT)) v = V_VARIANTREF(v);
    return v;
}

static std::string Narrow(const wchar_t* w, int n) {
    if (!w || n <= 0) return std::string();
    int size = WideCharToMultiByte(CP_ACP, 0, w, n, nullptr, 0, nullptr, nullptr);
    std::string s(size > 0 ? (size_t)size : 0, '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, w, n, &s[0], size, nullptr, nullptr);
    return s;
}

static std::string TextOf(const VARIANT* v) {
    v = Deref(v);
    if (!v) return std::string();
    BSTR b = V_VT(v) == VT_BSTR ? V_BSTR(v) : V_VT(v) == (VT_BYREF | VT_BSTR) ? *V_BSTRREF(v) : nullptr;
    return b ? Narrow(b, (int)SysStringLen(b)) : std::string();
}

static LONG NumberOf(const VARIANT* v) {
    v = Deref(v);
    VARIANT n;
    VariantInit(&n);
    if (!v || FAILED(VariantChangeType(&n, const_cast<VARIANT*>(v), 0, VT_I4))) return 0;
    return V_I4(&n);
}

// Post data comes as an array of bytes.
static std::string BytesOf(const VARIANT* v) {
    v = Deref(v);
    if (!v || (V_VT(v) & ~VT_BYREF) != (VT_ARRAY | VT_UI1)) return std::string();
    SAFEARRAY* a = (V_VT(v) & VT_BYREF) ? *V_ARRAYREF(v) : V_ARRAY(v);
    LONG lo = 0, hi = -1;
    if (!a || SafeArrayGetDim(a) != 1 || FAILED(SafeArrayGetLBound(a, 1, &lo)) ||
        FAILED(SafeArrayGetUBound(a, 1, &hi)) || hi < lo)
        return std::string();
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(a, &data))) return std::string();
    std::string s(static_cast<const char*>(data), (size_t)(hi - lo + 1));
    SafeArrayUnaccessData(a);
    return s;
}

// Loads HTML text into the browser's document through its stream
// initialisation: initialise new, then load the text as a stream.
static void LoadHtml(IWebBrowser2* browser, const std::string& html) {
    IDispatch* doc = nullptr;
    if (FAILED(browser->get_Document(&doc)) || !doc) return;
    IPersistStreamInit* init = nullptr;
    if (SUCCEEDED(doc->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&init)))) {
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, html.size());
        void* p = mem ? GlobalLock(mem) : nullptr;
        IStream* stream = nullptr;
        if (p) {
            memcpy(p, html.data(), html.size());
            GlobalUnlock(mem);
            if (SUCCEEDED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
                ULARGE_INTEGER size;
                size.QuadPart = html.size();
                stream->SetSize(size);   // the block may be larger than asked for
                init->InitNew();
                init->Load(stream);
                stream->Release();
                mem = nullptr;           // the stream freed it
            }
        }
        if (mem) GlobalFree(mem);
        init->Release();
    }
    doc->Release();
}

// Whether two interfaces belong to the same object.
static bool SameObject(IUnknown* a, IUnknown* b) {
    if (!a || !b) return false;
    IUnknown *ia = nullptr, *ib = nullptr;
    bool same = SUCCEEDED(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ia))) &&
                SUCCEEDED(b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ib))) && ia == ib;
    if (ia) ia->Release();
    if (ib) ib->Release();
    return same;
}

static void Dispatch(CKeltraWnd* w, UINT event) {
    if (w->m_pInterp) DispatchEvent(*w->m_pInterp, w, event, 0, 0, 0, 0);
}

// Arguments come last first: rgvarg[cArgs - 1] is the first one.
static const VARIANT* Arg(DISPPARAMS* p, UINT index) { return &p->rgvarg[p->cArgs - 1 - index]; }

// BeforeNavigate2(frame, URL, flags, target frame, post data, headers, cancel)
void BrowserSink::BeforeNavigate(DISPPARAMS* p) {
    if (p->cArgs < 7) return;
    CKeltraWnd* w = m_owner;
    w->m_bAllowNavigate = 1;
    w->m_strPostData = BytesOf(Arg(p, 4));
    w->m_strURL = TextOf(Arg(p, 1));
    w->m_strHeaders = TextOf(Arg(p, 5));
    Dispatch(w, EVENT_BEFORE_NAVIGATE);
    // The handler may have closed the window (the sink is then disconnected).
    if (!m_owner || m_owner->m_bAllowNavigate) return;
    VARIANT* cancel = const_cast<VARIANT*>(Arg(p, 6));
    if (V_VT(cancel) == (VT_BYREF | VT_BOOL)) *V_BOOLREF(cancel) = VARIANT_TRUE;
}

// NavigateComplete2(frame, URL)
void BrowserSink::NavigateComplete(DISPPARAMS* p) {
    if (p->cArgs < 2) return;
    m_owner->m_strURL = TextOf(Arg(p, 1));
    Dispatch(m_owner, EVENT_NAVIGATE_COMPLETE);
}

// DocumentComplete(frame, URL): the HTML text the program gave goes into
// the top-level document. The pending mark is cleared before loading, so
// that a completion the loading itself reports cannot load it again.
void BrowserSink::DocumentComplete(DISPPARAMS* p) {
    CKeltraWnd* w = m_owner;
    if (!w->m_bHtmlPending || p->cArgs < 2) return;
    w->m_bHtmlPending = 0;
    const VARIANT* frame = Deref(Arg(p, 0));
    IWebBrowser2* browser = m_host->Browser();
    if (!browser || !frame || V_VT(frame) != VT_DISPATCH) return;
    if (!SameObject(V_DISPATCH(frame), browser) || w->m_strHtml.empty()) return;
    std::string html = w->m_strHtml;
    LoadHtml(browser, html);
}

STDMETHODIMP BrowserSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    if (!m_owner || !m_host || !params || (params->cArgs && !params->rgvarg)) return S_OK;
    CBrowserHost* host = m_host;
    host->EnterEvent();
    AddRef();
    switch (id) {
    case DISPID_COMMANDSTATECHANGE:
        if (params->cArgs >= 2) {
            LONG command = NumberOf(Arg(params, 0));
            int enable = NumberOf(Arg(params, 1)) != 0;
            if (command == CSC_NAVIGATEFORWARD) m_owner->m_bCanGoForward = enable;
            else if (command == CSC_NAVIGATEBACK) m_owner->m_bCanGoBack = enable;
        }
        break;
    case DISPID_BEFORENAVIGATE2: BeforeNavigate(params); break;
    case DISPID_NAVIGATECOMPLETE2: NavigateComplete(params); break;
    case DISPID_DOCUMENTCOMPLETE: DocumentComplete(params); break;
    case DISPID_NEWWINDOW: break;   // ignored: pages open no windows of the program
    }
    Release();
    host->LeaveEvent();
    return S_OK;
}

// ---- the rest of IDispatch: events only, no type information -------------

STDMETHODIMP BrowserSink::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != DIID_DWebBrowserEvents2) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP BrowserSink::GetTypeInfoCount(UINT* out) {
    if (out) *out = 0;
    return S_OK;
}
STDMETHODIMP BrowserSink::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP BrowserSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
