// The player's side of the slave-mode conversation: its command line and what its answer lines
// say. No windows and no threads here, so every rule is tested on its own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace nsPreview {

// Where the player program sits, relative to the program's folder.
inline constexpr wchar_t kPlayerProgram[] = L"player\\slaveplay.exe";

// "<program> -slave -identify -quiet -wid N -colorkey 0 -osdlevel 0 -keepaspect -framedrop -vo gl "
// followed by the media path in double quotes.
std::wstring PlayerCommandLine(const std::wstring& program, HWND videoWindow, const std::wstring& mediaPath);

// The window after "-wid " (any case), or null when there is none or it names no window.
HWND FindVideoWindowArgument(const std::wstring& commandLine);

bool StartsWith(const char* line, const char* prefix);

// "ANS_TIME_POSITION=x": the position in seconds; an answer past the known length is taken as
// milliseconds (and so is every positive one before a length is known). A negative answer is 0;
// one that is not finite is no answer (nullopt).
std::optional<double> ParsePositionAnswer(const char* line, double knownLength);

// "ID_LENGTH=x": the media's own duration when MediaInfo gave one, else the answer, at least 1;
// an answer that is not finite is no answer (nullopt).
std::optional<double> ParseLengthAnswer(const char* line, int mediaDurationMs);

struct SVideoOutputSize {
    int displayWidth = 0;
    int displayHeight = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
};
// "VO: [driver] WxH => WxH ...". Sides are frame sizes, 1 to 16384. False (the line says nothing)
// when it has no "]" or no such source size; a display size that is missing or not such a size
// stays 0.
bool ParseVideoOutputLine(const char* line, SVideoOutputSize& size);

// position x 100 / length, truncated and kept within 0 to 100, when the length is above one
// second; else 0.
int PlayerPercent(double position, double length);

// Kinds of answer line.
enum class EPlayerLine { Other, EndOfStream, Position, Length, VideoOutput };
EPlayerLine ClassifyPlayerLine(const char* line);

} // namespace nsPreview
