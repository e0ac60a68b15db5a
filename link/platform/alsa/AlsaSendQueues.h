#pragma once

#include "link/platform/HvMidiPlatform.h"
#include "link/platform/alsa/AlsaDeviceTable.h"

#if ! JUCE_MAC

#include <deque>
#include <iterator>
#include <map>
#include <vector>

namespace hv_alsa
{

/** The messages waiting to leave, one queue per destination, so that a destination that
    refuses them (a unit that stopped reading, a device whose output buffer is full) holds up
    only its own messages. Each queue is bounded: when a message arrives at a full queue the
    oldest waiting one is given up, since the newer ones carry the unit's current values. Holds
    the requests only; completing them is the owner's. Not thread-safe: its owner locks. */
class AlsaSendQueues
{
public:
    using Request = MIDISysexSendRequest*;

    enum class Outcome
    {
        left,    // it is on its way
        refused, // no room at the destination now: it waits, and so do the ones behind it
        failed   // it can never leave (the destination is gone): given up
    };

    explicit AlsaSendQueues (size_t capacityPerDestination) : capacity (capacityPerDestination) {}

    /** Queues the request behind the others to its destination; returns the oldest one of
        that destination, given up, when its queue was full, else nullptr. */
    Request push (AlsaAddress destination, Request request);

    /** Hands each destination's messages, oldest first, to output (destination, request),
        which answers an Outcome, until that destination refuses one. The ones that left or
        failed are appended to finished. */
    template <typename Output>
    void offer (Output&& output, std::vector<Request>& finished)
    {
        for (auto entry = queues.begin(); entry != queues.end();)
        {
            auto& queue = entry->second;

            while (! queue.empty())
            {
                const auto outcome = output (entry->first, queue.front());

                if (outcome == Outcome::refused)
                    break;

                finished.push_back (queue.front());
                queue.pop_front();
            }

            entry = queue.empty() ? queues.erase (entry) : std::next (entry);
        }
    }

    /** Gives up everything still waiting, appending it to into. */
    void takeAll (std::vector<Request>& into);

    bool empty() const { return queues.empty(); }
    size_t waitingFor (AlsaAddress destination) const;

private:
    const size_t capacity;
    std::map<AlsaAddress, std::deque<Request>> queues; // only non-empty ones
};

} // namespace hv_alsa

#endif
