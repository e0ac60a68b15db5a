#include "editor/HostRunLoopLink.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow-field-in-constructor", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant",
                                     "-Wold-style-cast", "-Wcast-align", "-Wsign-conversion", "-Wextra-semi", "-Wshadow",
                                     "-Wfloat-equal", "-Wunused-parameter", "-Wpedantic")
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/gui/iplugview.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <algorithm>
#include <thread>
#include <vector>

namespace
{

const Steinberg::TUID runLoopIid = INLINE_UID (0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

/** A host's run loop as a VST3 host hands it to a view: it records what is registered, and
    calls the timers when told to, on the calling thread. */
class FakeHostRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor) override
    {
        handlers.push_back (handler);
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove (handlers.begin(), handlers.end(), handler), handlers.end());
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler, Steinberg::Linux::TimerInterval) override
    {
        timers.push_back (handler);
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override
    {
        timers.erase (std::remove (timers.begin(), timers.end(), handler), timers.end());
        return Steinberg::kResultTrue;
    }

    void fireTimers()
    {
        for (auto* timer : std::vector<Steinberg::Linux::ITimerHandler*> (timers))
            timer->onTimer();
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID asked, void** obj) override
    {
        if (std::equal (asked, asked + sizeof (Steinberg::TUID), runLoopIid))
        {
            addRef();
            *obj = static_cast<Steinberg::Linux::IRunLoop*> (this);
            return Steinberg::kResultOk;
        }

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return (Steinberg::uint32) --references; }

    std::vector<Steinberg::Linux::IEventHandler*> handlers;
    std::vector<Steinberg::Linux::ITimerHandler*> timers;
    int references = 1;
};

// A handler on the host's run loop is called whenever the framework's descriptors are readable,
// but it may serve them only on the framework's message thread: registered while the host's
// thread is not that thread yet (an editor built before its view is attached), a run loop that
// calls it again while they stay readable would spin.
TEST (HostRunLoopLinkTest, ItJoinsTheHostsRunLoopOnlyOnceTheHostsThreadIsTheMessageThread)
{
    FakeHostRunLoop loop;
    bool linked = false;
    size_t handlersBeforeAttach = 0, handlersAfterAttach = 0, timersAfterAttach = 0, handlersAfterEnd = 0, timersAfterEnd = 0;

    // The host's own thread; the framework's message thread is still another one.
    std::thread host ([&]
    {
        {
            HostRunLoopLink link (&loop);
            linked = link.isLinked();
            loop.fireTimers();
            handlersBeforeAttach = loop.handlers.size();

            // What attaching the view does.
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            loop.fireTimers();
            handlersAfterAttach = loop.handlers.size();
            timersAfterAttach = loop.timers.size();
        }

        handlersAfterEnd = loop.handlers.size();
        timersAfterEnd = loop.timers.size();
    });
    host.join();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    EXPECT_TRUE (linked);
    EXPECT_EQ (handlersBeforeAttach, 0u);
    EXPECT_EQ (handlersAfterAttach, 1u);
    EXPECT_EQ (timersAfterAttach, 0u) << "nothing left ticking once joined";
    EXPECT_EQ (handlersAfterEnd, 0u);
    EXPECT_EQ (timersAfterEnd, 0u);
    EXPECT_EQ (loop.references, 1);
}

TEST (HostRunLoopLinkTest, BuiltOnTheMessageThreadItJoinsAtOnceAndLeavesWithTheEditor)
{
    FakeHostRunLoop loop;

    {
        HostRunLoopLink link (&loop);
        EXPECT_TRUE (link.isLinked());
        EXPECT_EQ (loop.handlers.size(), 1u);
        EXPECT_TRUE (loop.timers.empty());
    }

    EXPECT_TRUE (loop.handlers.empty());
    EXPECT_EQ (loop.references, 1);
}

} // namespace
