// The event sink of the embedded browser: the control's notifications
// (its event dispatch interface) become the window's browser state and
// the program's browser events.
#pragma once
#include <windows.h>
#include <ole2.h>
#include "ui/com_object.h"

class CKeltraWnd;
class CBrowserHost;

class BrowserSink : public ComObject<IDispatch> {
public:
    BrowserSink(CKeltraWnd* w, CBrowserHost* host) : ComObject(1), m_owner(w), m_host(host) {}
    // No more notifications reach the window (it is going).
    void Disconnect() { m_owner = nullptr; m_host = nullptr; }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP GetTypeInfoCount(UINT* out) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* info, UINT* argError) override;

private:
    ~BrowserSink() override = default;
    void BeforeNavigate(DISPPARAMS* p);
    void NavigateComplete(DISPPARAMS* p);
    void DocumentComplete(DISPPARAMS* p);

    CKeltraWnd* m_owner;
    CBrowserHost* m_host;
};
