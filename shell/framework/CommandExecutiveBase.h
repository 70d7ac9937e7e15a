// The command executive that the user-interface module derives from: ICommandExecutive over the
// command table, with the handlers of the table run on the module itself.
#pragma once

#include <type_traits>

#include "shell/framework/CommandState.h"

// T derives from this class and from CCommandHandlers, whose operations the table's rows name.
template <class T>
class CAppModuleCmdExecBaseT : public ICommandExecutive {
public:
    explicit CAppModuleCmdExecBaseT(CCommandTable& table = ProcessCommandTable()) : m_state(table) {}
    CAppModuleCmdExecBaseT(const CAppModuleCmdExecBaseT&) = delete;
    CAppModuleCmdExecBaseT& operator=(const CAppModuleCmdExecBaseT&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (!IsEqualGUID(iid, IID_ICommandExecutive))
            return E_INVALIDARG;
        *object = static_cast<ICommandExecutive*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 0; }
    ULONG Release() override { return 0; }

    int IsEnabled(const wchar_t* name) override { return m_state.IsEnabled(name); }
    INT_PTR GetValue(const wchar_t* name, int kind) override { return m_state.GetValue(name, kind); }

    // The enabled state is not consulted: a disabled command still runs.
    HRESULT Execute(const wchar_t* name, int kind, SCommandParam* param) override
    {
        static_assert(std::is_base_of_v<CCommandHandlers, T>, "the module must derive from CCommandHandlers");
        const CommandHandler handler = m_state.FindHandler(name);
        if (!handler)
            return E_NOTIMPL;
        CCommandHandlers* handlers = static_cast<T*>(this);
        try {
            return (handlers->*handler)(name, kind, param);
        } catch (...) {
            return E_UNEXPECTED; // callers are window procedures and other modules
        }
    }

    HRESULT Reserved(const wchar_t*, int, void*) override { return E_NOTIMPL; }
    std::wstring& GetText(std::wstring& out, const wchar_t* name) override { return m_state.GetText(out, name); }
    void SetEnabled(const wchar_t* name, int enabled, BOOL notify) override
    {
        m_state.SetEnabled(name, enabled, notify);
    }
    BOOL SetValue(const wchar_t* name, int value, BOOL notify) override
    {
        return m_state.SetValue(name, value, notify);
    }
    BOOL SetText(const wchar_t* name, const wchar_t* text, BOOL notify) override
    {
        return m_state.SetText(name, text, notify);
    }
    int FindIndex(const wchar_t* name) override { return m_state.FindIndex(name); }

    BOOL IsInChangedList(const wchar_t* name) const { return m_state.IsInChangedList(name); }
    const std::wstring& ChangedNames() const { return m_state.ChangedNames(); }

protected:
    CCommandTable& CommandTable() { return m_state.Table(); }

private:
    CCommandState m_state;
};
