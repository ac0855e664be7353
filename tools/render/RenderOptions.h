#pragma once

#include "Renderer.h"

#include <juce_core/juce_core.h>

namespace quill::render
{

// What the command line asks for, checked as it is read: every number finite and inside the range its
// option states, so that a rejected command line says why and nothing out of range reaches a render.
struct Options
{
    bool info = false;
    juce::String demoDir, input, key, output, gainCsv, plot, stateIn, stateOut;
    int plotWidth = 1200;
    int plotHeight = 600;
    double generateSeconds = 0.0;
    bool kickTrain = false;
    bool csvPerMs = false;
    RenderSettings settings;
};

// Reads the arguments (without the program name). False with a message on the first one that is unknown,
// incomplete or out of range.
bool parseArguments(const juce::StringArray& args, Options& o, juce::String& error);

} // namespace quill::render
