#pragma once

namespace quill
{

// The Sync waveform lane choice, numbered as the editor setting that stores it.
enum class WaveformMode : int
{
    off = 0,
    programIn = 1,
    kickKey = 2,
    kickPlusOutput = 3,
    output = 4,
    inputPlusOutput = 5,
    outputPlusKey = 6,
};

constexpr int numWaveformModes = 7;

// Input and output are always captured together: every choice that shows either needs both.
constexpr bool waveformCapturesProgram(int mode) noexcept
{
    return mode == 1 || (mode >= 3 && mode <= 6);
}

constexpr bool waveformCapturesKey(int mode) noexcept
{
    return mode == 2 || mode == 3 || mode == 6;
}

// The primary lane repeats the input for the choices led by the input, the output otherwise.
constexpr bool waveformPrimaryIsInput(int mode) noexcept
{
    return mode == 1 || mode == 5;
}

} // namespace quill
