#pragma once

namespace quill
{

class PlinthProcessor;

// Tells a plug-in format layer of our own which processor the framework's wrapper created while the layer
// called into it on this thread: the LV2 wrapper keeps its processor private, and the layer needs it to
// report parameter values to the host. Construct one around the call that creates the processor.
class ProcessorCapture
{
public:
    ProcessorCapture() noexcept;
    ~ProcessorCapture();
    ProcessorCapture(const ProcessorCapture&) = delete;
    ProcessorCapture& operator=(const ProcessorCapture&) = delete;

    // The processor created on this thread since construction, or null.
    PlinthProcessor* get() const noexcept { return created; }

    // Called by the factory function for every processor it creates.
    static void noteCreated(PlinthProcessor& processor) noexcept;

private:
    PlinthProcessor* created = nullptr;
    ProcessorCapture* outer = nullptr;
};

} // namespace quill
