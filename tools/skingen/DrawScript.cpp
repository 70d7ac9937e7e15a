// Reading the drawing script: colours, button styles and the pictures with their steps.
#include "tools/skingen/DrawScript.h"

#include <cwchar>
#include <fstream>
#include <iterator>
#include <sstream>

namespace skingen {

namespace {

int Number(const std::wstring& word)
{
    return static_cast<int>(wcstol(word.c_str(), nullptr, 10));
}

bool HexColour(const std::wstring& word, Gdiplus::Color& colour)
{
    if (word.size() != 7 && word.size() != 9)
        return false;
    const unsigned long value = wcstoul(word.c_str() + 1, nullptr, 16);
    if (word.size() == 7)
        colour = Gdiplus::Color(255, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    else
        colour = Gdiplus::Color((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

std::vector<std::wstring> SplitScriptLine(const std::wstring& line)
{
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false;
    bool inWord = false;
    for (wchar_t c : line) {
        if (quoted) {
            if (c == L'"')
                quoted = false;
            else
                word += c;
            continue;
        }
        if (c == L'#' && !inWord && words.empty())
            break;
        if (c == L'"') {
            quoted = inWord = true;
            continue;
        }
        if (c == L' ' || c == L'\t' || c == L'\r') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord)
        words.push_back(word);
    return words;
}

bool CDrawScript::Load(const std::wstring& path, std::wstring& error)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) {
        error = L"cannot read " + path;
        return false;
    }
    const std::wstring text = Widen(std::string(std::istreambuf_iterator<char>(file), {}));
    std::wistringstream lines(text);
    std::wstring line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<std::wstring> words = SplitScriptLine(line);
        if (!words.empty() && !ReadLine(words, number, error)) {
            error = path + L":" + std::to_wstring(number) + L": " + error;
            return false;
        }
    }
    if (m_open) {
        error = path + L": picture " + m_open->file + L" has no end";
        return false;
    }
    return true;
}

bool CDrawScript::ReadLine(const std::vector<std::wstring>& words, int line, std::wstring& error)
{
    const std::wstring& verb = words[0];
    if (m_open) {
        if (verb == L"end") {
            m_open = nullptr;
            return true;
        }
        m_open->steps.push_back(SStep{words, line});
        return true;
    }
    if (verb == L"colour") {
        if (words.size() < 5) {
            error = L"colour NAME R G B [A]";
            return false;
        }
        const int alpha = words.size() > 5 ? Number(words[5]) : 255;
        m_colours[words[1]] = Gdiplus::Color(alpha, Number(words[2]), Number(words[3]), Number(words[4]));
        return true;
    }
    if (verb == L"style") {
        if (words.size() != 15) {
            error = L"style NAME RADIUS and three colours for each of four states";
            return false;
        }
        SStyle style;
        style.radius = static_cast<float>(Number(words[2]));
        for (int state = 0; state < 4; ++state)
            for (int part = 0; part < 3; ++part) {
                const std::wstring& word = words[3 + state * 3 + part];
                if (part < 2 && word == L"none")
                    continue;
                if (!Colour(word, style.colours[state][part])) {
                    error = L"unknown colour " + word;
                    return false;
                }
                if (part < 2)
                    style.drawn[state][part] = true;
            }
        m_styles[words[1]] = style;
        return true;
    }
    SPictureScript picture;
    picture.line = line;
    if (verb == L"picture" || verb == L"dialog" || verb == L"bands") {
        if (words.size() < 4) {
            error = verb + L" FILE W H";
            return false;
        }
        picture.kind = verb == L"picture"  ? EPictureKind::Single
                       : verb == L"dialog" ? EPictureKind::Dialog
                                           : EPictureKind::Bands;
        picture.file = words[1];
        picture.width = Number(words[2]);
        picture.height = Number(words[3]);
        picture.alpha = words.size() > 4 && words[4] == L"alpha";
    } else if (verb == L"icon") {
        if (words.size() < 2) {
            error = L"icon FILE";
            return false;
        }
        picture.kind = EPictureKind::Icon;
        picture.file = words[1];
        picture.width = picture.height = 32;
        picture.alpha = true;
    } else {
        error = L"unknown word " + verb;
        return false;
    }
    if (picture.width <= 0 || picture.height <= 0) {
        error = L"a picture needs a size";
        return false;
    }
    m_pictures.push_back(std::move(picture));
    m_open = &m_pictures.back();
    return true;
}

bool CDrawScript::Colour(const std::wstring& word, Gdiplus::Color& colour) const
{
    if (!word.empty() && word[0] == L'#')
        return HexColour(word, colour);
    const auto found = m_colours.find(word);
    if (found == m_colours.end())
        return false;
    colour = found->second;
    return true;
}

const SStyle* CDrawScript::Style(const std::wstring& name) const
{
    const auto found = m_styles.find(name);
    return found == m_styles.end() ? nullptr : &found->second;
}

} // namespace skingen
