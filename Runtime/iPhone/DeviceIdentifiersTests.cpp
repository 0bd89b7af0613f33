#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include "Platform/Shell/MD5.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Runtime/iPhone/DeviceIdentifiers.h"

namespace
{
std::vector<NetworkInterfaceInfo> s_Interfaces;
std::vector<NetworkInterfaceInfo> FakeInterfaces() { return s_Interfaces; }

NetworkInterfaceInfo Interface(const char* name, std::vector<uint8_t> address, bool loopback = false)
{
    NetworkInterfaceInfo info;
    info.name = name;
    info.linkAddress = address;
    info.loopback = loopback;
    return info;
}

bool IsLowerHex32(const std::string& text)
{
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class DeviceIdentifiersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::ResetPlatformSettings();
        ResetDeviceIdentifierCaches();
        SetNetworkInterfaceSource(&FakeInterfaces);
        // Per process: the test cases run in parallel processes sharing one temporary folder.
        m_MachineID = ::testing::TempDir() + "/kesto-machine-id-" + std::to_string((long)getpid());
        SetMachineIDPath(m_MachineID.c_str());
        std::remove(m_MachineID.c_str());
        s_Interfaces.clear();
    }
    void TearDown() override
    {
        SetNetworkInterfaceSource(nullptr);
        SetMachineIDPath(nullptr);
        std::remove(m_MachineID.c_str());
        Platform::ResetPlatformSettings();
        ResetDeviceIdentifierCaches();
    }
    std::string m_MachineID;
};
}

TEST_F(DeviceIdentifiersTest, BeforeSeven_IsTheDigestOfTheFirstLinkAddress)
{
    Platform::GetPlatformSettings().systemVersion = "6.1";
    s_Interfaces = {Interface("wlan0", {0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f}), Interface("lo", {0, 0, 0, 0, 0, 0}, true),
        Interface("eth0", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}), Interface("dummy0", {0, 0, 0, 0, 0, 0})};
    std::string id = GetPlatformUniqueIdentifier();
    EXPECT_EQ(PlatformShell::MD5Hex(std::string("00:1A:2B:3C:4D:5E")), id) << "eth0 sorts before wlan0";
    EXPECT_TRUE(IsLowerHex32(id));
    s_Interfaces.clear();
    EXPECT_EQ(id, std::string(GetPlatformUniqueIdentifier())) << "computed once";

    ResetDeviceIdentifierCaches();
    s_Interfaces = {Interface("eth0", {1, 1, 1, 1, 1, 1}), Interface("en0", {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54})};
    EXPECT_EQ(PlatformShell::MD5Hex(std::string("FE:DC:BA:98:76:54")), std::string(GetPlatformUniqueIdentifier()));
}

TEST_F(DeviceIdentifiersTest, BeforeSeven_FallsBackToTheMachineIDThenTheVendorIdentifier)
{
    Platform::GetPlatformSettings().systemVersion = "6.0";
    s_Interfaces = {Interface("lo", {0, 0, 0, 0, 0, 0}, true), Interface("tun0", {})};
    FILE* file = std::fopen(m_MachineID.c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fputs("0123456789abcdef0123456789abcdef\n", file);
    std::fclose(file);
    EXPECT_EQ(PlatformShell::MD5Hex(std::string("0123456789abcdef0123456789abcdef")), std::string(GetPlatformUniqueIdentifier()));

    ResetDeviceIdentifierCaches();
    std::remove(m_MachineID.c_str());
    std::string id = GetPlatformUniqueIdentifier();
    EXPECT_TRUE(IsLowerHex32(id));
    EXPECT_EQ(PlatformShell::MD5Hex(Platform::GetPlatformSettings().vendorIdentifier), id);
}

TEST_F(DeviceIdentifiersTest, FromSeven_IsTheVendorIdentifierThenTheAdvertisingOne)
{
    Platform::PlatformSettings& settings = Platform::GetPlatformSettings();
    settings.systemVersion = "7.1";
    settings.vendorIdentifier = "A1B2C3D4-0000-1111-2222-333344445555";
    s_Interfaces = {Interface("eth0", {1, 2, 3, 4, 5, 6})};
    EXPECT_STREQ("A1B2C3D4-0000-1111-2222-333344445555", GetPlatformUniqueIdentifier());

    ResetDeviceIdentifierCaches();
    settings.vendorIdentifier = "";
    settings.advertisingIdentifier = "ADADADAD-0000-1111-2222-333344445555";
    EXPECT_EQ(nullptr, GetVendorIdentifier());
    EXPECT_EQ(nullptr, GetAdvertisingIdentifier()) << "no advertising framework";
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());
    settings.capabilities["AdSupport"] = true;
    SetSimulatedAdvertisingTracking(true);
    EXPECT_STREQ("ADADADAD-0000-1111-2222-333344445555", GetPlatformUniqueIdentifier());
    EXPECT_TRUE(IsAdvertisingTrackingEnabled());
    settings.capabilities["AdSupport"] = false;
    EXPECT_TRUE(IsAdvertisingTrackingEnabled()) << "the remembered answer";
    EXPECT_STREQ("ADADADAD-0000-1111-2222-333344445555", GetAdvertisingIdentifier()) << "the kept string";
}

TEST(LinkAddress, FormatsUpperCaseWithColons)
{
    const uint8_t bytes[6] = {0x00, 0xab, 0x0c, 0xff, 0x10, 0x01};
    EXPECT_EQ("00:AB:0C:FF:10:01", FormatLinkAddress(bytes));
}
