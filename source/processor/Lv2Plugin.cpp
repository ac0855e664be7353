// The plug-in's LV2 entry point: the framework's LV2 wrapper (JUCE 7.0.5, compiled into this library with its
// entry point renamed to juce_lv2_descriptor) does the work, and this layer adds what it leaves out:
// - it answers a host's patch:Get (for one property or for all) with patch:Set messages of the values the
//   plug-in holds;
// - it reports every parameter the same way in the first block after instantiation and in the first block
//   after a state restore, so a host that listens sees what the plug-in holds (the wrapper reports only
//   values that change after it started, and none of a restore that leaves a value where it was);
// - it corrects the description the framework's generator writes (see Lv2Description.h).
// Parameter changes made in the editor already reach the host as the wrapper's patch:Set messages.
#include "processor/Lv2Description.h"
#include "processor/PlinthProcessor.h"
#include "processor/ProcessorCapture.h"
#include "processor/SteppedParameter.h"

// The LV2 headers trip -Wparentheses in their own macros.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#pragma GCC diagnostic pop

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" const LV2_Descriptor* juce_lv2_descriptor(uint32_t index);
extern "C" const LV2UI_Descriptor* juce_lv2ui_descriptor(uint32_t index);

namespace quill
{
namespace
{

// The framework's build helper asks for this extension to write the bundle's Turtle files.
constexpr const char* turtleRecallUri = "https://lv2-extensions.juce.com/turtle_recall";

struct TurtleRecall
{
    int (*doRecall)(const char* libraryPath);
};

// Bytes of one patch:Set event with a float value, as the forge writes it: frame time, object header and
// body, the property key and URID, the value key and float, each padded to 8 bytes.
constexpr uint32_t reportBytes = 8 + 8 + 8 + 8 + 16 + 8 + 16;

const LV2_Descriptor& framework()
{
    return *juce_lv2_descriptor(0);
}

class Instance
{
public:
    Instance(LV2_Handle innerHandle, PlinthProcessor& owner, const LV2_URID_Map& map)
        : inner(innerHandle), processor(owner)
    {
        lv2_atom_forge_init(&forge, const_cast<LV2_URID_Map*>(&map));
        const auto urid = [&map](const char* uri) { return map.map(map.handle, uri); };
        patchGet = urid(LV2_PATCH__Get);
        patchSet = urid(LV2_PATCH__Set);
        patchProperty = urid(LV2_PATCH__property);
        patchValue = urid(LV2_PATCH__value);
        factoryPresetKey = urid(lv2FactoryPresetKey);
        atomInt = urid(LV2_ATOM__Int);
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p))
            {
                const auto uri = juce::String(JucePlugin_LV2URI ":") + ranged->getParameterID();
                reported.push_back({urid(uri.toRawUTF8()), ranged, dynamic_cast<SteppedParameter*>(ranged)});
            }
        pending.assign(reported.size(), 1); // the first block reports everything
        // The framework's port order: audio inputs, audio outputs, then its event input and output.
        const auto audioPorts =
            (uint32_t)(processor.getTotalNumInputChannels() + processor.getTotalNumOutputChannels());
        eventInputPort = audioPorts;
        eventOutputPort = audioPorts + 1;
    }

    LV2_Handle inner; // the framework wrapper's own instance, which does the work

    void connect(uint32_t port, void* data)
    {
        if (port == eventInputPort)
            eventInput = static_cast<const LV2_Atom_Sequence*>(data);
        else if (port == eventOutputPort)
            eventOutput = static_cast<LV2_Atom_Sequence*>(data);
        framework().connect_port(inner, port, data);
    }

    void run(uint32_t numSamples)
    {
        // The host set the output's size to the space it offers; the wrapper replaces it with what it wrote.
        const uint32_t capacity = eventOutput != nullptr ? eventOutput->atom.size : 0;
        if (restored.exchange(false, std::memory_order_acquire))
            std::fill(pending.begin(), pending.end(), (unsigned char)1);
        noteRequests();
        framework().run(inner, numSamples);
        appendReports(capacity);
    }

    // A restore may run on another thread than run(); the next block reports what it left.
    void noteRestore() noexcept { restored.store(true, std::memory_order_release); }

    // A factory preset from the host's preset menu: its state holds only the preset's index. Returns false
    // for any other state, which is the framework's to restore.
    bool restoreFactoryPreset(LV2_State_Retrieve_Function retrieve, LV2_State_Handle state)
    {
        size_t size = 0;
        uint32_t type = 0, flags = 0;
        const void* data = retrieve(state, factoryPresetKey, &size, &type, &flags);
        if (data == nullptr || type != atomInt || size != sizeof(int32_t))
            return false;
        int32_t index = 0;
        std::memcpy(&index, data, sizeof(index));
        return processor.loadFactoryPresetFromHost(index);
    }

private:
    struct Reported
    {
        LV2_URID property;
        juce::RangedAudioParameter* parameter;
        SteppedParameter* stepped; // null for a continuous parameter
    };

    void noteRequests()
    {
        if (eventInput == nullptr)
            return;
        for (auto* event = lv2_atom_sequence_begin(&eventInput->body);
             !lv2_atom_sequence_is_end(&eventInput->body, eventInput->atom.size, event);
             event = lv2_atom_sequence_next(event))
        {
            if (!lv2_atom_forge_is_object_type(&forge, event->body.type))
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
            if (object->body.otype != patchGet)
                continue;
            const LV2_Atom* property = nullptr;
            lv2_atom_object_get(object, patchProperty, &property, 0);
            if (property == nullptr)
            {
                std::fill(pending.begin(), pending.end(), (unsigned char)1);
                continue;
            }
            if (property->type != forge.URID)
                continue;
            const auto wanted = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
            for (size_t i = 0; i < reported.size(); ++i)
                if (reported[i].property == wanted)
                    pending[i] = 1;
        }
    }

    float valueOf(const Reported& r) const noexcept
    {
        // A switch, choice or count reports its step, an exact whole number, as the host wrote it.
        if (r.stepped != nullptr)
            return (float)r.stepped->getStep();
        return r.parameter->convertFrom0to1(r.parameter->getValue());
    }

    void appendReports(uint32_t capacity)
    {
        if (eventOutput == nullptr || capacity < sizeof(LV2_Atom_Sequence_Body))
            return;
        if (eventOutput->atom.type != forge.Sequence)
            return; // the wrapper wrote nothing we can add to
        auto* buffer = reinterpret_cast<uint8_t*>(eventOutput);
        const uint32_t end = (uint32_t)sizeof(LV2_Atom) + capacity;
        lv2_atom_forge_set_buffer(&forge, buffer, end);
        forge.offset = (uint32_t)sizeof(LV2_Atom) + lv2_atom_pad_size(eventOutput->atom.size);
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_push(&forge, &sequence, (LV2_Atom_Forge_Ref)eventOutput);
        for (size_t i = 0; i < reported.size(); ++i)
        {
            if (pending[i] == 0)
                continue;
            if (forge.offset + reportBytes > end)
                break; // the rest goes out in the next block
            lv2_atom_forge_frame_time(&forge, 0);
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_object(&forge, &object, 0, patchSet);
            lv2_atom_forge_key(&forge, patchProperty);
            lv2_atom_forge_urid(&forge, reported[i].property);
            lv2_atom_forge_key(&forge, patchValue);
            lv2_atom_forge_float(&forge, valueOf(reported[i]));
            lv2_atom_forge_pop(&forge, &object);
            pending[i] = 0;
        }
        lv2_atom_forge_pop(&forge, &sequence);
    }

    PlinthProcessor& processor;
    LV2_Atom_Forge forge{};
    LV2_URID patchGet = 0, patchSet = 0, patchProperty = 0, patchValue = 0;
    LV2_URID factoryPresetKey = 0, atomInt = 0;
    std::vector<Reported> reported;
    std::vector<unsigned char> pending; // audio thread only
    std::atomic<bool> restored{false};
    uint32_t eventInputPort = 0, eventOutputPort = 0;
    const LV2_Atom_Sequence* eventInput = nullptr;
    LV2_Atom_Sequence* eventOutput = nullptr;
};

Instance& self(LV2_Handle handle)
{
    return *static_cast<Instance*>(handle);
}

LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                       const LV2_Feature* const* features)
{
    const LV2_URID_Map* map = nullptr;
    for (auto f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp((*f)->URI, LV2_URID__map) == 0)
            map = static_cast<const LV2_URID_Map*>((*f)->data);
    if (map == nullptr)
        return nullptr;

    const ProcessorCapture capture;
    LV2_Handle inner = framework().instantiate(&framework(), sampleRate, bundlePath, features);
    if (inner == nullptr)
        return nullptr;
    if (capture.get() == nullptr)
    {
        framework().cleanup(inner);
        return nullptr;
    }
    return new Instance(inner, *capture.get(), *map);
}

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                      uint32_t flags, const LV2_Feature* const* features)
{
    const auto* inner =
        static_cast<const LV2_State_Interface*>(framework().extension_data(LV2_STATE__interface));
    return inner->save(self(handle).inner, store, state, flags, features);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                         uint32_t flags, const LV2_Feature* const* features)
{
    if (self(handle).restoreFactoryPreset(retrieve, state))
    {
        self(handle).noteRestore();
        return LV2_STATE_SUCCESS;
    }
    const auto* inner =
        static_cast<const LV2_State_Interface*>(framework().extension_data(LV2_STATE__interface));
    const auto status = inner->restore(self(handle).inner, retrieve, state, flags, features);
    self(handle).noteRestore();
    return status;
}

int recall(const char* libraryPath)
{
    const auto* inner = static_cast<const TurtleRecall*>(framework().extension_data(turtleRecallUri));
    if (inner == nullptr || inner->doRecall(libraryPath) != 0)
        return 1;
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_LV2);
    PlinthProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    processor.enableAllBuses();
    const auto path = juce::String(juce::CharPointer_UTF8(libraryPath));
    const auto library = juce::File::isAbsolutePath(path)
                             ? juce::File(path)
                             : juce::File::getCurrentWorkingDirectory().getChildFile(path);
    const auto error = rewriteLv2Description(library, processor);
    if (error.isNotEmpty())
    {
        std::fprintf(stderr, "PLINTH LV2 description: %s\n", error.toRawUTF8());
        return 1;
    }
    return 0;
}

const void* extensionData(const char* uri)
{
    static const LV2_State_Interface state{save, restore};
    static const TurtleRecall turtle{recall};
    if (std::strcmp(uri, LV2_STATE__interface) == 0)
        return &state;
    if (std::strcmp(uri, turtleRecallUri) == 0)
        return &turtle;
    return framework().extension_data(uri);
}

// The framework's editor reaches its processor through the host's instance-access feature, which now points
// at this layer's instance: it is handed the wrapper's own instance instead.
LV2UI_Handle instantiateUi(const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                           LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                           const LV2_Feature* const* features)
{
    std::vector<LV2_Feature> copies;
    for (auto f = features; f != nullptr && *f != nullptr; ++f)
        copies.push_back(**f);
    for (auto& f : copies)
        if (std::strcmp(f.URI, LV2_INSTANCE_ACCESS_URI) == 0 && f.data != nullptr)
            f.data = self(f.data).inner;
    std::vector<const LV2_Feature*> pointers;
    for (auto& f : copies)
        pointers.push_back(&f);
    pointers.push_back(nullptr);
    const auto& ui = *juce_lv2ui_descriptor(0);
    return ui.instantiate(&ui, pluginUri, bundlePath, write, controller, widget, pointers.data());
}

} // namespace
} // namespace quill

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    using namespace quill;
    const auto* ui = juce_lv2ui_descriptor(index);
    if (ui == nullptr)
        return nullptr;
    static const LV2UI_Descriptor descriptor{ui->URI, instantiateUi, ui->cleanup, ui->port_event,
                                             ui->extension_data};
    return &descriptor;
}

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    using namespace quill;
    if (index != 0)
        return nullptr;
    static const LV2_Descriptor descriptor{framework().URI,
                                           instantiate,
                                           [](LV2_Handle h, uint32_t port, void* data)
                                           { self(h).connect(port, data); },
                                           [](LV2_Handle h) { framework().activate(self(h).inner); },
                                           [](LV2_Handle h, uint32_t numSamples) { self(h).run(numSamples); },
                                           [](LV2_Handle h) { framework().deactivate(self(h).inner); },
                                           [](LV2_Handle h)
                                           {
                                               framework().cleanup(self(h).inner);
                                               delete &self(h);
                                           },
                                           extensionData};
    return &descriptor;
}
