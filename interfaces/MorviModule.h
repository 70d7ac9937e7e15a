// The module contract: the bus, module objects, class factories and the identifiers every module
// is found by. The executable and every module library include this one header, so the order of
// the operations below is the binary contract between them.
#pragma once

#include <windows.h>

// Identifiers of the framework's interfaces.
inline constexpr GUID IID_IMorviClassFactory = {
    0x9C0E3A2A, 0xA480, 0x4319, {0x89, 0xA3, 0x82, 0x6F, 0x05, 0x5F, 0x5B, 0x28}};
inline constexpr GUID IID_IMorviSoftBus = {
    0xE437B596, 0x8124, 0x4358, {0xAF, 0x87, 0x70, 0xC4, 0xF9, 0xED, 0x39, 0x4B}};
inline constexpr GUID IID_IMorviEventSink = {
    0xC87ECDFD, 0xAEAC, 0x4A6C, {0x8E, 0xD1, 0x66, 0x8F, 0x51, 0x3F, 0xFD, 0x3F}};
// Declared with the skinned dialog base; the identifier belongs to the framework's table.
inline constexpr GUID IID_IUIOperation = {0xE38735FB, 0xC1F3, 0x4B66, {0xA2, 0x74, 0x00, 0x7A, 0x61, 0xD8, 0x69, 0x2A}};

// Module identifiers, in load order.
inline constexpr GUID ID_BuildmarkModule = {
    0x4DF72980, 0x79F4, 0x42DB, {0xB6, 0x5C, 0xC9, 0x5D, 0x07, 0xB7, 0x9F, 0xD9}};
inline constexpr GUID ID_SetkeeperModule = {
    0x70E5F067, 0x15F7, 0x49FA, {0x90, 0xA3, 0x01, 0x08, 0x1A, 0xAB, 0x11, 0x6B}};
inline constexpr GUID ID_FiledeckModule = {
    0x8FC97405, 0xE23F, 0x4FFD, {0x98, 0x00, 0x4C, 0xE0, 0x4A, 0x5C, 0xB6, 0x2F}};
inline constexpr GUID ID_ClipforgeModule = {
    0xD11C7A47, 0xBAE2, 0x4D21, {0x94, 0x4A, 0x1A, 0xBC, 0x98, 0xDD, 0x12, 0xE6}};
inline constexpr GUID ID_MediamorphModule = {
    0x9DB7D35F, 0xA812, 0x4B12, {0x8C, 0xE0, 0x43, 0x7E, 0xEC, 0x73, 0x48, 0x39}};
inline constexpr GUID ID_FramegrabModule = {
    0xC5812E94, 0xCF24, 0x430D, {0xAF, 0x31, 0x90, 0xF3, 0xA6, 0x9F, 0xEF, 0x9E}};
inline constexpr GUID ID_UIMainModule = {0x6EA5A959, 0xE4BD, 0x4D88, {0x9F, 0x72, 0x5D, 0x68, 0x43, 0xB0, 0x26, 0xAF}};

// Class objects that the feature libraries list and the user-interface module uses.
inline constexpr GUID ID_EditingObject = {0x9801CC8C, 0xA7CC, 0x4F4E, {0x8D, 0x07, 0x17, 0x2E, 0xB5, 0x87, 0xFE, 0x74}};
inline constexpr GUID ID_MediaLibraryObject = {
    0x461EF8B2, 0x7F1E, 0x42BE, {0x96, 0xF3, 0xA4, 0x6F, 0x75, 0x19, 0x78, 0xCD}};

struct IMorviAppModule;

// The ordered table of registered objects. No operation keeps a reference count.
struct IMorviSoftBus {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0; // E_NOTIMPL
    virtual ULONG AddRef() = 0;                                    // 1
    virtual ULONG Release() = 0;                                   // destroys the bus
    virtual HRESULT InitAll() = 0;
    virtual HRESULT UninitAll() = 0;
    // The bus owns the object from here on; module is the library to free after it (or null).
    virtual HRESULT Register(const GUID& id, IMorviAppModule* object, HMODULE module) = 0;
    // The first object registered under id, without a reference; E_NOINTERFACE when none.
    virtual HRESULT Query(const GUID& id, void** object) = 0;

protected:
    virtual ~IMorviSoftBus() = default;
};

// A module object or a class object.
struct IMorviAppModule {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;  // 0
    virtual ULONG Release() = 0; // destroys the object
    virtual HRESULT SetBus(IMorviSoftBus* bus) = 0;
    virtual HRESULT SetId(const GUID& id) = 0;
    virtual HRESULT Init() = 0;
    virtual HRESULT Uninit() = 0;
    virtual HRESULT Reserved(INT_PTR argument) = 0; // returns 0; nothing calls it

protected:
    virtual ~IMorviAppModule() = default;
};

// Asked of every module object under IID_IMorviClassFactory; never released by the loader.
struct IMorviClassFactory {
    static constexpr int kMaxClassIds = 32;

    virtual HRESULT CreateObject(GUID classId, IMorviAppModule** object) = 0;
    virtual HRESULT Reserved() = 0; // not used
    // ids has room for *count entries (32 from the loader); *count becomes the number written.
    virtual HRESULT GetClassIds(GUID* ids, int* count) = 0;

protected:
    ~IMorviClassFactory() = default;
};

struct IMorviEventSink {
    virtual int OnEvent(INT_PTR a, INT_PTR b, INT_PTR c, INT_PTR d) = 0;

protected:
    ~IMorviEventSink() = default;
};

// Every module library exports this by ordinal 1 (a .def file: "CreateAppModule @1").
extern "C" typedef IMorviAppModule* (*CreateAppModuleFunction)();
