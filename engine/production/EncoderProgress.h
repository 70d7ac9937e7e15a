// Turns an encoder's console lines into the percentage of one step.
#pragma once

// The progress window of one encoder step: what it may add, and where it starts.
struct SProgressRange {
    float weight = 0.0f;
    int base = 0;
};

class CEncoderProgress {
public:
    CEncoderProgress(float weight, int base) : m_weight(static_cast<int>(weight)), m_base(base) {}

    // Reads one console line and returns base + the part of the weight done so far.
    int Feed(const char* line);
    // True once a duration or a time was seen: the encoder got as far as reading its input.
    bool SawInput() const { return m_elapsed >= 0.5; }
    int Finished() const { return m_base + m_weight; }

private:
    int Percent() const;

    int m_weight;
    int m_base;
    double m_elapsed = 0.0;
    double m_total = 7200.0;
};
