// max_len: 4096
// A master server's answer to a host-list query (78), its identifier (200), a redirect (201) and
// a text (202): the first byte picks the message, the rest follows it as the master server sent
// it. The table reader and the host rows take every count and length from the input.
#include "fuzz/FuzzSupport.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Network/MasterServerInterface.h"

namespace
{
    MasterServerInterface* s_Master = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallMasterServerInterfaceClassImplementation();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Master = static_cast<MasterServerInterface*>(Object::CreateByClassID(MasterServerInterface::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const uint8_t kNumbers[] = { 78, 78, 78, 78, 200, 201, 202, 79 };
    NetworkKit::Packet packet;
    packet.bytes.push_back(kNumbers[data[0] % sizeof(kNumbers)]);
    packet.bytes.insert(packet.bytes.end(), data + 1, data + size);
    s_Master->ProcessMessage(packet);
    s_Master->ClearHostList();
    return 0;
}
