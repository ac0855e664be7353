#pragma once

#include "Renderer.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill::render
{

// The title line of a render's picture: the mode and what drives it, then the settings a producer reads the
// picture by, as the plug-in itself shows them. "Sync · Smooth · 1/4 · Depth 24.0 dB · Return 72.0 % ·
// 120 BPM 4/4", "Kick Follow · Threshold -30.0 dBFS · Depth 24.0 dB · Recovery 100 ms".
juce::String describeRender(juce::AudioProcessor& processor, const RenderSettings& settings);

} // namespace quill::render
