/*
 * Keeps one bounded queue of waiting requests per destination, giving up the oldest on overflow
 * and handing over every queue at once.
 */
#include "link/platform/alsa/AlsaSendQueues.h"

#if ! JUCE_MAC

namespace hv_alsa
{

AlsaSendQueues::Request AlsaSendQueues::push (AlsaAddress destination, Request request)
{
    auto& queue = queues[destination];
    queue.push_back (request);

    // With capacity 64, the 65th push returns the front request; the new one always stays queued.
    if (queue.size() <= capacity)
        return nullptr;

    const auto oldest = queue.front();
    queue.pop_front();
    return oldest;
}

void AlsaSendQueues::takeAll (std::vector<Request>& into)
{
    for (auto& entry : queues)
        into.insert (into.end(), entry.second.begin(), entry.second.end());

    queues.clear();
}

size_t AlsaSendQueues::waitingFor (AlsaAddress destination) const
{
    const auto found = queues.find (destination);
    return found != queues.end() ? found->second.size() : 0;
}

} // namespace hv_alsa

#endif
