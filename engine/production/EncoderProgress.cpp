// Turns an encoder's console lines into the percentage of one step.
#include "engine/production/EncoderProgress.h"

#include <cstdio>
#include <cstring>

namespace {

// "H:M:S" after a prefix; values that cannot be read count as 0.
double ReadClock(const char* text, const char* format)
{
    double hours = 0.0, minutes = 0.0, seconds = 0.0;
    std::sscanf(text, format, &hours, &minutes, &seconds);
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

int CEncoderProgress::Feed(const char* line)
{
    if (StartsWith(line, "frame=") || StartsWith(line, "size=")) {
        if (const char* time = std::strstr(line, "time="))
            m_elapsed = ReadClock(time, "time=%lf:%lf:%lf");
    } else if (std::strlen(line) >= 2 && StartsWith(line + 2, "Duration:")) {
        m_total = ReadClock(line + 2, "Duration: %lf:%lf:%lf");
        m_elapsed = 0.5;
    }
    return m_base + Percent();
}

int CEncoderProgress::Percent() const
{
    if (!(m_total > 0.0))
        return 0; // an input without a usable duration shows no progress until it ends
    // Clamped while still a double: a duration of 1e-8 s or a time of 1e309 s gives values no
    // int holds, and that cast is undefined.
    const double percent = m_weight * m_elapsed / m_total;
    if (!(percent > 0.0))
        return 0;
    return percent >= m_weight ? m_weight : static_cast<int>(percent);
}
