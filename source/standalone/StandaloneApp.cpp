// The Standalone application: the framework's standalone holder for devices and the saved state, our player
// that feeds the Kick Key from the second input pair, and a window with the transport bar above the editor.
#include "editor/PlinthEditor.h"
#include "editor/platform/WindowManagerAtoms.h"
#include "processor/PlinthProcessor.h"
#include "standalone/KeyedPlayer.h"
#include "standalone/TransportBar.h"

#include <juce_audio_utils/juce_audio_utils.h>
// The framework's standalone holder needs the audio utilities declared first.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace quill
{
namespace
{

constexpr short mainInputs = 2, keyInputs = 2, outputs = 2;

// The device settings with up to four inputs (the framework's dialog offers only the main bus's two) and the
// input mute.
class AudioSettingsPanel : public juce::Component
{
public:
    explicit AudioSettingsPanel(juce::StandalonePluginHolder& holder)
        : selector(holder.deviceManager, 0, mainInputs + keyInputs, 0, outputs, false, false, true, false)
    {
        mute.getToggleStateValue().referTo(holder.getMuteInputValue());
        addAndMakeVisible(selector);
        addAndMakeVisible(mute);
        setSize(500, 490);
    }

    void resized() override
    {
        auto r = getLocalBounds();
        mute.setBounds(r.removeFromBottom(34).reduced(10, 5));
        selector.setBounds(r);
    }

private:
    juce::AudioDeviceSelectorComponent selector;
    juce::ToggleButton mute{"Mute audio input (no feedback from speakers)"};
};

// The bar and the editor, one above the other; the window follows the editor's size.
class StandaloneContent : public juce::Component
{
public:
    StandaloneContent(juce::StandalonePluginHolder& holderToUse, PlinthProcessor& processor,
                      JackTransportSource& jack)
        : holder(holderToUse), bar(*processor.getStandaloneTransport(), holderToUse.settings.get(),
                                   PLINTH_WITH_JACK ? &jack : nullptr)
    {
        bar.isOnJack = [this] { return holder.deviceManager.getCurrentAudioDeviceType() == "JACK"; };
        bar.describeKeyInputs = [this] { return describeKeyInputs(); };
        bar.onAudioSettings = [this] { showAudioSettings(); };
        addAndMakeVisible(bar);
        editor.reset(processor.createEditorIfNeeded());
        // The bar sits above the editor in the same window: a size is fitted to the screen with it.
        if (auto* plinthEditor = dynamic_cast<PlinthEditor*>(editor.get()))
            plinthEditor->setSurroundHeight(TransportBar::height);
        addAndMakeVisible(*editor);
        fitToEditor();
    }

    ~StandaloneContent() override
    {
        if (editor != nullptr)
            holder.processor->editorBeingDeleted(editor.get());
    }

    void resized() override { bar.setBounds(getLocalBounds().removeFromTop(TransportBar::height)); }

    void childBoundsChanged(juce::Component* child) override
    {
        if (child == editor.get())
            fitToEditor();
    }

private:
    void fitToEditor()
    {
        editor->setTopLeftPosition(0, TransportBar::height);
        setSize(editor->getWidth(), editor->getHeight() + TransportBar::height);
    }

    juce::String describeKeyInputs() const
    {
        juce::String text =
            "Kick Key: inputs " + juce::String(mainInputs + 1) + "-" + juce::String(mainInputs + keyInputs);
        if (auto* device = holder.deviceManager.getCurrentAudioDevice())
        {
            const int active = device->getActiveInputChannels().countNumberOfSetBits();
            if (active <= mainInputs)
                text << " (the device gives " << active << ")";
        }
        if ((bool)holder.getMuteInputValue().getValue())
            text << ", inputs muted";
        return text;
    }

    void showAudioSettings()
    {
        juce::DialogWindow::LaunchOptions o;
        o.content.setOwned(new AudioSettingsPanel(holder));
        o.dialogTitle = "Audio/MIDI Settings";
        o.dialogBackgroundColour = juce::Colour(0xff202221);
        o.escapeKeyTriggersCloseButton = true;
        o.useNativeTitleBar = true;
        o.resizable = false;
        o.launchAsync();
    }

    juce::StandalonePluginHolder& holder;
    TransportBar bar;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class StandaloneWindow : public juce::DocumentWindow
{
public:
    StandaloneWindow(juce::StandalonePluginHolder& holder, PlinthProcessor& processor,
                     JackTransportSource& jack)
        : juce::DocumentWindow(JucePlugin_Name, juce::Colour(0xff202221),
                               juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setContentOwned(new StandaloneContent(holder, processor, jack), true);
        centreWithSize(getWidth(), getHeight());
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }

    // Keys the editor and the bar leave come up here: Ctrl+Q quits as the close button does (the settings
    // and the plug-in's state are saved on the way out).
    bool keyPressed(const juce::KeyPress& key) override
    {
        if (!TransportBar::isQuitKey(key))
            return juce::DocumentWindow::keyPressed(key);
        closeButtonPressed();
        return true;
    }
};

class PlinthStandaloneApp : public juce::JUCEApplication
{
public:
    PlinthStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = JucePlugin_Name;
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        appProperties.setStorageParameters(options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        // Before the first window, on a display that may have no window manager.
        ensureWindowManagerAtoms();

        juce::Array<juce::StandalonePluginHolder::PluginInOuts> channels;
        channels.add(juce::StandalonePluginHolder::PluginInOuts{(short)(mainInputs + keyInputs), outputs});
        holder = std::make_unique<juce::StandalonePluginHolder>(appProperties.getUserSettings(), false,
                                                                juce::String(), nullptr, channels);
        auto* processor = dynamic_cast<PlinthProcessor*>(holder->processor.get());
        if (processor == nullptr || processor->getStandaloneTransport() == nullptr)
        {
            quit();
            return;
        }
        // The holder's own player keeps only the main bus; ours plays the key bus too.
        holder->stopPlaying();
        processor->enableAllBuses();
        player = std::make_unique<KeyedPlayer>(*processor);
        player->setInputMuted((bool)holder->getMuteInputValue().getValue());
        holder->getMuteInputValue().addListener(&muteListener);
        holder->deviceManager.addAudioCallback(player.get());

        window = std::make_unique<StandaloneWindow>(*holder, *processor, jack);
        window->setVisible(true);
    }

    void shutdown() override
    {
        window = nullptr;
        if (holder != nullptr)
        {
            if (player != nullptr)
                holder->deviceManager.removeAudioCallback(player.get());
            holder->getMuteInputValue().removeListener(&muteListener);
            holder->savePluginState();
        }
        player = nullptr;
        holder = nullptr;
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted(const juce::String&) override {}

private:
    struct MuteListener : juce::Value::Listener
    {
        explicit MuteListener(PlinthStandaloneApp& a) : app(a) {}
        void valueChanged(juce::Value& v) override
        {
            if (app.player != nullptr)
                app.player->setInputMuted((bool)v.getValue());
        }
        PlinthStandaloneApp& app;
    };

    juce::ApplicationProperties appProperties;
    // Before the holder: the audio callbacks that may read it end with the holder.
    JackTransportSource jack;
    std::unique_ptr<juce::StandalonePluginHolder> holder;
    std::unique_ptr<KeyedPlayer> player;
    MuteListener muteListener{*this};
    std::unique_ptr<StandaloneWindow> window;
};

} // namespace
} // namespace quill

JUCE_CREATE_APPLICATION_DEFINE(quill::PlinthStandaloneApp)
