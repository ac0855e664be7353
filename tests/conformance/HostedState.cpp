#include "HostedState.h"

namespace conformance
{

juce::MemoryBlock editedHostedState(juce::AudioPluginInstance& plugin,
                                    const std::function<void(juce::XmlElement&)>& edit)
{
    juce::MemoryBlock block;
    plugin.getStateInformation(block);
    auto outer = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
    auto* component = outer != nullptr ? outer->getChildByName("IComponent") : nullptr;
    juce::MemoryBlock inner;
    if (component == nullptr || !inner.fromBase64Encoding(component->getAllSubText()) || inner.getSize() < 8)
        return {};
    auto xml = juce::AudioProcessor::getXmlFromBinary(inner.getData(), (int)inner.getSize());
    if (xml == nullptr)
        return {};
    edit(*xml);

    const auto ownSize =
        8 + (size_t)juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(inner.getData(), 4));
    juce::MemoryBlock rewritten;
    juce::AudioProcessor::copyXmlToBinary(*xml, rewritten);
    if (ownSize < inner.getSize()) // the wrapper's own block follows the plug-in's data
        rewritten.append(juce::addBytesToPointer(inner.getData(), ownSize), inner.getSize() - ownSize);
    component->deleteAllTextElements();
    component->addTextElement(rewritten.toBase64Encoding());
    outer->deleteAllChildElementsWithTagName("IEditController");
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary(*outer, out);
    return out;
}

} // namespace conformance
