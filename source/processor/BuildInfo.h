#pragma once

#include <juce_core/juce_core.h>

namespace quill
{

namespace buildinfo
{
inline constexpr const char* productName = "RIZURozori PLINTH";
inline constexpr const char* version = "0.4.1";
inline constexpr int buildNumber = 3;
inline constexpr const char* channel = "beta";
} // namespace buildinfo

// 64 lower-case hex digits: the SHA-256 of the sources this binary was built from.
juce::String getSourceDigest();

// "RIZURozori PLINTH\nVersion: 0.4.1\nBuild: 3\nChannel: beta\nSource SHA-256: <digest>"
juce::String getBuildInformationText();

// "0.4.1, build 3"
juce::String getBuildVersionText();

} // namespace quill
