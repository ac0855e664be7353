#pragma once

#include "processor/StandaloneTransport.h"
#include "standalone/JackTransportSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

// The Standalone's bar above the editor: play/stop, tempo and time signature of its own transport (kept in
// the Standalone's settings between runs), where the transport is, which inputs feed the Kick Key, and the
// audio settings. On JACK it can follow the server's transport instead of its own.
class TransportBar : public juce::Component, private juce::Timer
{
public:
    static constexpr int height = 36;

    // The tempo box: typed entries to 0.1 BPM; its + and - step 1 BPM, 0.1 BPM with Shift held.
    class TempoBox : public juce::Slider
    {
    public:
        TempoBox() : juce::Slider(juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft) {}
        static double stepFor(juce::ModifierKeys modifiers) noexcept
        {
            return modifiers.isShiftDown() ? 0.1 : 1.0;
        }
        // The + and - buttons (null before the box has them).
        juce::Button* getButton(bool increment) const;
        void resized() override;
    };

    // The desktop's quit key, Ctrl+Q: the window quits as its close button does.
    static bool isQuitKey(const juce::KeyPress& key) noexcept;

    // `settings` may be null (nothing is remembered then); so may `jack` (no JACK following offered). The
    // JACK source must outlive the audio callbacks.
    TransportBar(StandaloneTransport& transport, juce::PropertySet* settings,
                 JackTransportSource* jack = nullptr);
    ~TransportBar() override;

    // The text that says which device inputs feed the key, e.g. "Kick Key: inputs 3-4 (the device has 2)".
    std::function<juce::String()> describeKeyInputs;
    // Whether the audio runs on JACK now: following its transport is offered only then.
    std::function<bool()> isOnJack;
    std::function<void()> onAudioSettings;

    void resized() override;
    void paint(juce::Graphics& g) override;

    // Settings keys and the signatures offered.
    static constexpr const char* bpmKey = "transportBpm";
    static constexpr const char* signatureKey = "transportSignature";
    static constexpr const char* playingKey = "transportPlaying";
    static constexpr const char* followJackKey = "transportFollowJack";
    static const juce::StringArray& signatures();

    TempoBox& getTempoBox() noexcept { return tempo; }
    const juce::ComboBox& getSignatureBox() const noexcept { return signature; }
    const juce::Label& getPositionLabel() const noexcept { return position; }
    // One refresh as the bar's timer does it, 10 times a second.
    void refresh() { timerCallback(); }

private:
    void timerCallback() override;
    void applySignature(const juce::String& text);
    void remember();
    void updateFollowing();

    StandaloneTransport& transport;
    juce::PropertySet* settings;
    JackTransportSource* jack;
    juce::TextButton play{"Play"};
    TempoBox tempo;
    juce::ComboBox signature;
    juce::ToggleButton followJack{"Follow JACK"};
    juce::Label position;
    juce::Label keyInputs;
    juce::TextButton audioSettings{"Audio settings..."};
};

} // namespace quill
