#include "Runtime/iPhone/DeviceIdentifiers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include "Platform/Shell/Device.h"
#include "Platform/Shell/MD5.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PlatformValue.h"

namespace
{
struct IdentifierCache
{
    bool uniqueDone = false;
    std::string unique;
    bool vendorDone = false;
    std::string vendor;
    bool hasAdvertising = false;
    std::string advertising;
    bool lastTracking = false;
};

IdentifierCache& Cache()
{
    static IdentifierCache cache;
    return cache;
}

NetworkInterfaceSource* s_InterfaceSource = nullptr;
std::string s_MachineIDPath = "/etc/machine-id";
bool s_SimulatedTracking = true;

bool HasLinkAddress(const NetworkInterfaceInfo& info)
{
    if (info.loopback || info.linkAddress.size() < 6)
        return false;
    return std::any_of(info.linkAddress.begin(), info.linkAddress.begin() + 6, [](uint8_t b) { return b != 0; });
}

bool IsSystemAtLeast7()
{
    return Platform::CompareVersionStrings(Platform::Device::Current().GetSystemVersion(), "7.0") >= 0;
}
} // namespace

std::string FormatLinkAddress(const uint8_t bytes[6])
{
    char text[18];
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
    return text;
}

std::vector<NetworkInterfaceInfo> GetSystemNetworkInterfaces()
{
    std::vector<NetworkInterfaceInfo> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET || entry->ifa_name == nullptr)
            continue;
        const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        NetworkInterfaceInfo info;
        info.name = entry->ifa_name;
        info.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        size_t length = std::min<size_t>(link->sll_halen, sizeof(link->sll_addr));
        info.linkAddress.assign(link->sll_addr, link->sll_addr + length);
        result.push_back(info);
    }
    freeifaddrs(list);
    return result;
}

std::string ComputeLinkAddressIdentifier()
{
    std::vector<NetworkInterfaceInfo> interfaces = s_InterfaceSource != nullptr ? s_InterfaceSource() : GetSystemNetworkInterfaces();
    std::sort(interfaces.begin(), interfaces.end(),
        [](const NetworkInterfaceInfo& a, const NetworkInterfaceInfo& b) { return a.name < b.name; });
    const NetworkInterfaceInfo* chosen = nullptr;
    for (const NetworkInterfaceInfo& info : interfaces)
        if (info.name == "en0" && HasLinkAddress(info))
            chosen = &info;
    for (const NetworkInterfaceInfo& info : interfaces)
        if (chosen == nullptr && HasLinkAddress(info))
            chosen = &info;
    if (chosen != nullptr)
    {
        std::string text = FormatLinkAddress(chosen->linkAddress.data());
        return PlatformShell::MD5Hex(text);
    }
    std::ifstream file(s_MachineIDPath);
    std::string machineID;
    if (file && std::getline(file, machineID))
    {
        while (!machineID.empty() && (machineID.back() == '\r' || machineID.back() == ' '))
            machineID.pop_back();
        if (!machineID.empty())
            return PlatformShell::MD5Hex(machineID);
    }
    return std::string();
}

const char* GetVendorIdentifier()
{
    IdentifierCache& cache = Cache();
    if (!cache.vendorDone)
    {
        cache.vendorDone = true;
        cache.vendor = Platform::GetPlatformSettings().vendorIdentifier;
    }
    return cache.vendor.empty() ? nullptr : cache.vendor.c_str();
}

const char* GetAdvertisingIdentifier()
{
    IdentifierCache& cache = Cache();
    if (Platform::HasCapability("AdSupport"))
    {
        cache.advertising = Platform::GetPlatformSettings().advertisingIdentifier;
        cache.hasAdvertising = true;
    }
    return cache.hasAdvertising && !cache.advertising.empty() ? cache.advertising.c_str() : nullptr;
}

bool IsAdvertisingTrackingEnabled()
{
    IdentifierCache& cache = Cache();
    if (Platform::HasCapability("AdSupport"))
        cache.lastTracking = s_SimulatedTracking;
    return cache.lastTracking;
}

const char* GetPlatformUniqueIdentifier()
{
    IdentifierCache& cache = Cache();
    if (!cache.uniqueDone)
    {
        std::string identifier;
        if (!IsSystemAtLeast7())
            identifier = ComputeLinkAddressIdentifier();
        if (identifier.empty())
        {
            const char* vendor = GetVendorIdentifier();
            if (vendor == nullptr)
                vendor = GetAdvertisingIdentifier();
            if (vendor != nullptr)
                identifier = vendor;
            if (!IsSystemAtLeast7() && !identifier.empty())
                identifier = PlatformShell::MD5Hex(identifier); // keeps the 32-character form
        }
        cache.unique = identifier;
        cache.uniqueDone = true;
    }
    return cache.unique.c_str();
}

const char* GetDeviceUniqueIdentifier() { return GetPlatformUniqueIdentifier(); }

void SetNetworkInterfaceSource(NetworkInterfaceSource* source) { s_InterfaceSource = source; }
void SetMachineIDPath(const char* path) { s_MachineIDPath = path != nullptr ? path : "/etc/machine-id"; }
void SetSimulatedAdvertisingTracking(bool enabled) { s_SimulatedTracking = enabled; }
void ResetDeviceIdentifierCaches() { Cache() = IdentifierCache(); }
