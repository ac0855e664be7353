// The built VST3's editor in a host of our own that is not built on the framework: the host gives the view a
// frame with a run loop, attaches the view to an X window, services the descriptors the plug-in registered,
// and closes the view either the way Steinberg's example host does (the frame cleared first, then removed())
// or the usual way (removed() first). Whatever the order, no handler may stay registered on the host's run
// loop once the view is closed: the host would call it after the plug-in freed it. One process, because the
// plug-in module's framework state lives as long as the module.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace
{

using namespace Steinberg;

// The SDK's interfaces have no virtual destructors: objects are released through their reference counts.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The queryInterface of a host object that offers one interface besides FUnknown.
template <typename Interface> tresult offer(Interface* self, const TUID queried, void** obj)
{
    if (FUnknownPrivate::iidEqual(queried, Interface::iid) ||
        FUnknownPrivate::iidEqual(queried, FUnknown::iid))
    {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// The host's run loop, holding a reference to every handler it was given and releasing what is still
// registered when it goes. Steinberg's example host keeps one handler per descriptor, refuses a descriptor it
// already has, and drops one descriptor per unregisterEventHandler call; other hosts drop all of a handler's
// descriptors at once.
class RunLoop final : public Linux::IRunLoop
{
public:
    explicit RunLoop(bool dropsOneDescriptorPerCall) : oneAtATime(dropsOneDescriptorPerCall) {}

    ~RunLoop()
    {
        for (auto& [fd, handler] : handlers)
            handler->release();
        for (auto& [timer, interval] : timers)
            timer->release();
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr || handlers.count(fd) != 0)
            return kInvalidArgument;
        handler->addRef();
        handlers.emplace(fd, handler);
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        bool found = false;
        for (auto it = handlers.begin(); it != handlers.end();)
        {
            if (it->second != handler)
            {
                ++it;
                continue;
            }
            it->second->release();
            it = handlers.erase(it);
            found = true;
            if (oneAtATime)
                break;
        }
        return found ? kResultTrue : kResultFalse;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* timer, Linux::TimerInterval ms) override
    {
        if (timer == nullptr)
            return kInvalidArgument;
        if (timers.try_emplace(timer, ms).second)
            timer->addRef();
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* timer) override
    {
        const auto it = timers.find(timer);
        if (it == timers.end())
            return kInvalidArgument;
        it->first->release();
        timers.erase(it);
        return kResultTrue;
    }

    // One turn of the host's loop: the ready descriptors and every timer.
    void service()
    {
        std::vector<std::pair<int, Linux::IEventHandler*>> ready;
        for (auto& [fd, handler] : handlers)
        {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 0) > 0)
                ready.emplace_back(fd, handler);
        }
        for (auto& [fd, handler] : ready)
            if (const auto it = handlers.find(fd); it != handlers.end() && it->second == handler)
                handler->onFDIsSet(fd);
        std::vector<Linux::ITimerHandler*> due;
        for (auto& [timer, interval] : timers)
            due.push_back(timer);
        for (auto* timer : due)
            if (timers.count(timer) != 0)
                timer->onTimer();
    }

    size_t registeredDescriptors() const { return handlers.size(); }

    tresult PLUGIN_API queryInterface(const TUID queried, void** obj) override
    {
        return offer<Linux::IRunLoop>(this, queried, obj);
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    const bool oneAtATime;
    std::map<int, Linux::IEventHandler*> handlers;
    std::map<Linux::ITimerHandler*, Linux::TimerInterval> timers;
};

class Frame final : public IPlugFrame
{
public:
    explicit Frame(RunLoop& loop) : runLoop(loop) {}

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override
    {
        return view != nullptr && size != nullptr ? view->onSize(size) : kInvalidArgument;
    }
    tresult PLUGIN_API queryInterface(const TUID queried, void** obj) override
    {
        // The frame leads to the window's run loop, as in Steinberg's example host.
        if (FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid))
            return offer<Linux::IRunLoop>(&runLoop, queried, obj);
        return offer<IPlugFrame>(this, queried, obj);
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    RunLoop& runLoop;
};

class HostApplication final : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        const char16_t text[] = u"PLINTH frame order host";
        std::memcpy(name, text, sizeof(text));
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kResultFalse;
    }
    tresult PLUGIN_API queryInterface(const TUID queried, void** obj) override
    {
        return offer<Vst::IHostApplication>(this, queried, obj);
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

template <typename Interface> Interface* queryFrom(FUnknown* object)
{
    void* result = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(result);
}

enum class CloseOrder
{
    frameFirst,  // setFrame(nullptr), then removed(): Steinberg's example host
    removedFirst // removed(), then setFrame(nullptr)
};

// One plug-in instance: its component and controller, connected as a host connects them.
struct Instance
{
    bool create(IPluginFactory& factory, Vst::IHostApplication& host)
    {
        for (int32 i = 0; i < factory.countClasses(); ++i)
        {
            PClassInfo info;
            factory.getClassInfo(i, &info);
            if (std::strcmp(info.category, kVstAudioEffectClass) == 0)
                factory.createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
        }
        TUID controllerId;
        if (component == nullptr || component->initialize(&host) != kResultOk ||
            component->getControllerClassId(controllerId) != kResultTrue)
            return false;
        factory.createInstance(controllerId, Vst::IEditController::iid,
                               reinterpret_cast<void**>(&controller));
        if (controller == nullptr || controller->initialize(&host) != kResultOk)
            return false;
        componentPoint = queryFrom<Vst::IConnectionPoint>(component);
        controllerPoint = queryFrom<Vst::IConnectionPoint>(controller);
        if (componentPoint == nullptr || controllerPoint == nullptr)
            return false;
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
        return true;
    }

    void destroy()
    {
        if (controllerPoint != nullptr && componentPoint != nullptr)
        {
            controllerPoint->disconnect(componentPoint);
            componentPoint->disconnect(controllerPoint);
        }
        for (auto* point : {controllerPoint, componentPoint})
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
};

// The host's side: two run loops and two frames (two editor windows of a host that gives each window its
// own), the loops in one array so that the first has the lower address.
struct EditorFrameOrder : testing::TestWithParam<bool>
{
    void SetUp() override
    {
        loops = std::make_unique<std::array<RunLoop, 2>>(
            std::array<RunLoop, 2>{RunLoop(GetParam()), RunLoop(GetParam())});
        frames[0] = std::make_unique<Frame>((*loops)[0]);
        frames[1] = std::make_unique<Frame>((*loops)[1]);
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run to include the editor)";
        module = dlopen(PLINTH_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(module, "ModuleEntry"));
        auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(module, "GetPluginFactory"));
        ASSERT_TRUE(entry != nullptr && getFactory != nullptr);
        ASSERT_TRUE(entry(module));
        factory = getFactory();
        ASSERT_NE(factory, nullptr);
        for (auto& instance : instances)
            ASSERT_TRUE(instance.create(*factory, hostApplication));
        for (auto& window : parents)
        {
            window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1120, 776, 0, 0, 0);
            XMapWindow(display, window);
        }
        XSync(display, False);
    }

    void TearDown() override
    {
        if (display == nullptr)
            return;
        for (auto& instance : instances)
            instance.destroy();
        if (factory != nullptr)
            factory->release();
        if (auto exit =
                reinterpret_cast<bool (*)()>(module != nullptr ? dlsym(module, "ModuleExit") : nullptr))
            exit();
        for (auto window : parents)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
        // The host's run loops go last and release whatever is still registered on them: a handler the
        // plug-in has freed by now is a read of freed memory.
    }

    RunLoop& loop(int i) { return (*loops)[(size_t)i]; }

    // The host's loops turn a few times.
    void serviceLoops()
    {
        for (int i = 0; i < 10; ++i)
        {
            loop(0).service();
            loop(1).service();
            XSync(display, False);
            juce::Thread::sleep(5);
        }
    }

    IPlugView* open(int i)
    {
        IPlugView* view = instances[(size_t)i].controller->createView(Vst::ViewType::kEditor);
        if (view == nullptr)
            return nullptr;
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
        EXPECT_EQ(view->setFrame(frames[(size_t)i].get()), kResultTrue);
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(parents[(size_t)i]), kPlatformTypeX11EmbedWindowID),
                  kResultTrue);
        serviceLoops();
        return view;
    }

    static void close(IPlugView* view, CloseOrder order)
    {
        if (order == CloseOrder::frameFirst)
        {
            view->setFrame(nullptr);
            view->removed();
        }
        else
        {
            view->removed();
            view->setFrame(nullptr);
        }
        view->release();
    }

    // Opens the first instance's editor, lets the host's loop run, closes it in the given order.
    void openAndClose(CloseOrder order)
    {
        IPlugView* view = open(0);
        ASSERT_NE(view, nullptr);
        EXPECT_GT(loop(0).registeredDescriptors(), 0u) << "the open editor uses the host's run loop";
        close(view, order);
        EXPECT_EQ(loop(0).registeredDescriptors(), 0u)
            << "a handler stays registered on the host's run loop after the editor closed";
        loop(0).service();
    }

    Display* display = nullptr;
    std::array<::Window, 2> parents{};
    void* module = nullptr;
    IPluginFactory* factory = nullptr;
    std::array<Instance, 2> instances;
    HostApplication hostApplication;
    std::unique_ptr<std::array<RunLoop, 2>> loops;
    std::array<std::unique_ptr<Frame>, 2> frames;
};

TEST_P(EditorFrameOrder, NoHandlerStaysRegisteredWhicheverWayTheHostClosesTheEditor)
{
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        openAndClose(CloseOrder::frameFirst);
        openAndClose(CloseOrder::removedFirst);
        if (HasFailure())
            break;
    }
    // Twice more in the example host's order, so that the last editor to go is closed that way.
    openAndClose(CloseOrder::frameFirst);
    openAndClose(CloseOrder::frameFirst);
}

TEST_P(EditorFrameOrder, AnEditorClosedFrameFirstLeavesItsWindowsRunLoopWhileAnotherStaysOpen)
{
    // Two instances' editors in two windows, each window with its own run loop; the plug-in's handler is
    // shared by both editors.
    IPlugView* first = open(0);
    IPlugView* second = open(1);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    close(first, CloseOrder::frameFirst);
    serviceLoops();
    EXPECT_EQ(loop(0).registeredDescriptors(), 0u) << "the closed window's run loop still calls the plug-in";
    EXPECT_GT(loop(1).registeredDescriptors(), 0u) << "the open editor keeps its run loop";
    close(second, CloseOrder::frameFirst);
    EXPECT_EQ(loop(0).registeredDescriptors() + loop(1).registeredDescriptors(), 0u);
}

// (Xlib defines Bool: the two values are spelled out.)
INSTANTIATE_TEST_SUITE_P(HostRunLoops, EditorFrameOrder, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p)
                         { return p.param ? "DropsOneDescriptorPerCall" : "DropsAllAtOnce"; });

} // namespace
