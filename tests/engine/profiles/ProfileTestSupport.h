// What the profile tests share: fixture folders with a profile file and a group file, and
// readers that stand in for the file-management module.
#pragma once

#include <string>
#include <vector>

#include "engine/profiles/ConvertProfileStore.h"
#include "interfaces/FileReader.h"
#include "modules/Filedeck/FileCipher.h"
#include "tests/support/TestFiles.h"

namespace profiletest {

inline std::string EncodeText(const std::string& plain, const std::string& key = "k9pqte")
{
    const auto bytes = nsFiledeck::EncodeBytes(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), key);
    return std::string(bytes.begin(), bytes.end());
}

// One profile element with the given id and inner elements.
// Without codecs and a container of their own the attributes get some, so that the profile is kept.
inline std::string Format(const std::string& id, const std::string& inner, const std::string& attributes = "")
{
    const std::string codecs =
        attributes.find(" ovc=") == std::string::npos ? " ovc=\"xvid\" oac=\"mp3\" fmt=\".avi\"" : "";
    return "<format id=\"" + id + "\"" + attributes + codecs + ">" + inner + "</format>";
}

inline std::string ProfileFile(const std::string& formats)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>" + formats + "</profile>\r\n";
}

inline std::string GroupFile(const std::string& groups)
{
    return "<Groups>" + groups + "</Groups>";
}

// A store that records problem reports instead of showing them.
struct SStoreBench {
    explicit SStoreBench(const wchar_t* name) : folder(name)
    {
        store.SetFileReader(nullptr);
        store.SetProblemReport([this](const std::wstring& text) { problems.push_back(text); });
    }
    bool Write(const std::string& profiles, const std::string& groups)
    {
        return testsupport::WriteBytes(folder.File(L"Profile.xml"), profiles) &&
               testsupport::WriteBytes(folder.File(L"Group.xml"), groups);
    }
    bool Load() { return store.Load(folder.Path()); }

    testsupport::ScratchFolder folder;
    CConvertProfileStore store;
    std::vector<std::wstring> problems;
};

// Hands out given bytes as the decoded file, with no terminator after them, and counts releases.
class CFixedBufferReader final : public IFileReader {
public:
    explicit CFixedBufferReader(std::string bytes, bool answer = true)
        : m_buffer(*this, std::move(bytes)), m_answer(answer)
    {
    }

    IFileBuffer* LoadFile(const wchar_t* path, const wchar_t* key, int flags) override
    {
        ++loads;
        lastKey = key ? key : L"";
        return m_answer ? &m_buffer : nullptr;
    }

    int loads = 0;
    int releases = 0;
    std::wstring lastKey;

private:
    class CBuffer final : public IFileBuffer {
    public:
        CBuffer(CFixedBufferReader& owner, std::string bytes) : m_owner(owner)
        {
            // Bytes after the end that are not zero: a reader that runs past GetSize sees them.
            m_storage = bytes + "<garbage/>XXXX";
            m_size = static_cast<int>(bytes.size());
        }
        const void* GetData() override { return m_storage.data(); }
        int GetSize() override { return m_size; }
        void Release() override { ++m_owner.releases; }

    private:
        CFixedBufferReader& m_owner;
        std::string m_storage;
        int m_size = 0;
    };

    CBuffer m_buffer;
    bool m_answer;
};

} // namespace profiletest
