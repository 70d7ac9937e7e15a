// The production's failure lines in the user's language: a line that names a file or a slide is
// looked up by its pattern and shows the name as it was, whatever characters it holds.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/views/progress/FailureLine.h"

namespace {

const std::map<std::wstring, std::wstring> kGerman = {
    {L"Error media file: %s!", L"Fehlerhafte Mediendatei: %s!"},
    {L"Error Transition file: %s!", L"Fehlerhafter \u00dcbergang: %s!"},
    {L"Error Title file: Index 0", L"Fehlerhafter Titel: Index 0"},
    {L"it does not exist", L"die Datei ist nicht vorhanden"},
    {L"the video cannot be read: it is damaged or in a format the encoder does not know",
     L"das Video kann nicht gelesen werden: Es ist besch\u00e4digt oder in einem Format, das der Encoder nicht kennt"},
};

std::wstring InGerman(const std::wstring& words)
{
    const auto found = kGerman.find(words);
    return found == kGerman.end() ? words : found->second;
}

struct SLineCase {
    const char* name;
    const wchar_t* line;
    const wchar_t* shown;
};

class FailureLineTest : public testing::TestWithParam<SLineCase> {};

TEST_P(FailureLineTest, IsShownInGermanWithItsNameKept)
{
    EXPECT_EQ(GetParam().shown, TranslateFailureLine(GetParam().line, InGerman));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FailureLineTest,
    testing::Values(
        SLineCase{"MediaFile", L"Error media file: C:\\Fotos\\Strand.jpg! ",
                  L"Fehlerhafte Mediendatei: C:\\Fotos\\Strand.jpg!"},
        SLineCase{"NameWithFormatSigns", L"Error media file: C:\\100% %s & %d\\a!.jpg!",
                  L"Fehlerhafte Mediendatei: C:\\100% %s & %d\\a!.jpg!"},
        SLineCase{"SlideIndex", L"Error media file: Index 3! ", L"Fehlerhafte Mediendatei: Index 3!"},
        SLineCase{"Transition", L"Error Transition file: Index 2! ", L"Fehlerhafter \u00dcbergang: Index 2!"},
        SLineCase{"Title", L"Error Title file: Index 0 ", L"Fehlerhafter Titel: Index 0"},
        SLineCase{"PlainLine", L"it does not exist", L"die Datei ist nicht vorhanden"},
        SLineCase{"UnknownLine", L"Error Audio file: a.mp3!", L"Error Audio file: a.mp3!"},
        SLineCase{"HeadWithoutName", L"Error media file: !", L"Error media file: !"},
        // A reason under the names: the file's name stays, its reason is translated.
        SLineCase{
            "Reason",
            L"\u2022 Seilbahn kaputt.mp4: the video cannot be read: it is damaged or in a format the encoder does not "
            L"know",
            L"\u2022 Seilbahn kaputt.mp4: das Video kann nicht gelesen werden: Es ist besch\u00e4digt oder in einem "
            L"Format, das der Encoder nicht kennt"},
        SLineCase{"ReasonOfNoKnownWords", L"\u2022 a.mp3: it plays for almost no time (5 ms)",
                  L"\u2022 a.mp3: it plays for almost no time (5 ms)"}),
    [](const testing::TestParamInfo<SLineCase>& info) { return info.param.name; });

// A translation that lost its place holder would drop the name: the line stays as it came.
TEST(FailureLine, ATranslationWithoutItsPlaceHolderKeepsTheLine)
{
    const auto broken = [](const std::wstring&) { return std::wstring(L"Fehlerhafte Mediendatei!"); };
    EXPECT_EQ(L"Error media file: C:\\a.jpg!", TranslateFailureLine(L"Error media file: C:\\a.jpg!", broken));
}

} // namespace
