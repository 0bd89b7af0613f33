#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The engine's device identifiers. The unique identifier before system 7.0 is the MD5 of the
// first network interface's link address; from 7.0 on the vendor identifier. None of them is
// ever logged.

// 32 lower-case hex characters before 7.0, the vendor (or advertising) identifier after; computed once.
const char* GetPlatformUniqueIdentifier();
// The engine's device identifier (the hardware statistics report takes it).
const char* GetDeviceUniqueIdentifier();
// Null when the device has none.
const char* GetVendorIdentifier();
const char* GetAdvertisingIdentifier();
bool IsAdvertisingTrackingEnabled();

struct NetworkInterfaceInfo
{
    std::string name;
    bool loopback = false;
    std::vector<uint8_t> linkAddress; // empty when the interface has none
};
typedef std::vector<NetworkInterfaceInfo> NetworkInterfaceSource();
// Where the identifier looks for interfaces and the machine id (tests replace them); null
// restores the system's (getifaddrs, "/etc/machine-id").
void SetNetworkInterfaceSource(NetworkInterfaceSource* source);
void SetMachineIDPath(const char* path);
std::vector<NetworkInterfaceInfo> GetSystemNetworkInterfaces();

// The pre-7.0 identifier from the interfaces: "en0" when it has a link address, else the first
// non-loopback interface with one (by name), else the MD5 of the machine id, else empty.
std::string ComputeLinkAddressIdentifier();
// "%02X:%02X:%02X:%02X:%02X:%02X" of six bytes.
std::string FormatLinkAddress(const uint8_t bytes[6]);

// The simulated advertising support framework: present when the platform capability "AdSupport"
// is set; the tracking answer is a switch of the simulation.
void SetSimulatedAdvertisingTracking(bool enabled);
// Forgets the cached identifiers (tests change the simulated device).
void ResetDeviceIdentifierCaches();
