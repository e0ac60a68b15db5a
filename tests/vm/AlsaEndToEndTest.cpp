// The plug-in with its ALSA backend against units on a real kernel's sequencer: a unit played
// by a sequencer client of its own, and units on simulated USB MIDI devices. Runs only inside
// the test machine that tests/vm/run-in-guest.sh boots: it loads kernel modules.

#include "GadgetUnit.h"
#include "GuestKernel.h"
#include "SequencerUnit.h"
#include "UnitCore.h"

#include "core/CommandListener.h"
#include "core/Eq713kPluginInstance.h"
#include "core/HvCommand.h"
#include "core/Ids.h"
#include "core/ParamData.h"
#include "link/MidiManager.h"
#include "link/platform/alsa/AlsaMidiServer.h"
#include "support/AssertionFailingLogger.h"
#include "support/MessagePump.h"
#include "support/TestParamsManager.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using guest_test::Bytes;
using guest_test::Clock;
using guest_test::GadgetUnit;
using guest_test::GuestKernel;
using guest_test::SequencerUnit;
using guest_test::UnitCore;
using testing_support::HostEvent;
using testing_support::pumpFor;
using testing_support::pumpUntil;

namespace
{

// Under emulation everything is slow: generous waits, never a timing claim.
constexpr int patienceMs = 15000;

// The numbers the channel recall sends, channel 1 (linked).
const std::set<int> recalledNumbers { 4, 5, 9, 10, 12, 13, 15, 16 };

// Returns an empty string for an unset variable, so callers can test with empty() or compare
// directly.
std::string environment (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? value : "";
}

// The module list comes from the named environment variable. ASSERT_TRUE here ends only this
// function, so a failure in a SetUpTestSuite still lets the suite's tests run and fail.
void loadModules (const char* listVariable)
{
    std::string error;
    ASSERT_TRUE (GuestKernel::loadModules (environment (listVariable), error)) << error;
}

//==============================================================================
class SelectorRequests : public juce::CommandListener
{
public:
    // Counts only requests to show the device selector and claims them; every other command
    // returns false and is left for others to handle.
    bool commandListenerCallback (juce::HvCommand* command) override
    {
        if (command->id != Ids::hvEq713k::showDeviceSelector)
            return false;

        ++count;
        return true;
    }

    int count = 0;
};

/** An instance as a host holds it, watched as the host would. */
struct Plugin
{
    // Registers the recorder and the selector counter before any test code runs, so nothing the
    // instance sends is missed.
    Plugin()
    {
        instance.addListener (&host);
        instance.addCommandListener (&selector);
    }

    // Removes the listeners in the destructor body, before the members are destroyed, because host
    // and selector are declared after instance and so die first.
    ~Plugin()
    {
        instance.removeCommandListener (&selector);
        instance.removeListener (&host);
    }

    // The flag is kept as a juce::var, so it is compared with var(true) rather than cast.
    bool isConnected() const { return params.getNonAutomatableParamValue (ParamData::IS_CONNECTED) == juce::var (true); }
    int rememberedSerial() const { return static_cast<int> (params.getNonAutomatableParamValue (ParamData::CONNECTED_DEV_SN)); }

    /** As a host's automation does, on the message thread. */
    void hostChange (int id, float value) { instance.getParameters()[id]->setValueNotifyingHost (value); }

    // True once any gesture end for this parameter id has been recorded since the events were last
    // cleared.
    bool gestureEnded (int id) const
    {
        return std::any_of (host.events.begin(), host.events.end(),
                            [id] (const HostEvent& e) { return e.index == id && e.kind == HostEvent::gestureEnd; });
    }

    Eq713kPluginInstance instance;
    // Declared after instance, which it refers to, so it is bound only once the instance exists.
    Eq713kParamsManager& params = instance.getProductManager();
    testing_support::HostRecorder host;
    SelectorRequests selector;

    JUCE_DECLARE_NON_COPYABLE (Plugin)
};

// Uses the instance without creating one, so merely counting does not start the manager; with no
// manager it returns zero.
int listedUnits()
{
    auto* manager = juce::MidiManager::getInstanceWithoutCreating();
    return manager != nullptr ? manager->getConnectionList()->size() : 0;
}

// Hex dump with messages separated by "| ", used in failure messages. hex has room for two digits,
// a blank and the terminator.
std::string describe (const std::vector<Bytes>& messages)
{
    std::string text;
    char hex[4];

    for (const auto& m : messages)
    {
        for (auto b : m)
        {
            std::snprintf (hex, sizeof (hex), "%02x ", b);
            text += hex;
        }
        text += "| ";
    }

    return text;
}

/** Every value of channel 1 has reached the unit since it was last cleared. */
bool hasBeenRecalled (const UnitCore& unit)
{
    // Only ten-byte messages with 0x01 at index 5 count, and the byte at index 6 is collected.
    // std::includes needs both ranges sorted, which std::set guarantees.
    std::set<int> numbers;
    for (const auto& m : unit.receivedBytes())
        if (m.size() == 10 && m[5] == 0x01)
            numbers.insert (m[6]);
    return std::includes (numbers.begin(), numbers.end(), recalledNumbers.begin(), recalledNumbers.end());
}

/** Runs the message thread until nothing more reaches the unit for a while: the last
    messages of a burst may still be on their way. */
void settle (const UnitCore& unit)
{
    // Up to 50 rounds of 300 ms (15 s at most); it returns after the first round in which the
    // received count did not grow.
    for (int i = 0; i < 50; ++i)
    {
        const auto before = unit.receivedCount();
        pumpFor (300);
        if (unit.receivedCount() == before)
            return;
    }
}

/** The unit was queried, then connected: the channel selection first, then the recall. */
::testing::AssertionResult connectsWithRecall (Plugin& plugin, UnitCore& unit)
{
    // Both waits come before the order check, so the check sees the whole burst rather than a
    // prefix.
    if (! pumpUntil ([&] { return plugin.isConnected(); }, patienceMs))
        return ::testing::AssertionFailure() << "never connected; the unit got " << describe (unit.receivedBytes());

    if (! pumpUntil ([&] { return hasBeenRecalled (unit); }, patienceMs))
        return ::testing::AssertionFailure() << "no whole recall; the unit got " << describe (unit.receivedBytes());

    settle (unit);

    const auto messages = unit.receivedBytes();

    // The first two messages must be exactly the query and the value message for number 14 with 4.
    if (messages.size() < 2 || messages[0] != UnitCore::query || messages[1] != unit.valueMessage (14, 4))
        return ::testing::AssertionFailure() << "not the query, then the channel selection: " << describe (messages);

    if (plugin.rememberedSerial() != unit.serialNumber())
        return ::testing::AssertionFailure() << "remembers serial " << plugin.rememberedSerial();

    return ::testing::AssertionSuccess();
}

/** A host change reaches the unit as the exact bytes. */
::testing::AssertionResult hostChangeReaches (Plugin& plugin, UnitCore& unit)
{
    // A value it does not have yet: 125 or 50 on the unit.
    const auto toHalf = plugin.params.getParamValue (ParamData::LO_BOOST_1) != 0.5f;
    unit.clear();
    plugin.hostChange (ParamData::LO_BOOST_1, toHalf ? 0.5f : 0.2f);
    const auto expected = unit.valueMessage (4, toHalf ? 125 : 50);

    // The host's change reaches the product through the message thread.
    if (! pumpUntil ([&] { return unit.receivedCount() > 0; }, patienceMs))
        return ::testing::AssertionFailure() << "nothing reached the unit";

    // Only the first message is checked; later messages may follow it.
    if (unit.receivedBytes().front() != expected)
        return ::testing::AssertionFailure() << "the unit got " << describe (unit.receivedBytes());

    return ::testing::AssertionSuccess();
}

/** A knob turned on the unit reaches the host inside a gesture, and is not sent back. */
template <typename Unit>
::testing::AssertionResult reportReachesHost (Plugin& plugin, Unit& unit)
{
    plugin.host.events.clear();
    unit.core().clear();

    // Report value 50 becomes 50 / 250 = 0.2 on the parameter, which the check below expects.
    if (! unit.sendReport (4, 50)) // 0.2
        return ::testing::AssertionFailure() << "the unit could not send";

    if (! pumpUntil ([&] { return plugin.gestureEnded (ParamData::LO_BOOST_1); }, patienceMs))
        return ::testing::AssertionFailure() << "no gesture reached the host";

    if (! plugin.host.valuesOnlyInsideGestures (ParamData::LO_BOOST_1) || plugin.params.getParamValue (ParamData::LO_BOOST_1) != 0.2f)
        return ::testing::AssertionFailure() << "value " << plugin.params.getParamValue (ParamData::LO_BOOST_1) << " outside or wrong";

    // Any message with the report's number 4 at index 6 counts as an echo back to the unit.
    for (const auto& m : unit.core().receivedBytes())
        if (m.size() > 6 && m[6] == 4)
            return ::testing::AssertionFailure() << "the reported value went back to the unit: " << describe (unit.core().receivedBytes());

    return ::testing::AssertionSuccess();
}

//==============================================================================
TEST (WithoutSequencer, ThePluginListsNoDevicesCrashesNotAndSaysNothing)
{
    // This test must run before any suite loads the modules, because there is no way back once
    // they are loaded.
    ASSERT_FALSE (GuestKernel::exists ("/dev/snd/seq")) << "the sound modules are loaded already";

    // Everything the plug-in writes to the standard error meanwhile is caught.
    std::fflush (stderr);
    // Saves the real standard error so it can be restored after the capture.
    const auto saved = ::dup (2);
    const auto caught = ::open ("/tmp/without-sequencer.log", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2 (caught, 2);

    {
        // Scoped so that the plug-in is also destroyed while standard error is still captured, and
        // any shutdown output is caught too.
        Plugin plugin;
        pumpFor (2500); // two poll ticks
        EXPECT_FALSE (plugin.isConnected());
        EXPECT_EQ (listedUnits(), 0);
        EXPECT_EQ (MIDIGetNumberOfDevices(), 0u);
    }

    // Flushes again so that buffered output lands in the file before descriptor 2 is switched
    // back.
    std::fflush (stderr);
    ::dup2 (saved, 2);
    ::close (saved);
    ::close (caught);
    EXPECT_EQ (GuestKernel::readFile ("/tmp/without-sequencer.log"), "");
}

//==============================================================================
class OnTheSequencer : public ::testing::Test
{
protected:
    // Runs once per suite; OnUsb calls it explicitly, because gtest does not chain static set-up
    // functions.
    static void SetUpTestSuite() { loadModules ("HV_SEQUENCER_MODULES"); }

    // Fails every test early when the sequencer device is missing, for example if loading the
    // modules failed.
    void SetUp() override { ASSERT_TRUE (GuestKernel::exists ("/dev/snd/seq")); }
};

TEST_F (OnTheSequencer, AUnitOnAClientOfItsOwnIsFoundQueriedConnectedAndPlayed)
{
    // Default options give a unit the plug-in treats as genuine.
    SequencerUnit unit ({});
    Plugin plugin;

    ASSERT_TRUE (connectsWithRecall (plugin, unit.core()));
    EXPECT_TRUE (hostChangeReaches (plugin, unit.core()));
    EXPECT_TRUE (reportReachesHost (plugin, unit));
}

struct BadInput
{
    const char* what;
    std::function<void (SequencerUnit&)> send;
    // The parameter the bad input aims at, so any change to it shows the input was not dropped.
    int id;           // the parameter that must stay as it was
};

// Gives the message exactly the requested length: the final F7 is removed, zeros are added up to
// length - 1, and F7 is put back. A 10-byte report padded to 300 becomes 300 bytes. The message
// must not be empty, and a length below its size cuts it short.
Bytes padded (Bytes message, size_t length)
{
    message.pop_back();
    message.resize (length - 1, 0x00);
    message.push_back (0xf7);
    return message;
}

TEST_F (OnTheSequencer, BadInputFromAUnitIsDroppedAndTheUnitStillWorks)
{
    SequencerUnit unit ({});
    Plugin plugin;
    ASSERT_TRUE (connectsWithRecall (plugin, unit.core()));
    const auto& core = unit.core();

    // Each case pairs a malformed stream with the parameter its embedded report would set, so a
    // report that slips through shows up as a changed value.
    const BadInput cases[] {
        { "a report longer than a packet", [&] (SequencerUnit& u) { u.sendSysex (padded (core.report (5, 100), 300)); }, ParamData::HI_BOOST_1 },
        { "a report exactly one byte too long", [&] (SequencerUnit& u) { u.sendSysex (padded (core.report (5, 100), 257)); }, ParamData::HI_BOOST_1 },
        { "chunks that never reach an F7, cut by a note",
          [&] (SequencerUnit& u)
          {
              // The report loses its F7, so the note that follows must end the unfinished sysex
              // before the lone F7 arrives.
              auto report = core.report (9, 100);
              report.pop_back();
              u.sendSysex (report);
              u.sendNoteOn (60);
              u.sendSysex ({ 0xf7 });
          },
          ParamData::LO_ATTEN_1 },
        { "a start that never ends, then other starts",
          [&] (SequencerUnit& u)
          {
              // A start of a report that never ends, followed by a complete message that is not a
              // report.
              u.sendSysex ({ 0xf0, 0x00, 0x12, 0x34, 0x15, 0x00, 0x0a });
              u.sendSysex ({ 0xf0, 0x7e, 0x00, 0x06, 0x01, 0xf7 });
          },
          ParamData::HI_ATTEN_1 },
        { "notes and controllers", [&] (SequencerUnit& u) { u.sendNoteOn (64); u.sendController (4, 100); }, ParamData::LO_BOOST_1 },
    };

    // Each case is followed by a good report, which shows the plug-in has read past the bad input
    // before the parameter is compared.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = plugin.params.getParamValue (c.id);
        c.send (unit);

        // A good report after it shows that everything before it has been handled.
        const auto marker = plugin.params.getParamValue (ParamData::HI_BANDWIDTH_1) < 0.5f ? 255 : 0;
        unit.sendReport (16, marker);
        ASSERT_TRUE (pumpUntil ([&] { return plugin.params.getParamValue (ParamData::HI_BANDWIDTH_1) == (marker == 255 ? 1.0f : 0.0f); },
                                patienceMs));
        EXPECT_EQ (plugin.params.getParamValue (c.id), before);
    }

    // A report handed over in chunks is one message.
    unit.sendSysex ({ 0xf0, 0x00, 0x12 });
    // The middle chunk carries neither F0 nor F7, so it counts only if it is joined to the chunks
    // around it.
    unit.sendSysex ({ 0x34, 0x15, 0x00, 0x0a, 0x48 });
    unit.sendSysex ({ 0x01, 0xf7 }); // 200
    EXPECT_TRUE (pumpUntil ([&] { return plugin.params.getParamValue (ParamData::HI_ATTEN_1) == 0.8f; }, patienceMs));

    // A flood of messages of others, long ones and unfinished ones, with a report at its end.
    for (int i = 0; i < 3000; ++i)
    {
        // Over 3000 rounds the flood holds 3000 short foreign messages, 300 reports padded to 400
        // bytes and 300 unfinished starts; the single good report at the end must still get
        // through.
        unit.sendSysex ({ 0xf0, 0x7e, 0x00, 0x06, 0x01, 0xf7 });
        if (i % 10 == 0)
            unit.sendSysex (padded (core.report (9, 10), 400));
        if (i % 10 == 5)
            unit.sendSysex ({ 0xf0, 0x00, 0x12, 0x34 });
    }
    unit.sendReport (9, 200);
    EXPECT_TRUE (pumpUntil ([&] { return plugin.params.getParamValue (ParamData::LO_ATTEN_1) == 0.8f; }, patienceMs));

    // The plug-in must still send normally after the flood.
    EXPECT_TRUE (hostChangeReaches (plugin, unit.core()));
}

TEST_F (OnTheSequencer, ClientsThatOnlyLookLikeTheUnitOrRefuseSubscriptionsAreLeftAlone)
{
    // Serials 41 to 44; the first three names differ from the unit's by a blank, by case, or by a
    // non-ASCII sequence, and the last has read and write without subscription rights.
    const SequencerUnit::Options options[] {
        { "Halvorstine 713K ", 0, 41, true },
        { "halvorstine 713k", 0, 42, true },
        { "Halvorstine 713K\xc2\xb7", 0, 43, true },
        { "Halvorstine 713K", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE, 44, true },
    };
    std::vector<std::unique_ptr<SequencerUnit>> lookalikes;

    for (const auto& o : options)
        lookalikes.push_back (std::make_unique<SequencerUnit> (o));

    Plugin plugin;
    // Waits long enough for more than one scan, so that a lookalike that was queried would have
    // received something.
    pumpFor (3000);

    EXPECT_FALSE (plugin.isConnected());
    EXPECT_EQ (listedUnits(), 0);

    // Any message at all, including a query, counts as not leaving the lookalike alone.
    for (size_t i = 0; i < lookalikes.size(); ++i)
        EXPECT_EQ (lookalikes[i]->core().receivedCount(), 0u) << "\"" << options[i].name << "\" was sent " << describe (lookalikes[i]->core().receivedBytes());
}

TEST_F (OnTheSequencer, AnInstanceDestroyedWhileItsUnitFloodsItLeavesNothingSubscribed)
{
    SequencerUnit unit ({});
    auto plugin = std::make_unique<Plugin>();
    ASSERT_TRUE (connectsWithRecall (*plugin, unit.core()));

    std::atomic<bool> flooding { true };
    // Alternates numbers 4 and 5, with values kept between 0 and 249 by i % 250.
    std::thread flood ([&]
    {
        for (int i = 0; flooding; ++i)
            unit.sendReport (4 + i % 2, i % 250);
    });

    pumpFor (300);
    // Destroys the instance while reports are still arriving, then pumps, so any teardown that was
    // queued on the message thread also runs.
    plugin.reset();
    pumpFor (300);
    flooding = false;
    flood.join();

    // No subscription to the unit's port may outlive the instance.
    EXPECT_EQ (GuestKernel::subscriptionsOf (unit.client(), unit.port()), 0);
}

//==============================================================================
// The platform's calls themselves, as the product makes them: what they promise holds on the
// real sequencer.

std::string threadName()
{
    // Zero-filled so that a failed lookup returns an empty name instead of garbage.
    char name[32] = {};
    pthread_getname_np (pthread_self(), name, sizeof (name));
    return name;
}

/** What the calls made back, and from where. */
struct Calls
{
    // Atomics, because the callbacks run on the backend's thread while the test reads the counts
    // on the main thread. The object is global, so later tests reset the counts they rely on.
    std::atomic<int> notifications { 0 };
    std::atomic<int> reads { 0 };
    std::atomic<int> readsAfterDisconnect { 0 };
    std::atomic<int> offTheBackendThread { 0 };
    std::atomic<int> completions { 0 };
    std::atomic<int> completionsInsideTheSend { 0 };
    std::atomic<bool> disconnected { false };

    // Counts calls made from any thread whose name differs from the backend thread's name.
    void onBackendThread()
    {
        if (threadName() != hv_alsa::AlsaMidiServer::threadName)
            ++offTheBackendThread;
    }
};

// A global, because the plain callbacks receive no context that points to it.
Calls calls;

// Set on the sending thread for the length of its call.
thread_local bool insideSend = false;

void recordNotification (const MIDINotification*, void*)
{
    calls.onBackendThread();
    ++calls.notifications;
}

void recordRead (const MIDIPacketList* list, void*, void*)
{
    calls.onBackendThread();
    ++calls.reads;
    // Lingers, so that a disconnection is likely to meet a read in progress; a read still
    // running once the disconnection has returned is counted as it ends.
    if (list->numPackets == 1 && list->packet[0].length == 10)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    // Set only after the disconnection call has returned, so a read that finishes after that point
    // is counted here.
    if (calls.disconnected)
        ++calls.readsAfterDisconnect;
}

void recordCompletion (MIDISysexSendRequest*)
{
    calls.onBackendThread();
    ++calls.completions;
    // insideSend is thread-local and set only on the sending thread, so this counts only
    // completions run synchronously within that same MIDISendSysex call.
    if (insideSend)
        ++calls.completionsInsideTheSend;
}

MIDIDeviceRef deviceNamed (const std::string& name)
{
    // Scans the devices by index and returns the first whose name matches; 0 means none.
    for (ItemCount i = 0; i < MIDIGetNumberOfDevices(); ++i)
    {
        CFStringRef text = nullptr;
        if (MIDIObjectGetStringProperty (MIDIGetDevice (i), kMIDIPropertyName, &text) != noErr)
            continue;
        char buffer[64] = {};
        // Names that are not ASCII or longer than 63 bytes fail the conversion and therefore never
        // match.
        const auto found = CFStringGetCString (text, buffer, sizeof (buffer), kCFStringEncodingASCII) && name == buffer;
        // The string handed back by the property call is owned by the caller, so it is released
        // whether or not the name matched.
        CFRelease (text);
        if (found)
            return MIDIGetDevice (i);
    }
    return 0;
}

TEST_F (OnTheSequencer, TheCallsKeepTheirPromisesUnderAFlood)
{
    auto name = CFStringCreateWithCString (kCFAllocatorDefault, "Halvorstine Remote MIDI", kCFStringEncodingASCII);
    MIDIClientRef client = 0;
    ASSERT_EQ (MIDIClientCreate (name, recordNotification, nullptr, &client), noErr);

    SequencerUnit unit ({ "Halvorstine 713K", 0, 51, false });
    // Waits both for the device to appear and for at least one notification, so the client is
    // known to have been told about it.
    ASSERT_TRUE (pumpUntil ([&] { return deviceNamed ("Halvorstine 713K") != 0 && calls.notifications > 0; }, patienceMs));
    const auto device = deviceNamed ("Halvorstine 713K");
    SInt32 offline = 1;
    // Starts at 1 so the test proves that the call really wrote 0.
    EXPECT_EQ (MIDIObjectGetIntegerProperty (device, kMIDIPropertyOffline, &offline), noErr);
    EXPECT_EQ (offline, 0);
    ASSERT_EQ (MIDIDeviceGetNumberOfEntities (device), 1u);
    const auto entity = MIDIDeviceGetEntity (device, 0);
    const auto source = MIDIEntityGetSource (entity, 0);
    const auto destination = MIDIEntityGetDestination (entity, 0);

    MIDIPortRef port = 0;
    ASSERT_EQ (MIDIInputPortCreate (client, name, recordRead, nullptr, &port), noErr);
    ASSERT_EQ (MIDIPortConnectSource (port, source, nullptr), noErr);

    // Sends: each completes once, later, on the backend's thread.
    const Byte message[] { 0xf0, 0x00, 0x12, 0x34, 0x33, 0x01, 0x04, 0x10, 0x00, 0xf7 };
    // A fixed-size vector, so each request's address stays valid until its completion runs after
    // the send has returned.
    std::vector<MIDISysexSendRequest> requests (200);
    for (auto& request : requests)
    {
        // Every request is sent with the same ten-byte message.
        request = { destination, message, sizeof (message), 0, {}, recordCompletion, nullptr };
        insideSend = true;
        const auto result = MIDISendSysex (&request);
        insideSend = false;
        ASSERT_EQ (result, noErr);
    }
    EXPECT_TRUE (pumpUntil ([&] { return calls.completions == 200; }, patienceMs));
    // Every one of the 200 sends must also have reached the unit, not just completed.
    EXPECT_TRUE (unit.core().waitUntil ([] (const auto& got) { return got.size() == 200; }, patienceMs)) << unit.core().receivedCount();
    EXPECT_EQ (calls.completionsInsideTheSend, 0);
    // An offset of 1000 from the real destination is taken to name no object, so the send must
    // fail at once.
    MIDISysexSendRequest toNowhere { destination + 1000, message, sizeof (message), 0, {}, recordCompletion, nullptr };
    EXPECT_NE (MIDISendSysex (&toNowhere), noErr);

    // Disconnected in the middle of a flood: no read runs or starts once it has returned.
    std::atomic<bool> flooding { true };
    std::thread flood ([&]
    {
        while (flooding)
            unit.sendReport (4, 1);
    });
    // Disconnects only once more than 100 reads show the flood is being delivered.
    ASSERT_TRUE (pumpUntil ([&] { return calls.reads > 100; }, patienceMs));
    ASSERT_EQ (MIDIPortDisconnectSource (port, source), noErr);
    // Set after the call returns, so only reads that run or end afterwards are counted.
    calls.disconnected = true;
    pumpFor (200);
    flooding = false;
    flood.join();
    EXPECT_EQ (calls.readsAfterDisconnect, 0);

    EXPECT_EQ (MIDIPortDispose (port), noErr);
    EXPECT_EQ (MIDIClientDispose (client), noErr);
    const auto notificationsThen = calls.notifications.load();
    // A new client on the sequencer produces a set-up change that a live client would be notified
    // of.
    SequencerUnit another ({ "Somebody else", 0, 52, false });
    pumpFor (300);
    EXPECT_EQ (calls.notifications, notificationsThen) << "a notification after the client was disposed";

    // Covers every callback from the whole test, including the send completions and reads above.
    EXPECT_EQ (calls.offTheBackendThread, 0);
    EXPECT_EQ (GuestKernel::subscriptionsOf (unit.client(), unit.port()), 0);
    CFRelease (name);
}

TEST_F (OnTheSequencer, TheLastInstanceGoesWhileTheAnnouncePortIsBusyAndANewOneFindsTheUnit)
{
    std::atomic<bool> churning { true };
    // Each open and close makes a client appear and vanish, keeping the announce port busy; if the
    // sequencer cannot be opened the thread just stops.
    std::thread churn ([&]
    {
        // Every client that comes and goes is announced.
        while (churning)
        {
            snd_seq_t* seq = nullptr;
            if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0)
                return;
            snd_seq_create_simple_port (seq, "churn", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, SND_SEQ_PORT_TYPE_MIDI_GENERIC);
            snd_seq_close (seq);
        }
    });

    // Three instances are made and destroyed one after another while announcements keep coming.
    for (int round = 0; round < 3; ++round)
    {
        Plugin plugin;
        pumpFor (400);
    }

    churning = false;
    churn.join();

    // After the churn, a new instance must still find and connect a unit.
    SequencerUnit unit ({});
    Plugin plugin;
    EXPECT_TRUE (connectsWithRecall (plugin, unit.core()));
}

//==============================================================================
// A unit or a driver that misbehaves.

pid_t backendThread();
// Both are declared here because the tests below use them before their definitions near the
// benchmark.
double millisecondsBetween (Clock::time_point a, Clock::time_point b);

/** Two units, each held by an instance of its own; the first may stall. */
struct TwoHeldUnits
{
    /** Two units at once: the first instance asks which one; the second takes the other. */
    ::testing::AssertionResult connect()
    {
        // Two free units make the first instance ask for the selector instead of connecting on its
        // own.
        if (! pumpUntil ([&] { return first().selector.count > 0; }, patienceMs))
            return ::testing::AssertionFailure() << "no selector; listed: " << listedUnits();

        // The choice the selector would make: serial 61, the stalling unit.
        first().instance.connectWithDevice (stalling.core().serialNumber());

        if (! pumpUntil ([&] { return first().isConnected(); }, patienceMs))
            return ::testing::AssertionFailure() << "the first never connected";

        // Created only after the first is connected, so the only free unit left is the healthy
        // one.
        secondInstance = std::make_unique<Plugin>();

        if (! pumpUntil ([&] { return second().isConnected(); }, patienceMs))
            return ::testing::AssertionFailure() << "the second never connected";

        // The unit with the small input pool may miss some of its recall: it is slow to read.
        if (! pumpUntil ([&] { return hasBeenRecalled (healthy.core()); }, patienceMs))
            return ::testing::AssertionFailure() << "no whole recall: " << describe (healthy.core().receivedBytes());

        settle (stalling.core());
        settle (healthy.core());

        // Serials 61 and 62 come from the Options of the two units declared below.
        if (first().rememberedSerial() != 61 || second().rememberedSerial() != 62)
            return ::testing::AssertionFailure() << "serials " << first().rememberedSerial() << ", " << second().rememberedSerial();

        return ::testing::AssertionSuccess();
    }

    Plugin& first() { return *firstInstance; }
    Plugin& second() { return *secondInstance; }

    // Its fifth option is the small input pool mentioned above.
    SequencerUnit stalling { { "Halvorstine 713K", 0, 61, true, 4 } };
    SequencerUnit healthy { { "Halvorstine 713K", 0, 62, true } };
    // Declared after both units, so the units exist before the first instance starts looking, and
    // they are destroyed after both instances.
    std::unique_ptr<Plugin> firstInstance = std::make_unique<Plugin>();
    std::unique_ptr<Plugin> secondInstance;
};

/** Host changes to a parameter of channel 1, each a new value, each sent on its own. */
void changeMany (Plugin& plugin, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Cycles through 0, 0.02, … 0.98, so each change carries a value that differs from the one
        // before it.
        plugin.hostChange (ParamData::HI_BOOST_1, (float) (i % 50) / 50.0f);
        // Pumps between changes so that each is sent as a message of its own rather than merged.
        pumpFor (2);
    }
}

TEST_F (OnTheSequencer, AUnitThatStopsReadingHoldsUpNeitherAnotherUnitNorTheEndOfTheLastInstance)
{
    TwoHeldUnits units;
    ASSERT_TRUE (units.connect());
    // The lost-message count is global to the server, so only its growth during this test is
    // checked.
    const auto lostBefore = hv_alsa::AlsaMidiServer::get().messagesLost();

    units.stalling.stopReading();
    changeMany (units.first(), 100);

    // The healthy unit's change arrives as fast as with nobody stalled: within 200 ms, under
    // emulation and with a margin.
    units.healthy.core().clear();
    const auto changed = Clock::now();
    units.second().hostChange (ParamData::HI_ATTEN_1, 0.8f);
    const auto arrived = pumpUntil ([&] { return units.healthy.core().receivedCount() > 0; }, patienceMs);
    EXPECT_TRUE (arrived);
    if (arrived)
    {
        // Measured from the unit's own receive timestamp, not from the moment the wait ended.
        EXPECT_LT (millisecondsBetween (changed, units.healthy.core().received().front().at), 1000.0);
    }

    // What waited longest was given up, and counted; the newest values still reach the unit.
    EXPECT_GT (hv_alsa::AlsaMidiServer::get().messagesLost(), lostBefore);
    units.stalling.core().clear();
    // 0.4 times 250 is 100, the value the unit must receive last once it reads again.
    units.first().hostChange (ParamData::HI_BOOST_1, 0.4f); // 100
    pumpFor (50);
    units.stalling.resumeReading();
    EXPECT_TRUE (units.stalling.core().waitUntil ([&] (const auto& got)
                                                  { return ! got.empty() && got.back().bytes == units.stalling.core().valueMessage (5, 100); },
                                                  patienceMs))
        << describe (units.stalling.core().receivedBytes());

    // The last instance goes within the bound whatever waits for the stalled unit.
    units.stalling.stopReading();
    changeMany (units.first(), 30);
    // The second instance goes first, so the first one, which still has messages waiting for the
    // stalled unit, is the last instance.
    units.secondInstance.reset();
    const auto destroyed = Clock::now();
    units.firstInstance.reset();
    EXPECT_LT (millisecondsBetween (destroyed, Clock::now()), 1000.0);
}

/** A client of the platform's calls whose set-up notifications hold the backend's thread
    while armed, as a busy thread would: meanwhile the sequencer holds what we are sent. */
class BackendStall
{
public:
    // Registers itself as the notification context, so the static callback can reach this object.
    BackendStall()
    {
        auto name = CFStringCreateWithCString (kCFAllocatorDefault, "Halvorstine Remote MIDI", kCFStringEncodingASCII);
        MIDIClientCreate (name, onNotification, this, &client);
        CFRelease (name);
    }

    ~BackendStall()
    {
        // Frees a held backend thread before disposing the client, since disposing may have to
        // wait for that thread.
        release();
        MIDIClientDispose (client);
    }

    /** Holds the backend's thread at the next set-up change, which another client makes. */
    ::testing::AssertionResult hold()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            // Armed before the trigger exists, so its own appearance is what gets held.
            armed = true;
        }
        // A distinct name for each hold; replacing the previous trigger also removes the earlier
        // unit.
        trigger = std::make_unique<SequencerUnit> (SequencerUnit::Options { "Somebody else " + std::to_string (++triggers), 0, 1, false });
        std::unique_lock<std::mutex> lock (mutex);

        // The predicate guards against spurious wakeups and against a hold reached before the wait
        // began; a timeout returns false.
        if (! changed.wait_for (lock, std::chrono::milliseconds (patienceMs), [this] { return holding; }))
            return ::testing::AssertionFailure() << "the backend's thread never came by";

        return ::testing::AssertionSuccess();
    }

    /** Fills our client's input until the sequencer refuses more: it has overflowed and drops
        everything it held for us, announcements included. */
    static ::testing::AssertionResult overflowOurInput()
    {
        // Exactly one client must carry our name, since the flood is aimed at port 0 of that
        // client.
        const auto ours = GuestKernel::clientsNamed ("Halvorstine Remote MIDI");

        if (ours.size() != 1)
            return ::testing::AssertionFailure() << ours.size() << " clients of ours";

        snd_seq_t* seq = nullptr;

        // Non-blocking, so that a full input queue returns -EAGAIN instead of making the writer
        // wait.
        if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0)
            return ::testing::AssertionFailure() << "cannot open the sequencer";

        const auto port = snd_seq_create_simple_port (seq, "flood", SND_SEQ_PORT_CAP_READ, SND_SEQ_PORT_TYPE_MIDI_GENERIC);
        auto refused = false;

        // Stops at the first refusal or after 100000 note-ons.
        for (int i = 0; i < 100000 && ! refused; ++i)
        {
            snd_seq_event_t event;
            snd_seq_ev_clear (&event);
            snd_seq_ev_set_source (&event, port);
            snd_seq_ev_set_dest (&event, ours.front(), 0);
            snd_seq_ev_set_direct (&event);
            event.type = SND_SEQ_EVENT_NOTEON;
            event.data.note.note = 60;
            event.data.note.velocity = 100;
            refused = snd_seq_event_output_direct (seq, &event) == -EAGAIN;
        }

        snd_seq_close (seq);
        return refused ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "never refused";
    }

    void release()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        armed = false;
        // Clearing holding here lets a later hold wait for a fresh arrival.
        holding = false;
        changed.notify_all();
    }

private:
    static void onNotification (const MIDINotification*, void* context)
    {
        auto& self = *static_cast<BackendStall*> (context);
        // The lock is held while checking armed, so a release cannot slip between the check and
        // the wait.
        std::unique_lock<std::mutex> lock (self.mutex);

        if (! self.armed)
            return;

        self.holding = true;
        self.changed.notify_all();
        // The wait releases the mutex, so hold() can see holding and release() can clear armed.
        self.changed.wait (lock, [&] { return ! self.armed; });
    }

    MIDIClientRef client = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool holding = false;
    int triggers = 0;
    std::unique_ptr<SequencerUnit> trigger;
};

TEST_F (OnTheSequencer, AfterOurInputOverflowsAUnitThatLeftIsNotListedAndOneThatCameBackIsQueriedAgain)
{
    auto unit = std::make_unique<SequencerUnit> (SequencerUnit::Options {});
    Plugin plugin;
    ASSERT_TRUE (connectsWithRecall (plugin, unit->core()));
    BackendStall stall;

    // It leaves and comes back with the same client number while announcements are lost.
    const auto client = unit->client();
    // With the backend thread held, the departure and the return are announced only into our input
    // queue.
    ASSERT_TRUE (stall.hold());
    unit.reset();
    unit = std::make_unique<SequencerUnit> (SequencerUnit::Options {});
    // The new unit reuses the old client number, so only the lost announcements show that it is
    // new.
    ASSERT_EQ (unit->client(), client);
    // The overflow drops the queued announcements, so the backend must find the change some other
    // way.
    ASSERT_TRUE (BackendStall::overflowOurInput());
    stall.release();

    EXPECT_TRUE (connectsWithRecall (plugin, unit->core()));
    EXPECT_TRUE (reportReachesHost (plugin, *unit));

    // It leaves while announcements are lost.
    ASSERT_TRUE (stall.hold());
    unit.reset();
    ASSERT_TRUE (BackendStall::overflowOurInput());
    stall.release();

    // Both the listing and the connection must clear without any announcement of the departure.
    EXPECT_TRUE (pumpUntil ([&] { return listedUnits() == 0 && ! plugin.isConnected(); }, patienceMs))
        << listedUnits() << " listed, connected " << plugin.isConnected();
}

TEST_F (OnTheSequencer, AUnitWhosePortIsMadeAgainIsQueriedAgainAndHeard)
{
    SequencerUnit unit ({});
    Plugin plugin;
    ASSERT_TRUE (connectsWithRecall (plugin, unit.core()));

    unit.core().clear();
    // The unit keeps its client while its port is destroyed and made again.
    ASSERT_TRUE (unit.remakePort());

    EXPECT_TRUE (connectsWithRecall (plugin, unit.core()));
    EXPECT_TRUE (reportReachesHost (plugin, unit));
    // The remade port must be subscribed to again.
    EXPECT_GT (GuestKernel::subscriptionsOf (unit.client(), unit.port()), 0);
}

std::atomic<MIDIClientRef> selfDisposing { 0 };

// exchange(0) makes only the first notification dispose the client; later ones see 0 and do
// nothing.
void disposeItself (const MIDINotification*, void*)
{
    if (auto client = selfDisposing.exchange (0))
        MIDIClientDispose (client);
}

TEST_F (OnTheSequencer, TheLastClientDisposedFromItsOwnCallbackLeavesTheSequencerReadyForTheNext)
{
    auto name = CFStringCreateWithCString (kCFAllocatorDefault, "Halvorstine Remote MIDI", kCFStringEncodingASCII);
    MIDIClientRef first = 0;
    ASSERT_EQ (MIDIClientCreate (name, disposeItself, nullptr, &first), noErr);
    selfDisposing = first;

    {
        SequencerUnit trigger ({ "Somebody else", 0, 1, false });
        // Waits for the client to be gone and for no thread with the backend's name to remain.
        ASSERT_TRUE (pumpUntil ([] { return selfDisposing == 0 && backendThread() == 0; }, patienceMs)) << "the backend did not end";
    }

    // calls is shared with the earlier test, so the counts used here start from zero.
    calls.notifications = 0;
    MIDIClientRef next = 0;
    ASSERT_EQ (MIDIClientCreate (name, recordNotification, nullptr, &next), noErr);
    SequencerUnit unit ({ "Halvorstine 713K", 0, 53, false });
    EXPECT_TRUE (pumpUntil ([&] { return deviceNamed ("Halvorstine 713K") != 0 && calls.notifications > 0; }, patienceMs));

    const auto device = deviceNamed ("Halvorstine 713K");
    // Falls back to 0 if the device has no entity, so the send below fails instead of the test
    // stopping here.
    const auto entity = MIDIDeviceGetNumberOfEntities (device) > 0 ? MIDIDeviceGetEntity (device, 0) : 0;
    const Byte message[] { 0xf0, 0x00, 0x12, 0x34, 0x33, 0x01, 0x04, 0x10, 0x00, 0xf7 };
    calls.completions = 0;
    MIDISysexSendRequest request { MIDIEntityGetDestination (entity, 0), message, sizeof (message), 0, {}, recordCompletion, nullptr };
    EXPECT_EQ (MIDISendSysex (&request), noErr);
    EXPECT_TRUE (pumpUntil ([&] { return calls.completions == 1; }, patienceMs));
    EXPECT_TRUE (unit.core().waitUntil ([] (const auto& got) { return got.size() == 1; }, patienceMs));

    EXPECT_EQ (MIDIClientDispose (next), noErr);
    CFRelease (name);
}

//==============================================================================
class OnUsb : public OnTheSequencer
{
protected:
    static void SetUpTestSuite()
    {
        // gtest does not call the base class's static set-up, so it is called here to load the
        // sequencer modules first.
        OnTheSequencer::SetUpTestSuite();
        loadModules ("HV_USB_MODULES");

        if (! GuestKernel::exists ("/sys/kernel/config/usb_gadget"))
        {
            // configfs is mounted only if the gadget directory is missing, in case the guest has
            // not mounted it.
            ASSERT_EQ (::mount ("none", "/sys/kernel/config", "configfs", 0, nullptr), 0);
        }
    }

    static GadgetUnit& gadget (int index)
    {
        // Made once each: a gadget of configfs outlives its test.
        static GadgetUnit first ("hvunita", "dummy_udc.0", 31);
        static GadgetUnit second ("hvunitb", "dummy_udc.1", 32);
        return index == 0 ? first : second;
    }

    static ::testing::AssertionResult plugIn (GadgetUnit& unit)
    {
        // Cleared before plugging in, so what the unit then receives starts with the new query.
        unit.core().clear();
        std::string error;
        return unit.plugIn (error) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << error;
    }

    void TearDown() override
    {
        // Unplugs any gadget a test left plugged in, so the next test starts with none.
        for (int i = 0; i < 2; ++i)
            if (gadget (i).isPlugged())
                gadget (i).unplug();
    }
};

TEST_F (OnUsb, AUnitOnAUsbDeviceIsPlayedUnpluggedAndPluggedInAgain)
{
    auto& unit = gadget (0);
    ASSERT_TRUE (plugIn (unit));
    Plugin plugin;

    ASSERT_TRUE (connectsWithRecall (plugin, unit.core()));
    EXPECT_TRUE (hostChangeReaches (plugin, unit.core()));
    EXPECT_TRUE (reportReachesHost (plugin, unit));

    unit.unplug();
    ASSERT_TRUE (pumpUntil ([&] { return ! plugin.isConnected(); }, patienceMs));
    // The serial is still remembered after the unit goes, so the same unit can be taken back on
    // return.
    EXPECT_EQ (plugin.rememberedSerial(), 31);

    ASSERT_TRUE (plugIn (unit));
    EXPECT_TRUE (connectsWithRecall (plugin, unit.core()));
    EXPECT_TRUE (hostChangeReaches (plugin, unit.core()));

    // Unplugged and plugged in again before the plug-in looks: the same client number, but a
    // new device, which is queried and connected anew.
    const auto client = GuestKernel::clientsNamed ("Halvorstine 713K");
    unit.unplug();
    // Waits up to 2500 × 2 ms = 5 s for the client to vanish, then up to the same time for it to
    // return, sleeping rather than pumping, so the plug-in's message thread does not run in
    // between.
    for (int i = 0; i < 2500 && ! GuestKernel::clientsNamed ("Halvorstine 713K").empty(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    ASSERT_TRUE (plugIn (unit));
    for (int i = 0; i < 2500 && GuestKernel::clientsNamed ("Halvorstine 713K").empty(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    // Compares the lists of client numbers, before and after.
    EXPECT_EQ (GuestKernel::clientsNamed ("Halvorstine 713K"), client);

    EXPECT_TRUE (connectsWithRecall (plugin, unit.core()));
    EXPECT_TRUE (hostChangeReaches (plugin, unit.core()));
}

TEST_F (OnUsb, TwoUnitsAtOnceAskForTheDeviceSelectorAndEachGetsOnlyItsOwnValues)
{
    auto& a = gadget (0);
    auto& b = gadget (1);
    ASSERT_TRUE (plugIn (a));
    ASSERT_TRUE (plugIn (b));

    Plugin first;
    ASSERT_TRUE (pumpUntil ([&] { return first.selector.count > 0; }, patienceMs)) << "listed: " << listedUnits();
    EXPECT_FALSE (first.isConnected());

    // The selector's choice.
    a.core().clear();
    b.core().clear();
    // Chooses serial 32, unit b, leaving unit a with serial 31 for the second instance.
    first.instance.connectWithDevice (32);
    ASSERT_TRUE (pumpUntil ([&] { return first.isConnected(); }, patienceMs));
    EXPECT_EQ (first.rememberedSerial(), 32);

    // The other unit is the only free one now.
    Plugin second;
    ASSERT_TRUE (pumpUntil ([&] { return second.isConnected(); }, patienceMs));
    EXPECT_EQ (second.rememberedSerial(), 31);
    ASSERT_TRUE (pumpUntil ([&] { return hasBeenRecalled (a.core()) && hasBeenRecalled (b.core()); }, patienceMs));
    settle (a.core());
    settle (b.core());

    a.core().clear();
    b.core().clear();
    // The first instance drives unit b and the second drives unit a, so each unit must receive
    // only its own instance's value.
    first.hostChange (ParamData::HI_BOOST_1, 0.4f);  // 100
    second.hostChange (ParamData::HI_ATTEN_1, 0.8f); // 200
    EXPECT_TRUE (pumpUntil ([&] { return a.core().receivedCount() > 0 && b.core().receivedCount() > 0; }, patienceMs));
    // Keeps pumping after the first arrival so any stray extra message would also show up in the
    // equality checks.
    pumpFor (300);
    EXPECT_EQ (b.core().receivedBytes(), std::vector<Bytes> { b.core().valueMessage (5, 100) });
    EXPECT_EQ (a.core().receivedBytes(), std::vector<Bytes> { a.core().valueMessage (10, 200) });
}

TEST_F (OnUsb, UnpluggingOrTearingDownInTheMiddleOfTrafficCrashesNothingAndLeavesNothingSubscribed)
{
    auto& unit = gadget (0);
    ASSERT_TRUE (plugIn (unit));
    auto plugin = std::make_unique<Plugin>();
    ASSERT_TRUE (connectsWithRecall (*plugin, unit.core()));

    std::atomic<bool> flooding { true };
    const auto flood = [&]
    {
        // A failed send, for example once unplugged, sleeps 1 ms so the loop does not spin at full
        // speed.
        for (int i = 0; flooding; ++i)
            if (! unit.sendReport (4 + i % 2, i % 250))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
    };

    // Unplugged while sends are queued and reports are being delivered.
    {
        std::thread reports (flood);
        // Fifty host changes cycle through 0.0 to 0.9, queued just before the unplug.
        for (int i = 0; i < 50; ++i)
            plugin->hostChange (ParamData::HI_BOOST_1, (float) (i % 10) / 10.0f);
        unit.unplug();
        pumpFor (200);
        flooding = false;
        reports.join();
    }
    ASSERT_TRUE (pumpUntil ([&] { return ! plugin->isConnected(); }, patienceMs));

    // Torn down while both ways are busy.
    ASSERT_TRUE (plugIn (unit));
    ASSERT_TRUE (connectsWithRecall (*plugin, unit.core()));
    // The flag is set again before the second flood thread starts, since the first run cleared it.
    flooding = true;
    std::thread reports (flood);
    for (int i = 0; i < 50; ++i)
        plugin->hostChange (ParamData::HI_BOOST_1, (float) (i % 10) / 10.0f);
    plugin.reset();
    pumpFor (200);
    flooding = false;
    reports.join();

    const auto clients = GuestKernel::clientsNamed ("Halvorstine 713K");
    ASSERT_EQ (clients.size(), 1u);
    // Exactly one client with the unit's name must remain, and its port 0 must have no
    // subscribers.
    EXPECT_EQ (GuestKernel::subscriptionsOf (clients.front(), 0), 0);
}

//==============================================================================
// The benchmark: figures only, no verdict.

double millisecondsBetween (Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli> (b - a).count();
}

void printSpread (const char* what, std::vector<double> values)
{
    // Takes the vector by value so that sorting leaves the caller's copy alone; the median is the
    // element at size / 2, which is index 20 for 40 runs. An empty vector must not be passed.
    std::sort (values.begin(), values.end());
    std::printf ("BENCHMARK %s: median %.2f ms, min %.2f ms, max %.2f ms (%zu runs)\n", what, values[values.size() / 2],
                 values.front(), values.back(), values.size());
}

/** The backend's thread, by its name. */
pid_t backendThread()
{
    auto* dir = ::opendir ("/proc/self/task");
    pid_t found = 0;

    // Returns the last thread whose comm file holds the backend's name, or 0 when there is none.
    while (auto* entry = ::readdir (dir))
    {
        const std::string tid = entry->d_name;
        // The comm file ends with a newline, so the name is compared with one appended.
        if (tid != "." && tid != ".." && GuestKernel::readFile ("/proc/self/task/" + tid + "/comm") == std::string (hv_alsa::AlsaMidiServer::threadName) + "\n")
            found = std::stoi (tid);
    }

    ::closedir (dir);
    return found;
}

struct ThreadUse
{
    double cpuMs;
    long wakeUps;
};

ThreadUse useOf (pid_t tid)
{
    // A thread's CPU clock, by its id.
    const clockid_t clock = (clockid_t) ((~(unsigned) tid << 3) | 6);
    timespec t {};

    // A failed read returns -1 for both figures.
    if (clock_gettime (clock, &t) != 0)
        return { -1.0, -1 };

    const auto status = GuestKernel::readFile ("/proc/self/task/" + std::to_string (tid) + "/status");
    const auto at = status.find ("voluntary_ctxt_switches:");
    // 24 is the length of "voluntary_ctxt_switches:", so atol starts just past the label; a
    // missing label gives -1.
    const auto switches = at != std::string::npos ? std::atol (status.c_str() + at + 24) : -1;
    return { (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6, switches };
}

void measureIdle (const char* what, int seconds)
{
    const auto tid = backendThread();

    if (tid == 0)
    {
        std::printf ("BENCHMARK %s: no backend thread found\n", what);
        return;
    }

    const auto before = useOf (tid);
    pumpFor (seconds * 1000);
    const auto after = useOf (tid);
    // Prints both the growth over the idle period and the totals since the thread started.
    std::printf ("BENCHMARK backend thread over %d s %s: %.3f ms CPU, %ld wake-ups (%.3f ms CPU and %ld wake-ups since it started)\n",
                 seconds, what, after.cpuMs - before.cpuMs, after.wakeUps - before.wakeUps, after.cpuMs, after.wakeUps);
}

/** A host change until its bytes reach the unit, and a report from the unit until the
    parameter changes, each timed 40 times. */
template <typename Unit>
void measureLatencies (Plugin& plugin, Unit& unit, const std::string& where)
{
    std::vector<double> outbound, inbound;

    for (int i = 0; i < 40; ++i)
    {
        unit.core().clear();
        // Alternates 0.4 and 0.8, so each change carries a new value (100 and 200 on the unit).
        const auto value = (float) (i % 2 == 0 ? 0.4 : 0.8);
        const auto sent = Clock::now();
        plugin.hostChange (ParamData::HI_BOOST_1, value);
        ASSERT_TRUE (testing_support::spinUntil ([&] { return unit.core().receivedCount() > 0; }, patienceMs));
        // Outbound time ends at the unit's receive timestamp; inbound time below ends when the
        // wait sees the new value.
        outbound.push_back (millisecondsBetween (sent, unit.core().received().front().at));

        const auto reported = i % 2 == 0 ? 50 : 200;
        // Reports 50 and 200 become 0.2 and 0.8, the same scale of 250 used by the value messages.
        const auto target = (float) reported / 250.0f;
        const auto start = Clock::now();
        unit.sendReport (9, reported);
        ASSERT_TRUE (testing_support::spinUntil ([&] { return plugin.params.getParamValue (ParamData::LO_ATTEN_1) == target; }, patienceMs));
        inbound.push_back (millisecondsBetween (start, Clock::now()));
        // A short pause between rounds so one round's traffic does not spill into the next.
        pumpFor (20);
    }

    printSpread (("host change until its bytes reach " + where).c_str(), outbound);
    printSpread (("report from " + where + " until the parameter changes").c_str(), inbound);
}

TEST_F (OnTheSequencer, Benchmark)
{
    if (environment ("HV_BENCHMARK") != "1")
        GTEST_SKIP() << "run with --benchmark";

    // An unset variable gives atoi an empty string, which yields 0 idle seconds.
    const auto idleSeconds = std::atoi (environment ("HV_BENCHMARK_IDLE_SECONDS").c_str());
    {
        // Scoped so the first idle measurement sees a backend with no unit, and the instance is
        // gone before the unit is made.
        Plugin plugin;
        pumpFor (500);
        measureIdle ("with no unit", idleSeconds);
    }

    SequencerUnit unit ({});
    Plugin plugin;
    ASSERT_TRUE (connectsWithRecall (plugin, unit.core()));
    pumpFor (1000);
    measureIdle ("with an idle connected unit", idleSeconds);

    measureLatencies (plugin, unit, "a sequencer client");
}

TEST_F (OnUsb, Benchmark)
{
    if (environment ("HV_BENCHMARK") != "1")
        GTEST_SKIP() << "run with --benchmark";

    auto& unit = gadget (0);
    ASSERT_TRUE (plugIn (unit));
    Plugin plugin;
    ASSERT_TRUE (connectsWithRecall (plugin, unit.core()));
    pumpFor (1000);
    measureLatencies (plugin, unit, "a USB MIDI device");
}

} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // The module list is set only inside the test machine, so its absence stops the run before any
    // test tries to load modules.
    if (environment ("HV_SEQUENCER_MODULES").empty())
    {
        std::cerr << "This program loads kernel modules: it runs only in the test machine (tests/vm/run-in-guest.sh)" << std::endl;
        return 2;
    }

    int result = 0;
    {
        // The main thread is the message thread.
        juce::ScopedJuceInitialiser_GUI juce;
        AssertionFailingLogger logger;
        juce::Logger::setCurrentLogger (&logger);
        result = RUN_ALL_TESTS();
        juce::Logger::setCurrentLogger (nullptr);
    }
    return result;
}
