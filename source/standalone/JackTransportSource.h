#pragma once

#include "processor/StandaloneTransport.h"

#include <juce_core/juce_core.h>

#if PLINTH_WITH_JACK
#include <jack/jack.h>
#include <jack/transport.h>
#endif

namespace quill
{

#if PLINTH_WITH_JACK

// A JACK server's transport for the Standalone to follow: rolling or stopped, the frame, and tempo, metre and
// bar/beat when a timebase master publishes them. JACK's library is loaded at run time, so the Standalone
// starts as before where JACK is not installed; a server is never started, only joined.
class JackTransportSource : public StandaloneTransport::Source
{
public:
    JackTransportSource() = default;
    ~JackTransportSource() override;
    JackTransportSource(const JackTransportSource&) = delete;
    JackTransportSource& operator=(const JackTransportSource&) = delete;

    // Message thread. Joins the running server (the default one, or `serverName`) as a client of its own that
    // only reads the transport; false, with the reason in lastError(), when there is no library or no server.
    // Once connected it stays so until destruction, so the audio thread never queries a closed client.
    bool connect(const juce::String& serverName = {});
    const juce::String& lastError() const noexcept { return error; }

    // Any thread; the query is real-time safe in JACK.
    bool query(StandaloneTransport::ExternalPosition& position) const noexcept override;

private:
    using ClientOpen = jack_client_t* (*)(const char*, jack_options_t, jack_status_t*, ...);
    using ClientClose = int (*)(jack_client_t*);
    using TransportQuery = jack_transport_state_t (*)(const jack_client_t*, jack_position_t*);

    juce::DynamicLibrary library;
    ClientOpen clientOpen = nullptr;
    ClientClose clientClose = nullptr;
    TransportQuery transportQuery = nullptr;
    jack_client_t* client = nullptr;
    juce::String error;
};

#else

// Builds without JACK (Windows): the Standalone offers no JACK following, and this source never connects.
class JackTransportSource : public StandaloneTransport::Source
{
public:
    bool connect(const juce::String& = {}) { return false; }
    const juce::String& lastError() const noexcept { return error; }
    bool query(StandaloneTransport::ExternalPosition&) const noexcept override { return false; }

private:
    juce::String error{"This build of PLINTH has no JACK."};
};

#endif

} // namespace quill
