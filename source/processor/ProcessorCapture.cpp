#include "processor/ProcessorCapture.h"

namespace quill
{
namespace
{
thread_local ProcessorCapture* listening = nullptr;
}

ProcessorCapture::ProcessorCapture() noexcept : outer(listening)
{
    listening = this;
}

ProcessorCapture::~ProcessorCapture()
{
    listening = outer;
}

void ProcessorCapture::noteCreated(PlinthProcessor& processor) noexcept
{
    if (listening != nullptr && listening->created == nullptr)
        listening->created = &processor;
}

} // namespace quill
