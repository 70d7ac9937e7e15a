// The class factory of a module object.
#include "modulekit/ClassFactory.h"

// Maps class identifiers to maker functions by searching a list in insertion order, so for an
// identifier added twice the first maker is used.
void CMorviClassFactory::Add(const GUID& classId, Creator create)
{
    m_classes.emplace_back(classId, std::move(create));
}

HRESULT CMorviClassFactory::CreateObject(GUID classId, IMorviAppModule** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (const auto& [id, create] : m_classes) {
        if (!IsEqualGUID(id, classId))
            continue;
        try {
            *object = create ? create() : nullptr;
        } catch (...) {
            *object = nullptr; // nothing may cross the library boundary
        }
        return *object ? S_OK : E_OUTOFMEMORY;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// On entry count holds the room in ids, on return the number written: with three classes and room
// for two, two are copied and the result is S_FALSE.
HRESULT CMorviClassFactory::GetClassIds(GUID* ids, int* count)
{
    if (!ids || !count || *count < 0)
        return E_POINTER;
    const size_t room = static_cast<size_t>(*count);
    size_t written = 0;
    for (; written < m_classes.size() && written < room; ++written)
        ids[written] = m_classes[written].first;
    *count = static_cast<int>(written);
    return written == m_classes.size() ? S_OK : S_FALSE;
}
