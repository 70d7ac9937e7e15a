// The class factory a module object hands the loader: a list of class identifiers and their makers.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "interfaces/MorviModule.h"

class CMorviClassFactory final : public IMorviClassFactory {
public:
    using Creator = std::function<IMorviAppModule*()>;

    CMorviClassFactory() = default;
    CMorviClassFactory(const CMorviClassFactory&) = delete;
    CMorviClassFactory& operator=(const CMorviClassFactory&) = delete;

    // Classes are listed in the order they were added.
    void Add(const GUID& classId, Creator create);
    size_t Count() const { return m_classes.size(); }

    // E_OUTOFMEMORY when the maker gives nothing or throws, CLASS_E_CLASSNOTAVAILABLE for an unknown id.
    HRESULT CreateObject(GUID classId, IMorviAppModule** object) override;
    HRESULT Reserved() override { return E_NOTIMPL; }
    HRESULT GetClassIds(GUID* ids, int* count) override;

private:
    std::vector<std::pair<GUID, Creator>> m_classes;
};
