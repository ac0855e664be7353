#include "standalone/JackTransportSource.h"

namespace quill
{

JackTransportSource::~JackTransportSource()
{
    if (client != nullptr && clientClose != nullptr)
        clientClose(client);
}

bool JackTransportSource::connect(const juce::String& serverName)
{
    if (client != nullptr)
        return true;
    if (clientOpen == nullptr)
    {
        if (!library.open("libjack.so.0"))
        {
            error = "JACK is not installed";
            return false;
        }
        clientOpen = reinterpret_cast<ClientOpen>(library.getFunction("jack_client_open"));
        clientClose = reinterpret_cast<ClientClose>(library.getFunction("jack_client_close"));
        transportQuery = reinterpret_cast<TransportQuery>(library.getFunction("jack_transport_query"));
        if (clientOpen == nullptr || clientClose == nullptr || transportQuery == nullptr)
        {
            clientOpen = nullptr;
            error = "The JACK library lacks the transport functions";
            return false;
        }
    }
    jack_status_t status{};
    const int options = JackNoStartServer | (serverName.isNotEmpty() ? JackServerName : 0);
    client = serverName.isNotEmpty()
                 ? clientOpen("PLINTH transport", (jack_options_t)options, &status, serverName.toRawUTF8())
                 : clientOpen("PLINTH transport", (jack_options_t)options, &status);
    if (client == nullptr)
    {
        error = "No JACK server is running";
        return false;
    }
    error.clear();
    return true;
}

bool JackTransportSource::query(StandaloneTransport::ExternalPosition& out) const noexcept
{
    if (client == nullptr)
        return false;
    jack_position_t position{};
    const auto state = transportQuery(client, &position);
    out.rolling = state == JackTransportRolling;
    out.frame = (int64_t)position.frame;
    out.frameRate = (double)position.frame_rate;
    out.hasBarBeat = (position.valid & JackPositionBBT) != 0;
    if (out.hasBarBeat)
    {
        out.bpm = position.beats_per_minute;
        out.beatsPerBar = (double)position.beats_per_bar;
        out.beatType = (double)position.beat_type;
        out.bar = position.bar;
        out.beat = position.beat;
        out.tick = (double)position.tick;
        out.ticksPerBeat = position.ticks_per_beat;
    }
    return true;
}

} // namespace quill
