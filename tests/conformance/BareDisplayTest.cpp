// The editor on a display where no window manager has ever run, in a host that keeps Xlib's default error
// handling: any X error there ends the host. This process starts its own virtual X server, so that nothing
// but this test is connected to it, and records every X error instead of exiting.
#include "BuiltVst3.h"
#include "editor/platform/WindowManagerAtoms.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace
{

// An Xvfb of our own; it picks a free display number and tells it through a pipe.
class PrivateXServer
{
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In this order: the read end may itself be descriptor 3.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* args[] = {
            const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"),   const_cast<char*>("3"),
            const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),          const_cast<char*>("-screen"),
            const_cast<char*>("0"),         const_cast<char*>("1280x1024x24"), nullptr};
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0)
        {
            pid = -1;
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        name = ":" + number;
        return true;
    }

    ~PrivateXServer()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string name;

private:
    pid_t pid = -1;
};

PrivateXServer server;
bool serverStarted = false;

struct RecordedError
{
    int code;
    int request;
    unsigned long resource;
};
std::vector<RecordedError> errors;

int recordError(Display*, XErrorEvent* event)
{
    errors.push_back({event->error_code, event->request_code, event->resourceid});
    return 0;
}

std::string describe(const std::vector<RecordedError>& list)
{
    std::string text;
    for (const auto& e : list)
        text += "error " + std::to_string(e.code) + " on request " + std::to_string(e.request) +
                " (resource 0x" + juce::String::toHexString((juce::int64)e.resource).toStdString() + ")\n";
    return text;
}

void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

bool atomExists(Display* display, const char* name)
{
    return XInternAtom(display, name, True) != None;
}

TEST(BareDisplay, HostedEditorOpensResizesAndClosesWithoutAnXError)
{
    if (!serverStarted)
        GTEST_SKIP() << "Xvfb could not be started (Debian package xvfb)";

    Display* probe = XOpenDisplay(server.name.c_str());
    ASSERT_NE(probe, nullptr);
    ASSERT_FALSE(atomExists(probe, "WM_PROTOCOLS")) << "the display is not bare";

    // Installed after the framework has set up its own connection, so nothing replaces it.
    const auto previousHandler = XSetErrorHandler(recordError);
    errors.clear();

    auto plugin = test_support::loadBuiltVst3(PLINTH_VST3_PATH, 48000.0, 512);
    ASSERT_NE(plugin, nullptr) << "no VST3 at " << PLINTH_VST3_PATH;
    plugin->prepareToPlay(48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    // The host has built the plug-in's editor but opened no window yet: the plug-in created the names itself.
    for (const char* name : {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE",
                             "_NET_WM_STATE", "_MOTIF_WM_HINTS"})
        EXPECT_TRUE(atomExists(probe, name)) << name;

    // This process is also the host, whose window holds the plug-in's: the host's framework reads its table
    // again too (a host not built on the framework has its own window code).
    quill::ensureWindowManagerAtoms();
    editor->addToDesktop(0);
    editor->setVisible(true);
    pump(100);
    for (const int width : {560, 1680, 1120})
    {
        editor->setSize(width, width * 776 / 1120);
        pump(60);
    }
    editor->setVisible(false);
    pump(100);
    editor.reset();
    pump(100);
    plugin->releaseResources();
    plugin.reset();
    pump(50);
    XSync(probe, False);

    EXPECT_TRUE(errors.empty()) << describe(errors);
    XSetErrorHandler(previousHandler);
    XCloseDisplay(probe);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    serverStarted = server.start();
    if (serverStarted)
        setenv("DISPLAY", server.name.c_str(), 1);
    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    return result;
}
