// In-memory dialog templates.
#include "classlib/DialogTemplate.h"

CDialogTemplate::CDialogTemplate(const std::wstring& caption, DWORD style, short x, short y, short cx, short cy,
                                 const std::wstring& font, WORD pointSize)
{
    AddDword(style | DS_SETFONT);
    AddDword(0);          // extended style
    m_words.push_back(0); // item count, counted up by AddControl
    m_words.push_back(static_cast<WORD>(x));
    m_words.push_back(static_cast<WORD>(y));
    m_words.push_back(static_cast<WORD>(cx));
    m_words.push_back(static_cast<WORD>(cy));
    m_words.push_back(0); // no menu
    m_words.push_back(0); // the standard dialog class
    AddString(caption);
    m_words.push_back(pointSize);
    AddString(font);
}

void CDialogTemplate::AddControl(const std::wstring& className, const std::wstring& text, DWORD style, short x, short y,
                                 short cx, short cy, WORD id, DWORD exStyle)
{
    AlignToDword();
    AddDword(style);
    AddDword(exStyle);
    m_words.push_back(static_cast<WORD>(x));
    m_words.push_back(static_cast<WORD>(y));
    m_words.push_back(static_cast<WORD>(cx));
    m_words.push_back(static_cast<WORD>(cy));
    m_words.push_back(id);
    AddString(className);
    AddString(text);
    m_words.push_back(0); // no creation data
    ++m_words[4];         // cdit: after style (2 words) and extended style (2 words)
}

void CDialogTemplate::AddDword(DWORD value)
{
    m_words.push_back(LOWORD(value));
    m_words.push_back(HIWORD(value));
}

void CDialogTemplate::AddString(const std::wstring& text)
{
    m_words.insert(m_words.end(), text.begin(), text.end());
    m_words.push_back(0);
}

void CDialogTemplate::AlignToDword()
{
    if (m_words.size() % 2)
        m_words.push_back(0);
}
