// The Standalone following a real JACK server's transport: a dummy-driver server of the test's own, a client
// of the test's that is timebase master (100 BPM, 3/4) and starts and stops the transport, and the
// Standalone's transport reading it through the JACK library it loads itself. Skipped without jackd.
#include "processor/StandaloneTransport.h"
#include "standalone/JackTransportSource.h"
#include "standalone/TransportBar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using quill::JackTransportSource;
using quill::StandaloneTransport;
using quill::TransportBar;

// What the test's timebase master publishes: 100 BPM in 3/4, counted from frame 0.
void publishBarsAndBeats(jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void*)
{
    const double beats = (double)pos->frame / (double)pos->frame_rate * 100.0 / 60.0;
    pos->valid = JackPositionBBT;
    pos->beats_per_bar = 3.0f;
    pos->beat_type = 4.0f;
    pos->ticks_per_beat = 1920.0;
    pos->beats_per_minute = 100.0;
    pos->bar = (int32_t)std::floor(beats / 3.0) + 1;
    const double inBar = beats - 3.0 * (pos->bar - 1);
    pos->beat = (int32_t)std::floor(inBar) + 1;
    pos->tick = (int32_t)((inBar - std::floor(inBar)) * 1920.0);
    pos->bar_start_tick = 0.0;
}

class JackServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!juce::File("/usr/bin/jackd").existsAsFile())
            GTEST_SKIP() << "jackd is not installed";
        name = "plinth-test-" + juce::String(getpid());
        const std::string serverName = name.toStdString(); // nothing is allocated after the fork
        server = fork();
        if (server == 0)
        {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execl("/usr/bin/jackd", "jackd", "-n", serverName.c_str(), "--no-realtime", "-d", "dummy", "-r",
                  "48000", "-p", "256", (char*)nullptr);
            _exit(127);
        }
        ASSERT_GT(server, 0);
        // The server is up once a client can join it.
        for (int i = 0; i < 100 && master == nullptr; ++i)
        {
            jack_status_t status{};
            master =
                jack_client_open("plinth-test-master", (jack_options_t)(JackNoStartServer | JackServerName),
                                 &status, name.toRawUTF8());
            if (master == nullptr)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(master, nullptr) << "the dummy JACK server did not start";
        ASSERT_EQ(jack_set_timebase_callback(master, 0, publishBarsAndBeats, nullptr), 0);
        ASSERT_EQ(jack_activate(master), 0);
    }

    void TearDown() override
    {
        if (master != nullptr)
        {
            jack_transport_stop(master);
            jack_client_close(master);
        }
        if (server > 0)
        {
            // Asked to stop, the server removes its shared memory and sockets; killed, it would leave them.
            ::kill(server, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && waitpid(server, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waitpid(server, &status, WNOHANG) == 0)
            {
                ::kill(server, SIGKILL);
                waitpid(server, &status, 0);
            }
        }
    }

    // Reads positions until `done` holds for one, for at most two seconds.
    template <typename Condition>
    juce::AudioPlayHead::PositionInfo waitFor(StandaloneTransport& t, Condition done)
    {
        juce::AudioPlayHead::PositionInfo info;
        for (int i = 0; i < 200; ++i)
        {
            info = *t.getPosition();
            t.advance(256, 48000.0);
            if (done(info))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return info;
    }

    // The Standalone's bar following JACK: its tempo, metre and bar and beat, also while JACK is stopped.
    void theBarShowsWhatItFollows(JackTransportSource& jack)
    {
        // The bar over a transport that follows the same server (one server per test process: two dummy
        // servers starting and stopping side by side disturb each other's shared memory).
        StandaloneTransport t;
        juce::PropertySet settings;
        settings.setValue(TransportBar::followJackKey, true);
        TransportBar bar(t, &settings, &jack);
        bar.isOnJack = [] { return true; };
        bar.refresh();
        ASSERT_TRUE(t.isFollowing());

        // JACK stopped at bar 7 of its 3/4 at 100 BPM: 18 beats of 0.6 s.
        jack_transport_locate(master, (jack_nframes_t)(18 * 0.6 * 48000.0) + 48); // and a millisecond
        waitFor(t, [&](const auto&) { return t.isShownTempoFollowed() && t.getShownPpq() > 17.9; });
        bar.refresh();
        EXPECT_EQ(bar.getPositionLabel().getText(), "JACK  Bar 7  Beat 1");
        EXPECT_EQ(bar.getTempoBox().getTextFromValue(bar.getTempoBox().getValue()), "100.0 BPM");
        EXPECT_FALSE(bar.getTempoBox().isEnabled()) << "JACK's tempo is not the bar's to change";
        EXPECT_EQ(bar.getSignatureBox().getText(), "3/4");

        // Following ends: the bar shows and edits the Standalone's own transport again, from bar 1.
        settings.setValue(TransportBar::followJackKey, false);
        bar.isOnJack = [] { return false; };
        bar.refresh();
        waitFor(t, [](const auto&) { return true; });
        bar.refresh();
        EXPECT_EQ(bar.getPositionLabel().getText(), "Bar 1  Beat 1");
        EXPECT_EQ(bar.getTempoBox().getTextFromValue(bar.getTempoBox().getValue()), "120.0 BPM");
        EXPECT_TRUE(bar.getTempoBox().isEnabled());
        EXPECT_EQ(bar.getSignatureBox().getText(), "4/4");
    }

    juce::String name;
    pid_t server = -1;
    jack_client_t* master = nullptr;
};

TEST_F(JackServer, TheStandaloneFollowsItsTransportTempoAndMetre)
{
    JackTransportSource jack;
    ASSERT_TRUE(jack.connect(name)) << jack.lastError();
    StandaloneTransport t;
    t.setPlaying(true); // our own transport plays; following, JACK's decides
    t.follow(&jack);

    const auto stopped = waitFor(t, [](const auto& i) { return !i.getIsPlaying(); });
    EXPECT_FALSE(stopped.getIsPlaying());

    jack_transport_start(master);
    const auto rolling =
        waitFor(t, [](const auto& i) { return i.getIsPlaying() && *i.getPpqPosition() > 0.0; });
    ASSERT_TRUE(rolling.getIsPlaying());
    EXPECT_DOUBLE_EQ(*rolling.getBpm(), 100.0);
    EXPECT_EQ(rolling.getTimeSignature()->numerator, 3);
    EXPECT_EQ(rolling.getTimeSignature()->denominator, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto later = *t.getPosition();
    // 300 ms at 100 BPM is half a beat; allow for the dummy driver's period and the scheduler.
    EXPECT_GT(*later.getPpqPosition() - *rolling.getPpqPosition(), 0.3);
    EXPECT_NEAR(*later.getPpqPositionOfLastBarStart(),
                3.0 * std::floor(*later.getPpqPosition() / 3.0 + 1.0e-9), 1.0e-6);

    jack_transport_stop(master);
    EXPECT_FALSE(waitFor(t, [](const auto& i) { return !i.getIsPlaying(); }).getIsPlaying());
    theBarShowsWhatItFollows(jack);
}

TEST(JackTransportSource, WithoutAServerItSaysSoAndTheTransportKeepsItsOwn)
{
    JackTransportSource jack;
    EXPECT_FALSE(jack.connect("plinth-no-such-server-" + juce::String(getpid())));
    EXPECT_TRUE(jack.lastError().isNotEmpty());
    StandaloneTransport::ExternalPosition p;
    EXPECT_FALSE(jack.query(p));
    StandaloneTransport t;
    t.follow(&jack);
    EXPECT_DOUBLE_EQ(*t.getPosition()->getBpm(), 120.0);
}

} // namespace
