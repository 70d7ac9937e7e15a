// A text held by one pointer to a shared, reference-counted block. Copies share the block;
// changing a copy gives it a block of its own, so copies never affect each other.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

class CRefText {
public:
    CRefText() = default;
    CRefText(std::wstring_view text) { Assign(text); }
    CRefText(const CRefText& other) : m_block(other.m_block) { AddRef(); }
    CRefText& operator=(const CRefText& other)
    {
        if (m_block != other.m_block) {
            other.AddRef();
            Release();
            m_block = other.m_block;
        }
        return *this;
    }
    CRefText& operator=(std::wstring_view text)
    {
        Assign(text);
        return *this;
    }
    ~CRefText() { Release(); }

    std::wstring Str() const { return m_block ? m_block->text : std::wstring(); }
    const wchar_t* CStr() const { return m_block ? m_block->text.c_str() : L""; }
    bool IsEmpty() const { return !m_block || m_block->text.empty(); }
    bool SharesWith(const CRefText& other) const { return m_block && m_block == other.m_block; }

private:
    struct Block {
        std::atomic<long> references{1};
        std::wstring text;
    };

    void Assign(std::wstring_view text)
    {
        Release();
        if (!text.empty()) {
            m_block = new Block;
            m_block->text.assign(text);
        }
    }
    void AddRef() const
    {
        if (m_block)
            ++m_block->references;
    }
    void Release()
    {
        if (m_block && --m_block->references == 0)
            delete m_block;
        m_block = nullptr;
    }

    Block* m_block = nullptr;
};
