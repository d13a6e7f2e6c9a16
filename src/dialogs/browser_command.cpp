// Slot 208: commands for the browser embedded in a window (window flag
// 0x100). Navigation only starts here: pages load while the program waits
// for events, and their progress arrives as browser events.
#include "dialogs/control_args.h"
#include "dialogs/bind.h"
#include "ui/browser_host.h"
#include <string>

enum {
    BROWSE_NAVIGATE, BROWSE_HOME, BROWSE_BACK, BROWSE_FORWARD, BROWSE_REFRESH, BROWSE_STOP, BROWSE_LOCATION,
    BROWSE_CAN_BACK, BROWSE_CAN_FORWARD, BROWSE_CANCEL, BROWSE_POST_DATA, BROWSE_HEADERS, BROWSE_URL,
    BROWSE_PRINT, BROWSE_HTML,
};

// Navigates with no flags, target frame, post data or headers.
static void Navigate(IWebBrowser2* b, const std::string& url) {
    int n = MultiByteToWideChar(CP_ACP, 0, url.data(), (int)url.size(), nullptr, 0);
    BSTR text = SysAllocStringLen(nullptr, (UINT)(n > 0 ? n : 0));
    if (!text) return;
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, url.data(), (int)url.size(), text, n);
    VARIANT none;
    VariantInit(&none);
    b->Navigate(text, &none, &none, &none, &none);
    SysFreeString(text);
}

static std::string LocationOf(IWebBrowser2* b) {
    BSTR url = nullptr;
    std::string s;
    if (SUCCEEDED(b->get_LocationURL(&url)) && url) {
        int n = WideCharToMultiByte(CP_ACP, 0, url, (int)SysStringLen(url), nullptr, 0, nullptr, nullptr);
        if (n > 0) {
            s.resize((size_t)n);
            WideCharToMultiByte(CP_ACP, 0, url, (int)SysStringLen(url), &s[0], n, nullptr, nullptr);
        }
    }
    SysFreeString(url);
    return s;
}

StatementRecord* Keltra::CmdBrowserCommand(StatementRecord* rec) {
    if (rec->argCount == 0) return rec;
    CKeltraWnd* w = WindowArg(*this, rec, 0);
    if (!w) return nullptr;
    IWebBrowser2* b = w->m_pBrowser ? w->m_pBrowser->Browser() : nullptr;
    if (!b) return Fail(ERR_NO_BROWSER);
    int32_t command;
    if (!NumberArgs(*this, rec, 1, 1, &command)) return nullptr;
    // A handler run by a navigation may close the window: the control
    // stays until the command has returned.
    b->AddRef();
    std::string text;
    bool ok = true;
    switch (command) {
    case BROWSE_NAVIGATE:
        if ((ok = TextArg(*this, rec, 2, &text))) Navigate(b, text);
        break;
    case BROWSE_HOME: b->GoHome(); break;
    case BROWSE_BACK: if (w->m_bCanGoBack) b->GoBack(); break;
    case BROWSE_FORWARD: if (w->m_bCanGoForward) b->GoForward(); break;
    case BROWSE_REFRESH: b->Refresh(); break;
    case BROWSE_STOP: b->Stop(); break;
    case BROWSE_LOCATION: SetResultText(rec, LocationOf(b).c_str()); break;
    case BROWSE_CAN_BACK: SetResultInt(rec, w->m_bCanGoBack); break;
    case BROWSE_CAN_FORWARD: SetResultInt(rec, w->m_bCanGoForward); break;
    case BROWSE_CANCEL: w->m_bAllowNavigate = 0; break;
    case BROWSE_POST_DATA: SetResultText(rec, w->m_strPostData.c_str()); break;
    case BROWSE_HEADERS: SetResultText(rec, w->m_strHeaders.c_str()); break;
    case BROWSE_URL: SetResultText(rec, w->m_strURL.c_str()); break;
    case BROWSE_PRINT: b->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr); break;
    case BROWSE_HTML:
        // The text goes in when the blank page has loaded (browser_sink.cpp).
        if ((ok = TextArg(*this, rec, 2, &text))) {
            w->m_strHtml = text;
            w->m_bHtmlPending = 1;
            Navigate(b, "about:blank");
        }
        break;
    default: ok = false; error = ERR_RANGE; break;
    }
    b->Release();
    return ok && !error ? rec : nullptr;
}

void BindBrowserCommand(Keltra& k) { k.handlers[CODE_BROWSERCOMMAND] = &Keltra::CmdBrowserCommand; }
