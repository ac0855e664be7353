// The LV2 support libraries (lilv, serd, sord, sratom) that JUCE's LV2 hosting needs, compiled for the host
// benchmark only: the plug-in itself hosts no LV2 plug-ins, so its shared code leaves them out.
#include <juce_audio_processors/juce_audio_processors_lv2_libs.cpp>
