// The built LV2 run by a minimal host of our own, message by message: what the plug-in tells the host about
// its parameters after instantiation, when asked (patch:Get), after a host's write and after a state restore.
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// The LV2 headers trip -Wparentheses in their own macros.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#pragma GCC diagnostic pop

#include <dlfcn.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t block = 256;
constexpr uint32_t eventCapacity = 16384;
const std::string pluginUri = PLINTH_LV2_URI;

class UridMap
{
public:
    LV2_URID map(const char* uri)
    {
        auto [it, inserted] = ids.emplace(uri, (LV2_URID)(ids.size() + 1));
        return it->second;
    }
    LV2_URID_Map feature{this,
                         [](LV2_URID_Map_Handle h, const char* uri) { return ((UridMap*)h)->map(uri); }};

private:
    std::map<std::string, LV2_URID> ids;
};

struct StoredValue
{
    uint32_t type = 0;
    std::vector<char> data;
};

// Everything a host holds for one instance: features, port buffers, the event streams.
class MiniHost
{
public:
    bool load()
    {
        const auto bundle = juce::File(PLINTH_LV2_PATH);
        library = dlopen(bundle.getChildFile("libRIZURozori PLINTH.so").getFullPathName().toRawUTF8(),
                         RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return false;
        auto entry = (const LV2_Descriptor* (*)(uint32_t))dlsym(library, "lv2_descriptor");
        descriptor = entry != nullptr ? entry(0) : nullptr;
        if (descriptor == nullptr || pluginUri != descriptor->URI)
            return false;

        options[0] = {
            LV2_OPTIONS_INSTANCE,     0,        urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
            urids.map(LV2_ATOM__Int), &maxBlock};
        options[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        const LV2_Feature mapFeature{LV2_URID__map, &urids.feature};
        const LV2_Feature optionsFeature{LV2_OPTIONS__options, options.data()};
        const LV2_Feature bounded{LV2_BUF_SIZE__boundedBlockLength, nullptr};
        const LV2_Feature* features[]{&mapFeature, &optionsFeature, &bounded, nullptr};
        instance =
            descriptor->instantiate(descriptor, 48000.0, bundle.getFullPathName().toRawUTF8(), features);
        if (instance == nullptr)
            return false;

        lv2_atom_forge_init(&forge, &urids.feature);
        patchSet = urids.map(LV2_PATCH__Set);
        patchGet = urids.map(LV2_PATCH__Get);
        patchProperty = urids.map(LV2_PATCH__property);
        patchValue = urids.map(LV2_PATCH__value);
        for (auto& a : audio)
            a.assign(block, 0.0f);
        for (uint32_t p = 0; p < 6; ++p)
            descriptor->connect_port(instance, p, audio[p].data());
        descriptor->connect_port(instance, 6, input.data());
        descriptor->connect_port(instance, 7, output.data());
        descriptor->connect_port(instance, 8, &latency);
        descriptor->connect_port(instance, 9, &freeWheeling);
        descriptor->connect_port(instance, 10, &enabled);
        descriptor->activate(instance);
        state = static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
        return state != nullptr;
    }

    ~MiniHost()
    {
        if (instance != nullptr)
        {
            descriptor->deactivate(instance);
            descriptor->cleanup(instance);
        }
        // The library stays loaded: the framework keeps threads and singletons of its own in it.
    }

    LV2_URID propertyOf(const char* id) { return urids.map((pluginUri + ":" + id).c_str()); }

    // One block with the given messages in; the values of every patch:Set the plug-in sent, by property.
    std::map<LV2_URID, float> run(const std::vector<std::pair<LV2_URID, std::optional<float>>>& messages = {},
                                  bool getAll = false)
    {
        lv2_atom_forge_set_buffer(&forge, (uint8_t*)input.data(), input.size() * sizeof(uint64_t));
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head(&forge, &sequence, 0);
        for (const auto& [property, value] : messages)
        {
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_frame_time(&forge, 0);
            lv2_atom_forge_object(&forge, &object, 0, value ? patchSet : patchGet);
            lv2_atom_forge_key(&forge, patchProperty);
            lv2_atom_forge_urid(&forge, property);
            if (value)
            {
                lv2_atom_forge_key(&forge, patchValue);
                lv2_atom_forge_float(&forge, *value);
            }
            lv2_atom_forge_pop(&forge, &object);
        }
        if (getAll)
        {
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_frame_time(&forge, 0);
            lv2_atom_forge_object(&forge, &object, 0, patchGet);
            lv2_atom_forge_pop(&forge, &object);
        }
        lv2_atom_forge_pop(&forge, &sequence);

        auto* out = reinterpret_cast<LV2_Atom_Sequence*>(output.data());
        out->atom.type = urids.map(LV2_ATOM__Chunk);
        out->atom.size = eventCapacity - (uint32_t)sizeof(LV2_Atom);
        descriptor->run(instance, block);

        std::map<LV2_URID, float> reported;
        EXPECT_EQ(out->atom.type, forge.Sequence);
        for (auto* event = lv2_atom_sequence_begin(&out->body);
             !lv2_atom_sequence_is_end(&out->body, out->atom.size, event);
             event = lv2_atom_sequence_next(event))
        {
            if (!lv2_atom_forge_is_object_type(&forge, event->body.type))
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
            if (object->body.otype != patchSet)
                continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get(object, patchProperty, &property, patchValue, &value, 0);
            if (property != nullptr && value != nullptr && value->type == forge.Float)
                reported[((const LV2_Atom_URID*)property)->body] = ((const LV2_Atom_Float*)value)->body;
        }
        return reported;
    }

    std::map<LV2_URID, StoredValue> save()
    {
        std::map<LV2_URID, StoredValue> stored;
        state->save(
            instance,
            [](LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t)
            {
                auto& s = (*(std::map<LV2_URID, StoredValue>*)h)[key];
                s.type = type;
                s.data.assign((const char*)value, (const char*)value + size);
                return (LV2_State_Status)LV2_STATE_SUCCESS;
            },
            &stored, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
        return stored;
    }

    LV2_State_Status restore(std::map<LV2_URID, StoredValue>& stored)
    {
        return state->restore(
            instance,
            [](LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
            {
                auto& map = *(std::map<LV2_URID, StoredValue>*)h;
                const auto it = map.find(key);
                if (it == map.end())
                    return nullptr;
                *size = it->second.data.size();
                *type = it->second.type;
                *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
                return it->second.data.data();
            },
            &stored, 0, nullptr);
    }

private:
    UridMap urids;
    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;
    const LV2_State_Interface* state = nullptr;
    int32_t maxBlock = (int32_t)block;
    std::array<LV2_Options_Option, 2> options{};
    std::array<std::vector<float>, 6> audio;
    std::vector<uint64_t> input = std::vector<uint64_t>(eventCapacity / 8);
    std::vector<uint64_t> output = std::vector<uint64_t>(eventCapacity / 8);
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    LV2_Atom_Forge forge{};
    LV2_URID patchSet = 0, patchGet = 0, patchProperty = 0, patchValue = 0;
};

class Lv2ParameterReports : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(host.load()) << "cannot load and instantiate " << PLINTH_LV2_PATH; }

    std::map<LV2_URID, float> everyDefault()
    {
        return {{host.propertyOf("mode"), 0.0f},       {host.propertyOf("division"), 1.0f},
                {host.propertyOf("depth"), 24.0f},     {host.propertyOf("threshold"), -30.0f},
                {host.propertyOf("shape"), 1.0f},      {host.propertyOf("syncReturn"), 72.0f},
                {host.propertyOf("recovery"), 100.0f}, {host.propertyOf("patternCount"), 10.0f}};
    }

    void expectValues(const std::map<LV2_URID, float>& reported, const std::map<LV2_URID, float>& expected)
    {
        for (const auto& [property, value] : expected)
        {
            const auto it = reported.find(property);
            ASSERT_NE(it, reported.end()) << "property " << property << " not reported";
            EXPECT_NEAR(it->second, value, 1.0e-3f) << "property " << property;
        }
    }

    MiniHost host;
};

TEST_F(Lv2ParameterReports, TheFirstBlockReportsEveryParameterThenOnlyWhatIsAsked)
{
    const auto first = host.run();
    EXPECT_EQ(first.size(), quill::numParameters);
    expectValues(first, everyDefault());

    EXPECT_TRUE(host.run().empty()) << "nothing changed, nothing asked";

    const auto all = host.run({}, true);
    EXPECT_EQ(all.size(), quill::numParameters) << "patch:Get without a property asks for everything";

    const auto one = host.run({{host.propertyOf("threshold"), std::nullopt}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one.begin()->second, -30.0f, 1.0e-3f);
}

TEST_F(Lv2ParameterReports, AHostsWriteIsNotAnsweredButShowsInTheNextAnswer)
{
    host.run();
    EXPECT_TRUE(host.run({{host.propertyOf("depth"), 11.5f}, {host.propertyOf("division"), 3.0f}}).empty());
    expectValues(host.run({}, true),
                 {{host.propertyOf("depth"), 11.5f}, {host.propertyOf("division"), 3.0f}});
}

TEST_F(Lv2ParameterReports, ARestoreIsReportedWholeEvenWhereNothingMoved)
{
    host.run();
    host.run({{host.propertyOf("depth"), 11.5f},
              {host.propertyOf("mode"), 1.0f},
              {host.propertyOf("syncInvert"), 1.0f}});
    auto saved = host.save();
    ASSERT_FALSE(saved.empty());

    host.run({{host.propertyOf("depth"), 30.0f}});
    ASSERT_EQ(host.restore(saved), LV2_STATE_SUCCESS);
    const auto afterRestore = host.run();
    EXPECT_EQ(afterRestore.size(), quill::numParameters)
        << "every parameter, also those the restore left alone";
    expectValues(afterRestore, {{host.propertyOf("depth"), 11.5f},
                                {host.propertyOf("mode"), 1.0f},
                                {host.propertyOf("syncInvert"), 1.0f},
                                {host.propertyOf("threshold"), -30.0f}});
    EXPECT_TRUE(host.run().empty());
}

} // namespace
