/*
 * Tests the EQ713K plug-in instance: its fixed properties, parameter list, untouched audio, bus
 * layouts and plug-in ids, then its life cycle and saved state when host threads and the message
 * thread interleave. Threaded tests run the host's work on std::thread while the test's own thread
 * pumps pending messages with testing_support::pumpUntil, so updates the instances post keep being
 * delivered. Small helpers turn a saved block into one value per parameter id, so that a save can
 * be compared with what the host set. StandInHost lets a test hold a host-wide lock across calls
 * in, so that calls back from the plug-in must wait for it.
 */
#include "core/Eq713kPluginInstance.h"

#include "core/Ids.h"
#include "core/StateFormat.h"
#include "support/MessagePump.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{

using juce::AudioChannelSet;

// Packs the four characters into an int32 with the first in the highest byte and the fourth in the
// lowest; the uint8 cast keeps a char with its high bit set from sign-extending over the other
// bytes.
juce::int32 code (const char (&c)[5])
{
    return (juce::int32) (((juce::uint32) (juce::uint8) c[0] << 24) | ((juce::uint32) (juce::uint8) c[1] << 16)
                        | ((juce::uint32) (juce::uint8) c[2] << 8) | (juce::uint32) (juce::uint8) c[3]);
}

TEST (Eq713kPluginInstanceTest, ProcessorProperties)
{
    Eq713kPluginInstance instance;

    EXPECT_EQ (instance.getName(), "Halvorstine EQ713K");
    EXPECT_EQ (instance.getAlternateDisplayNames(), juce::StringArray ({ "Eq713k", "EQ 713K", "Halvorstine EQ 713K" }));
    EXPECT_EQ (instance.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (instance.acceptsMidi());
    EXPECT_TRUE (instance.producesMidi());
    EXPECT_FALSE (instance.isMidiEffect());
    EXPECT_EQ (instance.getNumPrograms(), 1);
    EXPECT_EQ (instance.getCurrentProgram(), 0);
    // With a single program, asking for program 3 leaves the current program at 0, and the
    // out-of-range name for program 7 below comes back empty.
    instance.setCurrentProgram (3);
    EXPECT_EQ (instance.getCurrentProgram(), 0);
    EXPECT_EQ (instance.getProgramName (0), "Default");
    EXPECT_EQ (instance.getProgramName (7), "");

    ASSERT_EQ (instance.getBusCount (true), 1);
    ASSERT_EQ (instance.getBusCount (false), 1);
    EXPECT_EQ (instance.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance.getMainBusNumOutputChannels(), 2);
}

TEST (Eq713kPluginInstanceTest, TheHostIndexOfEachParameterIsItsIdAndItSeesTheValueTexts)
{
    Eq713kPluginInstance instance;
    const auto& parameters = instance.getParameters();

    // The loop indexes parameters by id, so a count mismatch must stop the test here rather than
    // read past the end.
    ASSERT_EQ (parameters.size(), ParamData::NUM_PARAMS);
    for (int id = 0; id < ParamData::NUM_PARAMS; ++id)
    {
        EXPECT_EQ (parameters[id]->getParameterIndex(), id);
        EXPECT_EQ (parameters[id]->getName (64), ParamData::paramName[id]);
        EXPECT_EQ (parameters[id]->getCurrentValueAsText(), instance.getProductManager().getCurrentValueAsText (id));
    }
    // The default texts of the first three parameters are spelled out, so a wrong default fails
    // even though both sides of the loop's comparison would agree.
    EXPECT_EQ (parameters[0]->getCurrentValueAsText(), "LINK");
    EXPECT_EQ (parameters[1]->getCurrentValueAsText(), "ON");
    EXPECT_EQ (parameters[2]->getCurrentValueAsText(), "0.0");
}

TEST (Eq713kPluginInstanceTest, AudioPassesThroughUntouched)
{
    Eq713kPluginInstance instance;
    instance.prepareToPlay (48000.0, 256);
    // The band is disengaged while its boost is pushed to the top, so the exact comparison below
    // shows that an extreme control setting still leaves the audio alone.
    instance.getParameters()[ParamData::ENGAGE_1]->setValue (0.0f);
    instance.getParameters()[ParamData::LO_BOOST_1]->setValue (1.0f);
    // Runs any message-thread work the two changes queued before the block is processed.
    testing_support::pumpPendingMessages();

    // The fixed seed 713 gives the same random input on every run.
    std::mt19937 random (713);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (ch, i, sample (random));

    juce::AudioBuffer<float> original (buffer);
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);
    instance.releaseResources();

    // The comparison is byte for byte rather than within a tolerance, so a change in the last bit
    // of any sample fails.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (ch), original.getReadPointer (ch), 256 * sizeof (float)), 0);
    // The instance reports that it produces MIDI, yet an ordinary block adds none.
    EXPECT_TRUE (midi.isEmpty());
}

TEST (Eq713kPluginInstanceTest, AcceptsExactlyMonoToMonoAndStereoToStereo)
{
    Eq713kPluginInstance instance;

    // Only matching mono or stereo pairs pass; mismatched widths, 5.1 and disabled buses are
    // refused.
    const struct { AudioChannelSet in, out; bool supported; } cases[] = {
        { AudioChannelSet::mono(), AudioChannelSet::mono(), true },
        { AudioChannelSet::stereo(), AudioChannelSet::stereo(), true },
        { AudioChannelSet::mono(), AudioChannelSet::stereo(), false },
        { AudioChannelSet::stereo(), AudioChannelSet::mono(), false },
        { AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false },
        { AudioChannelSet::disabled(), AudioChannelSet::disabled(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (instance.checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " to " << c.out.getDescription();
    }
}

TEST (Eq713kPluginInstanceTest, PluginIdForTheMainBusLayout)
{
    Eq713kPluginInstance instance;

    // Mono to mono and stereo to stereo each get one id whatever offline says; only mono to stereo
    // changes its id when offline is true. Both id calls must return the same value in every case.
    const struct { AudioChannelSet in, out; bool offline; juce::int32 expected; } cases[] = {
        { AudioChannelSet::mono(), AudioChannelSet::mono(), false, code ("jcaa") },
        { AudioChannelSet::mono(), AudioChannelSet::mono(), true, code ("jcaa") },
        { AudioChannelSet::stereo(), AudioChannelSet::stereo(), false, code ("jcab") },
        { AudioChannelSet::stereo(), AudioChannelSet::stereo(), true, code ("jcab") },
        { AudioChannelSet::mono(), AudioChannelSet::stereo(), false, code ("jcaa") },
        { AudioChannelSet::mono(), AudioChannelSet::stereo(), true, code ("jyaa") },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (instance.getPluginIDForMainBusConfig (c.in, c.out, c.offline), c.expected);
        EXPECT_EQ (instance.getAAXPluginIDForMainBusConfig (c.in, c.out, c.offline), c.expected);
    }
}

TEST (Eq713kPluginInstanceTest, SeveralInstancesComeAndGoInAnyOrder)
{
    // Nothing is checked explicitly: the test passes when instances destroyed out of creation
    // order with work still queued, and the pumps that follow, neither crash nor trip a sanitizer.
    std::vector<std::unique_ptr<Eq713kPluginInstance>> instances;
    for (int i = 0; i < 4; ++i)
        instances.push_back (std::make_unique<Eq713kPluginInstance>());

    // Leave work pending in each: host changes, a linked change and commands not yet delivered.
    for (auto& instance : instances)
    {
        instance->getParameters()[ParamData::LO_CPS_1]->setValue (0.0f);
        instance->getProductManager().setParamValue (nullptr, ParamData::HI_BOOST_1, 0.5f);
        instance->sendCommand (std::make_unique<juce::HvCommand> (Ids::hvEq713k::showDeviceSelector));
        instance->sendCommand (std::make_unique<juce::HvCommand> (Ids::hvEq713k::showDeviceSelector));
    }

    // Erasing index 2 before index 0 keeps the indices valid; done the other way round, index 2
    // would then name the fourth instance.
    instances.erase (instances.begin() + 2);
    instances.erase (instances.begin());
    // Delivers what both the destroyed instances and the survivors queued.
    testing_support::pumpPendingMessages();
    instances.push_back (std::make_unique<Eq713kPluginInstance>());
    instances.clear();
    testing_support::pumpPendingMessages();
}

TEST (Eq713kPluginInstanceTest, BuiltUsedAndDestroyedOnAHostThreadWhileTheMessageThreadRuns)
{
    // As the LV2 wrapper on Linux does: the host's thread owns the instance while the
    // message thread delivers the instance's updates.
    std::atomic<bool> done { false };
    std::thread host ([&done]
    {
        for (int round = 0; round < 20; ++round)
        {
            Eq713kPluginInstance instance;
            // round % 5 / 4 cycles through 0, 0.25, 0.5, 0.75 and 1.0; round 7, for instance, sets
            // every parameter to 0.5.
            for (auto* parameter : instance.getParameters())
                parameter->setValue ((float) (round % 5) / 4.0f);

            juce::MemoryBlock state;
            instance.getStateInformation (state);
            instance.setStateInformation (state.getData(), (int) state.getSize());
        }
        done = true;
    });

    // The test's thread keeps pumping until the host thread finishes, so messages the instances
    // post are delivered while they are built, used and destroyed; false means the limit ran out
    // first.
    EXPECT_TRUE (testing_support::pumpUntil ([&done] { return done.load(); }, 60000));
    host.join();
    // Delivers whatever the last instance queued after the loop ended.
    testing_support::pumpPendingMessages();
}

/** What a host's save holds for each parameter, by id; -1 for one it does not hold. */
std::vector<float> savedParameters (const Eq713kPluginInstance& instance, const juce::MemoryBlock& block)
{
    // Reading needs the instance's current snapshot as its context; the result's parameters are
    // (id, value) pairs.
    const auto read = StateFormat::read (block.getData(), block.getSize(), instance.getProductManager().takeSnapshot());
    std::vector<float> values ((size_t) ParamData::NUM_PARAMS, -1.0f);

    // Ids outside the parameter range are skipped, so a parameter absent from the save stays at -1
    // and cannot equal any value set in 0..1.
    for (const auto& [id, value] : read.parameters)
        if (juce::isPositiveAndBelow (id, ParamData::NUM_PARAMS))
            values[(size_t) id] = value;

    return values;
}

/** A value for every parameter, none of them its default nor the other set's. */
std::vector<float> hostValues (float offset)
{
    // Values step by 0.04 per id from the offset: an offset of 0.1 gives id 0 the value 0.1 and id
    // 5 the value 0.3, and offsets 0.1 and 0.2 differ by 0.1 at every id.
    std::vector<float> values;
    for (int id = 0; id < ParamData::NUM_PARAMS; ++id)
        values.push_back (offset + 0.04f * (float) id);
    return values;
}

void setAsTheHost (Eq713kPluginInstance& instance, const std::vector<float>& values)
{
    // Goes through the host-facing parameter objects rather than the product manager, so each
    // change takes the host's path.
    for (int id = 0; id < ParamData::NUM_PARAMS; ++id)
        instance.getParameters()[id]->setValue (values[(size_t) id]);
}

template <typename Call>
void onAnotherThread (Call&& call)
{
    // Joins at once, so the call runs on a fresh thread yet finishes before the caller goes on:
    // successive calls never overlap.
    std::thread thread (std::forward<Call> (call));
    thread.join();
}

// The host's calls follow each other with no message-thread callback in between, as in a
// host's preset save, a session script or a wrapper that hands queued changes over inside its
// save: what the host set is in force for its next call all the same.
TEST (Eq713kPluginInstanceTest, ASaveHoldsEveryValueTheHostSetBeforeItWhateverTheThreads)
{
    struct CallOrder
    {
        const char* name;
        std::function<std::vector<float> (Eq713kPluginInstance&)> savedAfterSetting; // sets hostValues (0.1f)
    };

    const auto wanted = hostValues (0.1f);

    const CallOrder orders[] {
        { "each parameter set, then saved, on the message thread", [&] (Eq713kPluginInstance& instance)
          {
              std::vector<float> saved;
              for (int id = 0; id < ParamData::NUM_PARAMS; ++id)
              {
                  instance.getParameters()[id]->setValue (wanted[(size_t) id]);
                  // Saves after each single change and keeps only that id's value, so every
                  // parameter is checked in a save made right after its own change.
                  saved.push_back (savedParameters (instance, testing_support::stateOf (instance))[(size_t) id]);
              }
              return saved;
          } },
        { "set on the audio thread, then saved on another host thread", [&] (Eq713kPluginInstance& instance)
          {
              // Setting and saving run on two separate threads, each joined at once, so neither is
              // the message thread and no message is pumped between them.
              onAnotherThread ([&] { setAsTheHost (instance, wanted); });
              juce::MemoryBlock block;
              onAnotherThread ([&] { block = testing_support::stateOf (instance); });
              return savedParameters (instance, block);
          } },
        { "set, saved, set again, the save restored", [&] (Eq713kPluginInstance& instance)
          {
              setAsTheHost (instance, wanted);
              const auto block = testing_support::stateOf (instance);
              // The second set of values differs from wanted at every id, so the restore must
              // bring back every value from the save.
              setAsTheHost (instance, hostValues (0.2f));
              testing_support::restore (instance, block);
              return savedParameters (instance, testing_support::stateOf (instance));
          } },
        { "all set, then one save", [&] (Eq713kPluginInstance& instance)
          {
              setAsTheHost (instance, wanted);
              return savedParameters (instance, testing_support::stateOf (instance));
          } },
    };

    for (const auto& order : orders)
    {
        SCOPED_TRACE (order.name);
        Eq713kPluginInstance instance;

        // Each order starts from a fresh instance and must give exactly wanted, id by id.
        EXPECT_EQ (order.savedAfterSetting (instance), wanted);

        // The message thread then hands the changes to the store's listeners: nothing changes.
        testing_support::pumpPendingMessages();
        // Both the live parameters and a fresh save must still equal wanted, so handing the queued
        // changes on must not undo them or replay older values.
        EXPECT_EQ (testing_support::parametersOf (instance), wanted);
        EXPECT_EQ (savedParameters (instance, testing_support::stateOf (instance)), wanted);
    }
}

TEST (Eq713kPluginInstanceTest, ARestoreRightAfterTheHostLinkedTheChannelsCopiesNoChannel)
{
    Eq713kPluginInstance instance;
    auto& manager = instance.getProductManager();
    // CHANNEL goes to 1.0 and the two low boosts are set apart, so any copy from one channel to
    // the other would make them equal.
    manager.setParamValue (nullptr, ParamData::CHANNEL, 1.0f);
    manager.setParamValue (nullptr, ParamData::LO_BOOST_1, 0.2f);
    manager.setParamValue (nullptr, ParamData::LO_BOOST_2, 0.7f);
    testing_support::pumpPendingMessages();

    // The host links the channels, which copies none, and restores a state that says so too.
    instance.getParameters()[ParamData::CHANNEL]->setValue (0.0f);
    // A state holding one parameter value of 0 is restored before the message thread has handled
    // the host's change.
    testing_support::restore (instance, testing_support::blockOf (testing_support::stateTree ({ testing_support::param (0.0f) })));
    testing_support::pumpPendingMessages();

    // Each channel keeps its own boost: neither the host's change nor the restore copied one
    // channel over the other.
    EXPECT_EQ (manager.getParamValue (ParamData::CHANNEL), 0.0f);
    EXPECT_EQ (manager.getParamValue (ParamData::LO_BOOST_1), 0.2f);
    EXPECT_EQ (manager.getParamValue (ParamData::LO_BOOST_2), 0.7f);
}

/** A state in "DUAL MONO" with every control at the value. */
juce::MemoryBlock everyControlAt (float value)
{
    Eq713kPluginInstance source;
    auto& manager = source.getProductManager();
    manager.setParamValue (nullptr, ParamData::CHANNEL, 1.0f);
    // Every id from 1 up takes the value; id 0 is left as it was.
    for (int id = 1; id < ParamData::NUM_PARAMS; ++id)
        manager.setParamValue (nullptr, id, value);
    return testing_support::stateOf (source);
}

TEST (Eq713kPluginInstanceTest, HostThreadsSaveAndRestoreWhileTheMessageThreadWorksEachSaveAWholeState)
{
    Eq713kPluginInstance instance;
    const juce::MemoryBlock blocks[] { everyControlAt (0.25f), everyControlAt (0.75f) };
    testing_support::restore (instance, blocks[0]);

    std::atomic<bool> restoring { true };
    std::atomic<int> torn { 0 }, saves { 0 };

    std::thread restorer ([&]
    {
        // Odd rounds restore blocks[1] (0.75) and even rounds blocks[0] (0.25); round 400 is even,
        // so the last restore is blocks[0].
        for (int i = 1; i <= 400; ++i)
            testing_support::restore (instance, blocks[i % 2]);
        restoring = false;
    });

    std::thread saver ([&]
    {
        // One snapshot, taken once, is reused as the reading context for every save; only the
        // parameter values are compared.
        const auto current = instance.getProductManager().takeSnapshot();

        while (restoring)
        {
            const auto block = testing_support::stateOf (instance);
            const auto restored = StateFormat::read (block.getData(), block.getSize(), current);
            ++saves;

            // A save is counted as torn when any entry from index 1 on differs from entry 1; a
            // whole save holds all of them at 0.25 or all at 0.75, and entry 0 is left out of the
            // check.
            for (size_t i = 1; i < restored.parameters.size(); ++i)
                if (restored.parameters[i].second != restored.parameters[1].second)
                    ++torn;
        }
    });

    // Meanwhile the message thread tells the listeners and applies the settings, and changes
    // a setting of its own.
    auto doubleWindow = false;
    EXPECT_TRUE (testing_support::pumpUntil ([&]
    {
        // Each poll flips DOUBLE_WINDOW, a setting the host does not see as a parameter, so saves
        // race with the message thread's own writes as well as with the restores.
        doubleWindow = ! doubleWindow;
        instance.getProductManager().setNonAutomatableParamValue (nullptr, ParamData::DOUBLE_WINDOW, doubleWindow);
        return ! restoring.load();
    }, 60000));

    restorer.join();
    saver.join();
    testing_support::pumpPendingMessages();

    // At least one save must have run, or a torn count of 0 would prove nothing.
    EXPECT_GT (saves.load(), 0);
    EXPECT_EQ (torn.load(), 0) << "a save mixed two restores";
}

/** A host that holds one lock across each of its calls into the plug-in, and takes the same
    lock to handle the plug-in's calls back (a change or a gesture reported to it), as a host
    that guards its session with one lock does. Its plug-ins report as they do to a VST3 host.
    A call back that cannot get the lock in time gives up and is counted: without the time
    limit, host and plug-in would wait for each other for ever. */
class StandInHost : public juce::AudioProcessorListener
{
public:
    std::unique_ptr<Eq713kPluginInstance> create()
    {
        // The wrapper type applies to the next processor built, so it is set just before
        // construction to make the instance report as it does to a VST3 host.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        auto instance = std::make_unique<Eq713kPluginInstance>();
        // Every parameter change and gesture the instance reports now runs handleCallBack on the
        // reporting thread.
        instance->addListener (this);
        return instance;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { handleCallBack(); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { handleCallBack(); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { handleCallBack(); }
    // Processor-wide changes are not treated as calls back and never take the lock.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Spins until some call back is inside handleCallBack, trying for the lock; gives up with
    // false after ten seconds.
    bool waitForACallBackWaitingForTheLock() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);

        while (callsBackWaiting.load() == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;

            std::this_thread::yield();
        }

        return true;
    }

    // Recursive, so a call back raised on the host's own thread while that thread holds the lock
    // gets it at once instead of waiting on itself.
    std::recursive_mutex lock;
    std::atomic<int> callsBackWaiting { 0 };
    std::atomic<int> callsBackGivenUp { 0 };

private:
    void handleCallBack()
    {
        // Counted before trying for the lock, so waitForACallBackWaitingForTheLock can see a call
        // back that is blocked; the lock is released at once because the call back only needs to
        // get it.
        ++callsBackWaiting;

        if (tryLockFor (std::chrono::seconds (10)))
            lock.unlock();
        else
            ++callsBackGivenUp;

        --callsBackWaiting;
    }

    // Polled rather than timed: ThreadSanitizer does not follow a timed lock of the mutex.
    bool tryLockFor (std::chrono::seconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;

        // Retries once a millisecond, so a ten-second limit means roughly ten thousand attempts at
        // most.
        while (! lock.try_lock())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }
};

TEST (Eq713kPluginInstanceTest, AHostHoldingItsLockWhileTheMessageThreadWaitsForItBuildsSavesRestoresAndDestroys)
{
    StandInHost host;
    std::unique_ptr<Eq713kPluginInstance> first, second;
    std::atomic<bool> done { false }, calledBack { false };

    std::thread hostThread ([&]
    {
        {
            // Both instances are created under the lock, which is then released, so they exist
            // before the long hold below.
            const std::lock_guard<std::recursive_mutex> hold (host.lock);
            first = host.create();
            second = host.create();
        }

        // From here the host holds its lock until the thread ends, so any call back from the
        // message thread has to wait for it.
        const std::lock_guard<std::recursive_mutex> hold (host.lock);
        testing_support::restore (*first, everyControlAt (0.5f));

        // A knob turned on the unit: the message thread reports it, and waits for the host.
        auto* reporting = first.get();
        // Posted to the message thread, which the test thread is pumping; the change reaches the
        // listener there and blocks in handleCallBack on the host's lock.
        juce::MessageManager::callAsync ([reporting]
        {
            reporting->getProductManager().setParamValue (nullptr, ParamData::LO_BOOST_1, 0.3f);
        });
        // The host only goes on once that call back is waiting, so every call below runs while the
        // message thread is stuck on the host.
        calledBack = host.waitForACallBackWaitingForTheLock();

        // Every kind of call, on both instances, while the message thread waits.
        second.reset();
        auto third = host.create();
        const auto saved = testing_support::stateOf (*first);
        testing_support::restore (*first, saved);
        testing_support::restore (*third, saved);
        // A save restored into a fresh instance must come back byte for byte when saved again.
        EXPECT_EQ (testing_support::stateOf (*third), saved);
        third.reset();

        done = true;
    });

    // The blocked call back, and so the pump, resumes only when the host thread's lock is released
    // as the thread ends.
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return done.load(); }, 60000));
    hostThread.join();
    testing_support::pumpPendingMessages();

    EXPECT_TRUE (calledBack.load());
    // A call back that gave up after ten seconds means the host and the message thread waited for
    // each other.
    EXPECT_EQ (host.callsBackGivenUp.load(), 0) << "the host and the message thread waited for each other";

    // first outlives the host thread and is destroyed here, while the host it reports to is still
    // alive, and a pump then delivers what it queued.
    first.reset();
    testing_support::pumpPendingMessages();
}

} // namespace
