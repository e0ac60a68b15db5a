/*
 * Runs a simulated MIDI unit as its own ALSA sequencer client with one port, served by a
 * background thread that polls both the sequencer and a private control pipe. Incoming
 * system-exclusive events go to the UnitCore, and any non-empty reply is sent back to the port's
 * subscribers. Every send, from any thread, passes through output, which serialises under
 * outputLock; remakePort holds the same lock. Other threads steer the reader only by writing
 * one-byte commands into the pipe.
 */
#include "SequencerUnit.h"

#include <alsa/asoundlib.h>

#include <poll.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace guest_test
{

namespace
{
// Single-byte commands written into the control pipe: stop ends the reader thread, and look-again
// wakes it so it re-reads the reading flag.
constexpr char stopCommand = 's';
constexpr char lookAgainCommand = 'l';
} // namespace

SequencerUnit::SequencerUnit (Options options) : unit (options.serialNumber, options.answersQuery), settings (std::move (options))
{
    if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
        throw std::runtime_error ("the unit cannot open the sequencer");

    snd_seq_set_client_name (seq, settings.name.c_str());
    snd_seq_set_client_pool_input (seq, (size_t) settings.inputPool); // the default holds a burst while this slow thread catches up
    clientNumber = snd_seq_client_id (seq);

    // The pipe must exist before the thread starts, because run polls its read end from the first
    // iteration.
    if (! makePort() || ::pipe (controlPipe) != 0)
        throw std::runtime_error ("the unit cannot make its port");

    // Started last, once the sequencer handle, port and pipe are all set, since run uses each of
    // them.
    thread = std::thread ([this] { run(); });
}

SequencerUnit::~SequencerUnit()
{
    // The stop command must come before join, or poll would block forever; the sequencer is closed
    // only after the thread has exited.
    nudge (stopCommand);
    thread.join();
    snd_seq_close (seq);
    ::close (controlPipe[0]);
    ::close (controlPipe[1]);
}

bool SequencerUnit::makePort()
{
    const auto caps = settings.capabilities != 0 ? settings.capabilities
                                                 : SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE
                                                       | SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_DUPLEX;
    portNumber = snd_seq_create_simple_port (seq, (settings.name + " MIDI 1").c_str(), caps,
                                             SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE);
    return portNumber >= 0;
}

bool SequencerUnit::remakePort()
{
    const std::lock_guard<std::mutex> hold (outputLock);
    const auto before = portNumber;
    // Succeeds only if the new port got the old number, so the unit keeps the same address.
    return snd_seq_delete_simple_port (seq, portNumber) == 0 && makePort() && portNumber == before;
}

void SequencerUnit::nudge (char command)
{
    // The write result is ignored; if it fails, the thread is not woken.
    [[maybe_unused]] auto written = ::write (controlPipe[1], &command, 1);
}

void SequencerUnit::stopReading()
{
    // The flag is set before the nudge, so the thread sees the new value when it wakes and widens
    // or narrows its poll set.
    reading = false;
    nudge (lookAgainCommand);
}

void SequencerUnit::resumeReading()
{
    reading = true;
    nudge (lookAgainCommand);
}

void SequencerUnit::run()
{
    // Slot 0 holds the control pipe and the sequencer's descriptors follow, so polling a count of
    // 1 watches only the pipe. For example, one sequencer descriptor gives two slots.
    std::vector<pollfd> fds ((size_t) snd_seq_poll_descriptors_count (seq, POLLIN) + 1);
    snd_seq_poll_descriptors (seq, fds.data() + 1, (unsigned int) fds.size() - 1, POLLIN);
    fds[0] = { controlPipe[0], POLLIN, 0 };

    for (;;)
    {
        // Stalled, it watches only its control pipe.
        ::poll (fds.data(), reading ? fds.size() : 1, -1);

        if (fds[0].revents != 0)
        {
            char command = 0;
            if (::read (controlPipe[0], &command, 1) == 1 && command == stopCommand)
                return;
        }

        // While stalled, unread events stay in the sequencer's input pool.
        if (! reading)
            continue;

        snd_seq_event_t* event = nullptr;

        // The client was opened non-blocking, so input returns a negative code once the queue is
        // drained, which ends this loop.
        while (snd_seq_event_input (seq, &event) >= 0 && event != nullptr)
        {
            if (event->type != SND_SEQ_EVENT_SYSEX)
                continue;

            const auto* bytes = static_cast<const uint8_t*> (event->data.ext.ptr);
            const auto reply = unit.receive (Bytes (bytes, bytes + event->data.ext.len));

            if (! reply.empty())
                sendSysex (reply);
        }
    }
}

bool SequencerUnit::output (snd_seq_event_t& event)
{
    snd_seq_ev_set_source (&event, portNumber);
    snd_seq_ev_set_subs (&event);
    snd_seq_ev_set_direct (&event);

    const std::lock_guard<std::mutex> hold (outputLock);

    // Retries a full sequencer up to 200 times, sleeping 1 ms each time, which is roughly 200 ms
    // before giving up with false.
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        const auto result = snd_seq_event_output_direct (seq, &event);

        if (result != -EAGAIN)
            return result >= 0;

        ::usleep (1000);
    }

    return false;
}

bool SequencerUnit::sendSysex (const Bytes& bytes)
{
    snd_seq_event_t event;
    snd_seq_ev_clear (&event);
    event.type = SND_SEQ_EVENT_SYSEX;
    // Marks the event as variable-length, so the sequencer takes the payload from ext.ptr and
    // ext.len.
    event.flags = static_cast<unsigned char> ((event.flags & ~SND_SEQ_EVENT_LENGTH_MASK) | SND_SEQ_EVENT_LENGTH_VARIABLE);
    event.data.ext.len = static_cast<unsigned int> (bytes.size());
    // The cast only satisfies ALSA's non-const field; the event is output directly while the bytes
    // are still alive.
    event.data.ext.ptr = const_cast<uint8_t*> (bytes.data());
    return output (event);
}

bool SequencerUnit::sendNoteOn (int note)
{
    snd_seq_event_t event;
    snd_seq_ev_clear (&event);
    event.type = SND_SEQ_EVENT_NOTEON;
    event.data.note.channel = 0;
    event.data.note.note = static_cast<unsigned char> (note);
    event.data.note.velocity = 100;
    return output (event);
}

bool SequencerUnit::sendController (int number, int value)
{
    snd_seq_event_t event;
    snd_seq_ev_clear (&event);
    event.type = SND_SEQ_EVENT_CONTROLLER;
    event.data.control.channel = 0;
    event.data.control.param = static_cast<unsigned int> (number);
    event.data.control.value = value;
    return output (event);
}

} // namespace guest_test
