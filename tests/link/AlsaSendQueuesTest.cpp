/*
 * Exercises AlsaSendQueues, which keeps a first-in, first-out queue of sysex requests for each
 * destination, up to the capacity given at construction. push returns the oldest request it had to
 * drop when the queue is full, or null otherwise. offer hands each queue's requests to the output
 * callback in order. A refused request stops that destination's queue with the request still at
 * its head, while requests that were left or failed go to the finished list. takeAll empties every
 * queue into one list.
 */
#include "link/platform/alsa/AlsaSendQueues.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using hv_alsa::AlsaAddress;
using hv_alsa::AlsaSendQueues;
using Outcome = AlsaSendQueues::Outcome;

namespace
{

const AlsaAddress stalled { 129, 0 };
const AlsaAddress healthy { 130, 0 };
const AlsaAddress gone { 131, 0 };

/** Requests told apart by their address. */
struct Requests
{
    MIDISysexSendRequest* operator[] (size_t i) { return &storage.at (i); }
    // One hundred requests, never resized, so the pointers the queues hold stay valid for the
    // whole test.
    std::vector<MIDISysexSendRequest> storage = std::vector<MIDISysexSendRequest> (100);
};

TEST (AlsaSendQueuesTest, ADestinationThatRefusesHoldsUpOnlyItsOwnMessagesInOrder)
{
    AlsaSendQueues queues (8);
    Requests r;

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (queues.push (stalled, r[i]), nullptr);
        EXPECT_EQ (queues.push (healthy, r[10 + i]), nullptr);
        EXPECT_EQ (queues.push (gone, r[20 + i]), nullptr);
    }

    std::vector<MIDISysexSendRequest*> offered, finished;
    const auto output = [&] (AlsaAddress destination, MIDISysexSendRequest* request)
    {
        offered.push_back (request);
        // A failed request is finished just like one that was left; only a refusal keeps a request
        // waiting.
        return destination == stalled ? Outcome::refused : destination == gone ? Outcome::failed : Outcome::left;
    };

    queues.offer (output, finished);

    // The stalled one was offered its oldest only; the others all of theirs, in order.
    EXPECT_EQ (offered, (std::vector<MIDISysexSendRequest*> { r[0], r[10], r[11], r[12], r[20], r[21], r[22] }));
    EXPECT_EQ (finished, (std::vector<MIDISysexSendRequest*> { r[10], r[11], r[12], r[20], r[21], r[22] }));
    EXPECT_EQ (queues.waitingFor (stalled), 3u);
    EXPECT_EQ (queues.waitingFor (healthy), 0u);

    // Once it takes them, they leave oldest first.
    offered.clear();
    finished.clear();
    queues.offer ([&] (AlsaAddress, MIDISysexSendRequest* request) { offered.push_back (request); return Outcome::left; }, finished);
    EXPECT_EQ (finished, (std::vector<MIDISysexSendRequest*> { r[0], r[1], r[2] }));
    EXPECT_TRUE (queues.empty());
}

TEST (AlsaSendQueuesTest, AFullQueueGivesUpItsOldestAndEverythingCanBeGivenUp)
{
    AlsaSendQueues queues (4);
    Requests r;
    std::vector<MIDISysexSendRequest*> givenUp;

    for (size_t i = 0; i < 10; ++i)
        if (auto* oldest = queues.push (stalled, r[i]))
            givenUp.push_back (oldest);

    queues.push (healthy, r[50]);

    // The capacity is 4 and ten requests are pushed, so the six oldest are dropped in order, r[0]
    // through r[5].
    EXPECT_EQ (givenUp, (std::vector<MIDISysexSendRequest*> { r[0], r[1], r[2], r[3], r[4], r[5] }));
    EXPECT_EQ (queues.waitingFor (stalled), 4u);
    EXPECT_EQ (queues.waitingFor (healthy), 1u);

    std::vector<MIDISysexSendRequest*> rest;
    queues.takeAll (rest);
    // Compared as a set because the order across destinations is not checked.
    EXPECT_EQ (std::set<MIDISysexSendRequest*> (rest.begin(), rest.end()),
               (std::set<MIDISysexSendRequest*> { r[6], r[7], r[8], r[9], r[50] }));
    EXPECT_TRUE (queues.empty());
}

} // namespace
