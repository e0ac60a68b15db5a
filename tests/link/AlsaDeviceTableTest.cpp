/*
 * Exercises AlsaDeviceTable, which turns each full list of sequencer clients (number, name, ports
 * with capability bits) into devices that carry numeric references for device, entity, source and
 * destination, plus the AlsaStrings helpers for names. update returns whether anything changed,
 * and clientExited, portExited and forgetAppearance return whether they removed a device.
 * References are checked to be nonzero and never handed out twice within the process. A device's
 * entity is its first port that can be both read and written with subscription rights each way and
 * is exportable. Known devices keep their index in at() and new ones are appended.
 */
#include "link/platform/alsa/AlsaDeviceTable.h"
#include "link/platform/alsa/AlsaStrings.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using hv_alsa::AlsaClientInfo;
using hv_alsa::AlsaDeviceTable;
using hv_alsa::AlsaPortInfo;
using hv_alsa::AlsaStrings;

namespace
{

// Each direction needs both the plain capability and the subscription capability; the entity cases
// below drop one bit at a time to show that either missing bit rules the port out.
constexpr unsigned int readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned int writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned int duplex = readable | writable | SND_SEQ_PORT_CAP_DUPLEX;

// One client with a single duplex port, which is enough to give it an entity; the client number
// can be changed so that two such units coexist in one list.
AlsaClientInfo usbUnit (int client = 24)
{
    return { client, "Halvorstine 713K", { { 0, duplex, "Halvorstine 713K MIDI 1" } } };
}

/** Every reference the device hands out. */
std::vector<AlsaDeviceTable::Ref> refsOf (const AlsaDeviceTable::Device& d)
{
    // Collected in a fixed order so that two devices' references can be compared as vectors.
    return { d.device, d.entity, d.source, d.destination };
}

TEST (AlsaDeviceTableTest, AUnitPluggedInAgainIsANewDeviceWithNewReferencesThoughItsClientNumberIsTheSame)
{
    AlsaDeviceTable table;
    std::set<AlsaDeviceTable::Ref> seen;

    // Each plug removes the device in a different way (client exit, port exit, forgotten
    // appearance), so every removal path is checked to retire references for good.
    for (int plug = 0; plug < 3; ++plug)
    {
        EXPECT_TRUE (table.update ({ usbUnit() }));
        ASSERT_EQ (table.size(), 1u);
        const auto device = *table.at (0);

        for (auto ref : refsOf (device))
        {
            EXPECT_NE (ref, 0u);
            // The set spans every plug, so a reference reused by a later device with the same
            // client number fails here.
            EXPECT_TRUE (seen.insert (ref).second) << "plug " << plug << " reuses reference " << ref;
        }

        // While it stays, it keeps its references.
        EXPECT_FALSE (table.update ({ usbUnit() }));
        EXPECT_EQ (refsOf (*table.at (0)), refsOf (device));

        // It goes as its client leaves, as its port goes, or as its appearance is found over
        // (our subscription to it is gone): in each way it is forgotten at once.
        switch (plug)
        {
            // Client 24 is the number usbUnit uses by default, so this removes the only device.
            case 0: EXPECT_TRUE (table.clientExited (24)); break;
            case 1: EXPECT_TRUE (table.portExited ({ 24, 0 })); break;
            // The device's source reference is enough to find and drop the whole device.
            default: EXPECT_TRUE (table.forgetAppearance (device.source)); break;
        }

        // Every lookup by an old reference must then fail, not only the device count.
        EXPECT_EQ (table.size(), 0u);
        EXPECT_EQ (table.findDevice (device.device), nullptr);
        EXPECT_EQ (table.findSource (device.source), nullptr);
        EXPECT_EQ (table.findDestination (device.destination), nullptr);
    }

    // Nor does anything else this process numbers share one.
    EXPECT_TRUE (seen.insert (table.newRef()).second);
}

TEST (AlsaDeviceTableTest, APortThatGoesForgetsOnlyTheDeviceWhoseEntityItWas)
{
    AlsaDeviceTable table;
    // Port 0 is readable only and port 1 is duplex, so the entity is port 1; the other unit is
    // client 25.
    const AlsaClientInfo twoPorts { 24, "Halvorstine 713K", { { 0, readable, "out only" }, { 1, duplex, "Halvorstine 713K MIDI 1" } } };
    table.update ({ twoPorts, usbUnit (25) });
    const auto unit = *table.at (0);

    // Port 0 exists but is not the entity, so its exit changes nothing; client 26 is not in the
    // table at all.
    EXPECT_FALSE (table.portExited ({ 24, 0 }));
    EXPECT_FALSE (table.portExited ({ 26, 1 }));
    // Zero is never handed out as a reference, so forgetting it finds nothing.
    EXPECT_FALSE (table.forgetAppearance (0));
    EXPECT_EQ (table.size(), 2u);

    // The exit of the entity port {24, 1} removes client 24's device and leaves client 25's device
    // at index 0.
    EXPECT_TRUE (table.portExited ({ 24, 1 }));
    ASSERT_EQ (table.size(), 1u);
    EXPECT_EQ (table.at (0)->client, 25);

    // Its port made again: a new device, which the product opens afresh.
    EXPECT_TRUE (table.update ({ twoPorts, usbUnit (25) }));
    ASSERT_EQ (table.size(), 2u);
    // The remade device is appended after client 25's device, so it sits at index 1 with fresh
    // references but the same entity port {24, 1}.
    EXPECT_NE (table.at (1)->device, unit.device);
    EXPECT_NE (table.at (1)->source, unit.source);
    EXPECT_EQ (table.at (1)->entityPort, unit.entityPort);
}

TEST (AlsaDeviceTableTest, AClientMissingFromAListIsGoneAndComesBackAsANewDevice)
{
    AlsaDeviceTable table;
    table.update ({ usbUnit() });
    const auto first = table.at (0)->device;

    // An empty list drops the device that was listed, so update reports a change.
    EXPECT_TRUE (table.update ({}));
    table.update ({ usbUnit() });
    EXPECT_NE (table.at (0)->device, first);
}

TEST (AlsaDeviceTableTest, NamesAreReadAnewAndKeptByteForByte)
{
    // Each name differs from the others only by case, a trailing or leading blank, or a non-ASCII
    // byte sequence; all belong to client 130.
    const std::vector<std::string> names { "Client-130", "Halvorstine 713K ", "halvorstine 713k", "Halvorstine 713K\xc2\xb7",
                                           " Halvorstine 713K", "Halvorstine 713K" };
    AlsaDeviceTable table;
    table.update ({ { 130, names.front(), { { 0, duplex, "port" } } } });
    const auto ref = table.at (0)->device;

    for (const auto& name : names)
    {
        table.update ({ { 130, name, { { 0, duplex, "port" } } } });
        ASSERT_EQ (table.size(), 1u);
        EXPECT_EQ (table.at (0)->name, name);
        // The device is keyed by client number, so the name is replaced as given while the
        // reference stays the same.
        EXPECT_EQ (table.at (0)->device, ref) << "a rename is no new device";
    }
}

TEST (AlsaDeviceTableTest, AClientWithoutPortsIsListedOnlyOnceItHasOne)
{
    AlsaDeviceTable table;
    // A client with no ports yields no device, so nothing changes.
    EXPECT_FALSE (table.update ({ { 130, "Client-130", {} } }));
    EXPECT_EQ (table.size(), 0u);

    EXPECT_TRUE (table.update ({ { 130, "Halvorstine 713K", { { 0, duplex, "Halvorstine 713K" } } } }));
    ASSERT_EQ (table.size(), 1u);
    // The later update, with a port, both lists the client and gives it an entity.
    EXPECT_NE (table.at (0)->entity, 0u);
}

struct EntityCase
{
    const char* name;
    std::vector<AlsaPortInfo> ports;
    int entityPort; // -1 for none
};

// Runs the entity test once for each EntityCase listed below.
class AlsaDeviceTableEntities : public ::testing::TestWithParam<EntityCase> {};

TEST_P (AlsaDeviceTableEntities, TheEntityIsTheFirstPortCarryingMidiBothWaysWithSubscriptions)
{
    AlsaDeviceTable table;
    table.update ({ { 130, "Halvorstine 713K", GetParam().ports } });
    ASSERT_EQ (table.size(), 1u);
    const auto& device = *table.at (0);

    // With no qualifying port the device is still listed, but all three of its references are
    // zero.
    if (GetParam().entityPort < 0)
    {
        EXPECT_EQ (device.entity, 0u);
        EXPECT_EQ (device.source, 0u);
        EXPECT_EQ (device.destination, 0u);
        return;
    }

    EXPECT_NE (device.entity, 0u);
    EXPECT_EQ (device.entityPort.client, 130);
    EXPECT_EQ (device.entityPort.port, GetParam().entityPort);
    EXPECT_EQ (table.findSource (device.source), &device);
    EXPECT_EQ (table.findDestination (device.destination), &device);
    EXPECT_EQ (table.findEntity (device.entity), &device);
    // A destination reference is not accepted as a source, so the two lookups are kept apart.
    EXPECT_EQ (table.findSource (device.destination), nullptr) << "a destination is no source";
}

// The name field becomes the gtest name of each case, so each name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P (
    Ports, AlsaDeviceTableEntities,
    ::testing::Values (
        EntityCase { "Duplex", { { 0, duplex, "a" } }, 0 },
        EntityCase { "ReadAndWriteWithoutDuplexFlag", { { 0, readable | writable, "a" } }, 0 },
        EntityCase { "FirstDuplexAfterOneWayPorts", { { 0, readable, "in" }, { 1, writable, "out" }, { 2, duplex, "both" }, { 3, duplex, "more" } }, 2 },
        EntityCase { "NoSubscribeRights", { { 0, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE, "a" } }, -1 },
        EntityCase { "NoSubscribeRightsToRead", { { 0, SND_SEQ_PORT_CAP_READ | writable, "a" } }, -1 },
        EntityCase { "NoSubscribeRightsToWrite", { { 0, readable | SND_SEQ_PORT_CAP_WRITE, "a" } }, -1 },
        EntityCase { "NotExported", { { 0, duplex | SND_SEQ_PORT_CAP_NO_EXPORT, "a" } }, -1 },
        EntityCase { "OneWayOnly", { { 0, readable, "in" }, { 1, writable, "out" } }, -1 }),
    [] (const ::testing::TestParamInfo<EntityCase>& testCase) { return std::string (testCase.param.name); });

TEST (AlsaDeviceTableTest, AnEntityWhosePortGoesAndComesBackHasNewReferences)
{
    AlsaDeviceTable table;
    table.update ({ usbUnit() });
    const auto before = *table.at (0);

    // Only a readable port remains, so the device stays under the same reference but loses its
    // entity.
    table.update ({ { 24, "Halvorstine 713K", { { 1, readable, "in only" } } } });
    EXPECT_EQ (table.at (0)->device, before.device);
    EXPECT_EQ (table.at (0)->entity, 0u);

    // When the duplex port returns, a new entity is made with new references, and the old source
    // finds nothing.
    table.update ({ usbUnit() });
    EXPECT_EQ (table.at (0)->device, before.device);
    EXPECT_NE (table.at (0)->entity, before.entity);
    EXPECT_NE (table.at (0)->source, before.source);
    EXPECT_EQ (table.findSource (before.source), nullptr);
}

TEST (AlsaDeviceTableTest, KnownDevicesKeepTheirPlaceAndNewOnesFollow)
{
    AlsaDeviceTable table;
    table.update ({ usbUnit (28) });
    const auto first = table.at (0)->device;

    // The sequencer lists clients by number; the one found first stays first.
    table.update ({ usbUnit (20), usbUnit (28) });
    // Client 20 comes before 28 in the list but is appended, because client 28's device was
    // already known.
    ASSERT_EQ (table.size(), 2u);
    EXPECT_EQ (table.at (0)->device, first);
    EXPECT_EQ (table.at (1)->client, 20);
}

struct TextCase
{
    const char* name;
    std::string text;
    // Counts UTF-16 code units. For example, "Halvorstine " (12) plus one three-byte UTF-8
    // sequence (1 unit) plus " 713K" (5) gives 18, while a four-byte sequence needs a surrogate
    // pair, so "713K " (5) plus 2 gives 7.
    long utf16Length;
    bool ascii;
};

class AlsaStringsCases : public ::testing::TestWithParam<TextCase> {};

TEST_P (AlsaStringsCases, OnlyAsciiNamesAreHandedOutAsAscii)
{
    const auto& c = GetParam();
    EXPECT_EQ (AlsaStrings::utf16Length (c.text), c.utf16Length);

    // Filling the buffer with 'x' lets the test see whether a refused copy wrote anything at all.
    std::vector<char> buffer (c.text.size() + 1, 'x'); // room for every byte
    EXPECT_EQ (AlsaStrings::copyAscii (c.text, buffer.data(), (long) buffer.size()), c.ascii);

    if (c.ascii)
        EXPECT_EQ (std::string (buffer.data()), c.text);
    else
        EXPECT_EQ (buffer[0], 'x') << "a refused copy leaves the buffer as it was";
}

INSTANTIATE_TEST_SUITE_P (
    Names, AlsaStringsCases,
    ::testing::Values (
        TextCase { "Unit", "Halvorstine 713K", 16, true },
        TextCase { "TrailingBlank", "Halvorstine 713K ", 17, true },
        TextCase { "Empty", "", 0, true },
        TextCase { "TwoByteCharacter", "Halvorstine 713K\xc2\xb7", 17, false },
        TextCase { "ThreeByteCharacter", "Halvorstine \xe2\x80\x93 713K", 18, false },
        TextCase { "OutsideTheBasicPlane", "713K \xf0\x9f\x8e\x9b", 7, false }),
    [] (const ::testing::TestParamInfo<TextCase>& testCase) { return std::string (testCase.param.name); });

TEST (AlsaStringsTest, ACopyNeedsRoomForTheTerminator)
{
    char buffer[16];
    // Sixteen characters need seventeen bytes with the terminator, so a sixteen-byte buffer is
    // refused.
    EXPECT_FALSE (AlsaStrings::copyAscii ("Halvorstine 713K", buffer, 16));
    char enough[17];
    EXPECT_TRUE (AlsaStrings::copyAscii ("Halvorstine 713K", enough, 17));
}

} // namespace
