// Base of a module's view factory. DestroyView hands a view to the module that owns its name.
#pragma once

#include "interfaces/ModuleView.h"

// T supplies HRESULT FindViewOwner(const wchar_t* name, IMorviAppModuleUICtrl** owner): S_OK with
// a null owner for its own views, a failure for names nobody owns.
template <class T>
class CAppModuleUICtrlBaseT : public IMorviAppModuleUICtrl {
public:
    static constexpr int kViewNameSize = 128;

    HRESULT QueryInterface(REFIID, void** object) override { return object ? E_NOINTERFACE : E_POINTER; }
    ULONG AddRef() override { return 0; }
    ULONG Release() override { return 0; } // a sub-object: its module is released by the bus

    HRESULT DestroyView(IMorviAppModuleView* view) override
    {
        if (!view)
            return E_POINTER;
        wchar_t name[kViewNameSize] = {};
        HRESULT hr = view->GetName(name, kViewNameSize);
        if (FAILED(hr))
            return hr;
        IMorviAppModuleUICtrl* owner = nullptr;
        hr = static_cast<T*>(this)->FindViewOwner(name, &owner);
        if (FAILED(hr))
            return hr;
        // An owner that names this factory again would route the view back here forever.
        if (owner && owner != static_cast<IMorviAppModuleUICtrl*>(this))
            return owner->DestroyView(view);
        return view->Destroy();
    }

    HRESULT Reserved(INT_PTR, INT_PTR) override { return S_OK; }
    HRESULT AddListener(IMorviAppModuleView*) override { return E_NOTIMPL; }
    HRESULT RemoveListener(IMorviAppModuleView*) override { return E_NOTIMPL; }
};
