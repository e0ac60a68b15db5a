/*
 * Keeps the sequencer's device list current and hands out references for it. update rebuilds the
 * list from a fresh client list: a client already known, matched by client number, keeps its
 * entry, and a new client gets a fresh device reference. The exit and forget calls drop entries at
 * once, so a client that returns later gets new references. A device's entity is the first port
 * that passes carriesMidiBothWays, and the find functions each look a device up by one of its
 * reference fields.
 */
#include "link/platform/alsa/AlsaDeviceTable.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace hv_alsa
{

bool AlsaDeviceTable::carriesMidiBothWays (unsigned int capabilities)
{
    // All four read, write and subscription bits must be present; a port marked NO_EXPORT is
    // refused even when it has them.
    constexpr unsigned int needed = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                  | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    return (capabilities & needed) == needed && (capabilities & SND_SEQ_PORT_CAP_NO_EXPORT) == 0;
}

std::optional<AlsaPortInfo> AlsaDeviceTable::entityPortOf (const AlsaClientInfo& client)
{
    for (const auto& port : client.ports)
        if (carriesMidiBothWays (port.capabilities))
            return port;

    return std::nullopt;
}

void AlsaDeviceTable::assignEntity (Device& device, const std::optional<AlsaPortInfo>& port)
{
    const AlsaAddress address { device.client, port ? port->port : -1 };

    // References stay only when the device already had an entity at this same address. Any other
    // case either hands out three new references or, without a port, sets all three to 0. For
    // example, an entity that moves from port 0 to port 1 gets new entity, source and destination
    // references.
    if (device.entity != 0 && port && address == device.entityPort)
        return;

    device.entityPort = address;
    device.entity = port ? newRef() : 0;
    device.source = port ? newRef() : 0;
    device.destination = port ? newRef() : 0;
}

bool AlsaDeviceTable::update (const std::vector<AlsaClientInfo>& clients)
{
    auto changed = false;
    std::vector<Device> next;

    for (const auto& client : clients)
    {
        // Such a client drops out of the table even if it was known, since only next is kept.
        if (client.ports.empty())
            continue;

        auto known = std::find_if (devices.begin(), devices.end(), [&] (const Device& d) { return d.client == client.client; });
        Device device;

        if (known != devices.end())
        {
            device = *known;
        }
        else
        {
            device.device = newRef();
            device.client = client.client;
            changed = true;
        }

        const auto before = device;
        device.name = client.name;
        assignEntity (device, entityPortOf (client));
        // Comparing entity references catches an entity that is new, one that moved and one that
        // was lost.
        changed = changed || device.name != before.name || device.entity != before.entity;
        next.push_back (device);
    }

    // Known devices keep their place; new ones follow in the sequencer's order.
    std::stable_sort (next.begin(), next.end(), [this] (const Device& a, const Device& b)
    {
        // A device that is not yet known gets place devices.size(), so all new devices compare
        // equal and the stable sort keeps them in the sequencer's order.
        const auto place = [this] (const Device& d)
        {
            auto found = std::find_if (devices.begin(), devices.end(), [&] (const Device& k) { return k.device == d.device; });
            return found - devices.begin();
        };
        return place (a) < place (b);
    });

    // Catches known devices that were dropped because their client is no longer listed or has no
    // ports.
    changed = changed || next.size() != devices.size();
    devices = std::move (next);
    return changed;
}

template <typename Predicate>
bool AlsaDeviceTable::forgetIf (Predicate predicate)
{
    const auto before = devices.size();
    devices.erase (std::remove_if (devices.begin(), devices.end(), predicate), devices.end());
    return devices.size() != before;
}

bool AlsaDeviceTable::clientExited (int client)
{
    return forgetIf ([client] (const Device& d) { return d.client == client; });
}

bool AlsaDeviceTable::portExited (AlsaAddress port)
{
    return forgetIf ([port] (const Device& d) { return d.entity != 0 && d.entityPort == port; });
}

bool AlsaDeviceTable::forgetAppearance (Ref source)
{
    // A device without an entity has source 0; the guard keeps it from matching such devices.
    return source != 0 && forgetIf ([source] (const Device& d) { return d.source == source; });
}

const AlsaDeviceTable::Device* AlsaDeviceTable::at (size_t index) const
{
    return index < devices.size() ? &devices[index] : nullptr;
}

namespace
{
template <typename Member>
const AlsaDeviceTable::Device* findBy (const std::vector<AlsaDeviceTable::Device>& devices, AlsaDeviceTable::Ref ref, Member member)
{
    // 0 never names an object, because references start at 0x100 and 0 marks a missing entity.
    if (ref == 0)
        return nullptr;

    auto found = std::find_if (devices.begin(), devices.end(), [&] (const AlsaDeviceTable::Device& d) { return d.*member == ref; });
    return found != devices.end() ? &*found : nullptr;
}
} // namespace

const AlsaDeviceTable::Device* AlsaDeviceTable::findDevice (Ref ref) const { return findBy (devices, ref, &Device::device); }
const AlsaDeviceTable::Device* AlsaDeviceTable::findEntity (Ref ref) const { return findBy (devices, ref, &Device::entity); }
const AlsaDeviceTable::Device* AlsaDeviceTable::findSource (Ref ref) const { return findBy (devices, ref, &Device::source); }
const AlsaDeviceTable::Device* AlsaDeviceTable::findDestination (Ref ref) const { return findBy (devices, ref, &Device::destination); }

} // namespace hv_alsa
