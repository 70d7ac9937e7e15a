// The settings and language module object.
#include "modules/Setkeeper/SetkeeperModule.h"

#include <objbase.h>
#include <shlobj.h>

#include "common/Path.h"
#include "interfaces/ProductInfo.h"

namespace {

// A product text, or the fallback when the module or the key is missing.
std::wstring ProductText(IProductInfo* product, const wchar_t* key, const std::wstring& fallback)
{
    if (!product)
        return fallback;
    wchar_t* text = nullptr;
    if (FAILED(product->GetInfoString(key, &text, 0)) || !text)
        return fallback;
    std::wstring value = text;
    CoTaskMemFree(text);
    return value;
}

} // namespace

SSetkeeperPlaces SSetkeeperPlaces::ForProduct()
{
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData)))
        appData[0] = L'\0';
    const std::wstring libraryFolder = LibraryFolderOf(reinterpret_cast<const void*>(&SSetkeeperPlaces::ForProduct));
    // Without a user folder the settings live beside the program rather than nowhere.
    const std::wstring userFolder = appData[0] ? nsWin::JoinPath(appData, L"Vostrel") : libraryFolder + L"config";
    return {nsWin::JoinPath(userFolder, L"Settings.ini"), libraryFolder + L"Language\\", libraryFolder};
}

CSetkeeperModule::CSetkeeperModule(const SSetkeeperPlaces& places, IUserActions& actions, IDebugOutput& debug)
    : m_store(places.settingsFile, debug), m_language(places.languageFolder, m_store, debug),
      m_settings(m_store, m_language, actions, places.programFolder)
{
}

HRESULT CSetkeeperModule::Init()
{
    void* answer = nullptr;
    IProductInfo* product = nullptr;
    if (SUCCEEDED(QueryBusInterface(ID_BuildmarkModule, IID_IProductInfo, &answer)))
        product = static_cast<IProductInfo*>(answer);
    const SProductTexts defaults;
    m_settings.SetProductTexts({ProductText(product, L"ProductName", defaults.name),
                                ProductText(product, L"HelpFile", defaults.helpFile),
                                ProductText(product, L"UpdateUrl", defaults.updateAddress)});
    return S_OK;
}

HRESULT CSetkeeperModule::QueryFeature(REFIID iid, void** object)
{
    if (IsEqualGUID(iid, IID_IAppSettings))
        return AnswerInterface<IAppSettings>(&m_settings, object);
    if (IsEqualGUID(iid, IID_ILanguageManager))
        return AnswerInterface<ILanguageManager>(&m_language, object);
    return E_NOINTERFACE;
}
