#include "standalone/TransportBar.h"

#include <cmath>

namespace quill
{

juce::Button* TransportBar::TempoBox::getButton(bool increment) const
{
    // The box makes its + button first, then its - button.
    int found = 0;
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child))
            if (found++ == (increment ? 0 : 1))
                return button;
    return nullptr;
}

// The box rebuilds its buttons whenever its look changes, and then lays itself out: each time, the buttons
// get this box's steps instead of its interval (0.1 BPM, which a typed tempo keeps).
void TransportBar::TempoBox::resized()
{
    juce::Slider::resized();
    for (const bool increment : {true, false})
        if (auto* button = getButton(increment))
            button->onClick = [this, increment]
            {
                const double step = stepFor(juce::ModifierKeys::currentModifiers);
                setValue(getValue() + (increment ? step : -step), juce::sendNotificationSync);
            };
}

bool TransportBar::isQuitKey(const juce::KeyPress& key) noexcept
{
    const auto mods = key.getModifiers();
    return (key.getKeyCode() == 'q' || key.getKeyCode() == 'Q') && mods.isCtrlDown() && !mods.isShiftDown() &&
           !mods.isAltDown();
}

const juce::StringArray& TransportBar::signatures()
{
    static const juce::StringArray list{"2/4", "3/4", "4/4", "5/4", "6/8", "7/8", "9/8", "12/8"};
    return list;
}

TransportBar::TransportBar(StandaloneTransport& transportToShow, juce::PropertySet* settingsToUse,
                           JackTransportSource* jackToFollow)
    : transport(transportToShow), settings(settingsToUse), jack(jackToFollow)
{
    if (settings != nullptr)
    {
        transport.setBpm(settings->getDoubleValue(bpmKey, 120.0));
        applySignature(settings->getValue(signatureKey, "4/4"));
        transport.setPlaying(settings->getBoolValue(playingKey, false));
    }

    play.setClickingTogglesState(true);
    play.setToggleState(transport.isPlaying(), juce::dontSendNotification);
    play.setButtonText(transport.isPlaying() ? "Stop" : "Play");
    play.setTooltip("Start or stop the Standalone's own transport; Stop goes back to bar 1.");
    play.onClick = [this]
    {
        transport.setPlaying(play.getToggleState());
        play.setButtonText(play.getToggleState() ? "Stop" : "Play");
        remember();
    };

    tempo.setRange(StandaloneTransport::minimumBpm, StandaloneTransport::maximumBpm, 0.1);
    tempo.setValue(transport.getBpm(), juce::dontSendNotification);
    tempo.setTextValueSuffix(" BPM");
    tempo.setTextBoxStyle(juce::Slider::TextBoxLeft, false, 90, height - 12);
    tempo.setTooltip("Tempo of the Standalone's transport: + and - step 1 BPM, 0.1 BPM with Shift");
    tempo.onValueChange = [this]
    {
        transport.setBpm(tempo.getValue());
        remember();
    };

    signature.addItemList(signatures(), 1);
    const auto [numerator, denominator] = transport.getTimeSignature();
    signature.setText(juce::String(numerator) + "/" + juce::String(denominator), juce::dontSendNotification);
    signature.setTooltip("Time signature of the Standalone's transport");
    signature.onChange = [this]
    {
        applySignature(signature.getText());
        remember();
    };

    followJack.setToggleState(settings != nullptr && settings->getBoolValue(followJackKey, false),
                              juce::dontSendNotification);
    followJack.setTooltip("Follow the JACK server's transport (play, position and, when published, tempo and "
                          "metre) instead of the Standalone's own");
    followJack.onClick = [this]
    {
        remember();
        updateFollowing();
    };
    followJack.setVisible(jack != nullptr);

    position.setJustificationType(juce::Justification::centredLeft);
    keyInputs.setJustificationType(juce::Justification::centredLeft);
    audioSettings.onClick = [this]
    {
        if (onAudioSettings)
            onAudioSettings();
    };

    for (auto* c : std::initializer_list<juce::Component*>{&play, &tempo, &signature, &position, &keyInputs,
                                                           &audioSettings})
        addAndMakeVisible(c);
    addChildComponent(followJack);
    followJack.setVisible(jack != nullptr);
    startTimerHz(10);
}

TransportBar::~TransportBar()
{
    transport.follow(nullptr);
}

// Follows JACK while the box is ticked and the audio runs on JACK; otherwise the Standalone's own transport
// plays, from bar 1. The choice is kept, so it applies again the next time the audio is on JACK.
void TransportBar::updateFollowing()
{
    const bool onJack = jack != nullptr && isOnJack && isOnJack();
    followJack.setEnabled(onJack);
    bool follow = onJack && followJack.getToggleState();
    if (follow && !jack->connect())
    {
        follow = false;
        followJack.setTooltip(jack->lastError());
    }
    if (follow != transport.isFollowing())
        transport.follow(follow ? jack : nullptr);
    play.setEnabled(!follow);
}

void TransportBar::applySignature(const juce::String& text)
{
    transport.setTimeSignature(text.upToFirstOccurrenceOf("/", false, false).getIntValue(),
                               text.fromFirstOccurrenceOf("/", false, false).getIntValue());
}

void TransportBar::remember()
{
    if (settings == nullptr)
        return;
    const auto [numerator, denominator] = transport.getTimeSignature();
    settings->setValue(bpmKey, transport.getBpm());
    settings->setValue(signatureKey, juce::String(numerator) + "/" + juce::String(denominator));
    settings->setValue(playingKey, transport.isPlaying());
    settings->setValue(followJackKey, followJack.getToggleState());
}

void TransportBar::timerCallback()
{
    updateFollowing();
    // While following a transport that publishes its tempo and metre, the boxes show those and cannot be
    // edited; otherwise they show and edit the Standalone's own.
    const bool followedTempo = transport.isFollowing() && transport.isShownTempoFollowed();
    const double shownBpm = followedTempo ? transport.getShownBpm() : transport.getBpm();
    if (tempo.getValue() != juce::jlimit(tempo.getMinimum(), tempo.getMaximum(), shownBpm))
        tempo.setValue(shownBpm, juce::dontSendNotification);
    tempo.setEnabled(!followedTempo);
    const auto [shownNumerator, shownDenominator] =
        followedTempo ? transport.getShownTimeSignature() : transport.getTimeSignature();
    const auto signatureText = juce::String(shownNumerator) + "/" + juce::String(shownDenominator);
    if (signature.getText() != signatureText)
        signature.setText(signatureText, juce::dontSendNotification);
    signature.setEnabled(!followedTempo);

    const auto [numerator, denominator] = transport.getShownTimeSignature();
    const double quartersPerBeat = 4.0 / denominator;
    const double beats = transport.getShownPpq() / quartersPerBeat;
    const auto bar = (int)std::floor(beats / numerator);
    const auto beat = (int)std::floor(beats - bar * numerator);
    position.setText((transport.isFollowing() ? "JACK  Bar " : "Bar ") + juce::String(bar + 1) + "  Beat " +
                         juce::String(beat + 1),
                     juce::dontSendNotification);
    if (describeKeyInputs)
        keyInputs.setText(describeKeyInputs(), juce::dontSendNotification);
}

void TransportBar::resized()
{
    auto r = getLocalBounds().reduced(6, 5);
    play.setBounds(r.removeFromLeft(64));
    r.removeFromLeft(8);
    tempo.setBounds(r.removeFromLeft(150));
    r.removeFromLeft(8);
    signature.setBounds(r.removeFromLeft(72));
    r.removeFromLeft(12);
    if (jack != nullptr)
    {
        followJack.setBounds(r.removeFromLeft(104));
        r.removeFromLeft(6);
    }
    position.setBounds(r.removeFromLeft(150));
    audioSettings.setBounds(r.removeFromRight(130));
    r.removeFromRight(8);
    keyInputs.setBounds(r);
}

void TransportBar::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff202221));
    g.setColour(juce::Colour(0xff3a3d3b));
    g.drawHorizontalLine(getHeight() - 1, 0.0f, (float)getWidth());
}

} // namespace quill
