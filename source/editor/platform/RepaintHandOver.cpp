/*
 * Flushes a component's pending repaints through its native window, on Windows builds only.
 */
#include "editor/platform/RepaintHandOver.h"

namespace quill::platform
{

void paintWithoutVerticalBlank([[maybe_unused]] juce::Component& face)
{
#if JUCE_WINDOWS
    if (auto* peer = face.getPeer())
        peer->performAnyPendingRepaintsNow();
#endif
}

} // namespace quill::platform
