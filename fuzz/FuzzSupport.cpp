/*
 * Gives the fuzz targets a common base: a one-time engine start, a temporary folder for the
 * process, input cut into web stream blocks, and a round trip that reads, awakes, uses and writes
 * back an object. The engine start relies on the console and folder helpers, and function-local
 * statics let targets ask for either again on each input at little cost.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unistd.h>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
void DropConsoleOutput(int, const char*, va_list) {}
}

// Setting the variable to any value, even an empty one, keeps the output.
void QuietFuzzConsole()
{
    if (getenv("KESTO_FUZZ_VERBOSE") == nullptr)
        SetConsoleOutputHook(&DropConsoleOutput);
}

// The process id keeps parallel fuzzers apart: with TMPDIR unset or empty, process 42 gets
// /tmp/kesto-fuzz-42. The first call clears leftovers from an earlier process with the same id.
const std::string& FuzzTempFolder()
{
    static std::string folder;
    if (folder.empty())
    {
        const char* tmp = getenv("TMPDIR");
        folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kesto-fuzz-" + std::to_string(getpid());
        DeleteFileOrDirectory(EngineString(folder.c_str()));
        CreateDirectoryRecursive(EngineString(folder.c_str()));
    }
    return folder;
}

// The first call decides about scripting for the whole process; later calls return at once,
// whatever they pass. Classes are installed before the engine is initialized.
void StartFuzzEngine(bool scripting)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    QuietFuzzConsole();
    PlayerStaticInitialize();
    if (scripting)
    {
        InstallScriptingClassImplementations();
        InstallScriptComponentHooks();
    }
    else
        InstallScriptClassImplementations();
    const EngineString data((FuzzTempFolder() + "/Data").c_str());
    CreateDirectoryRecursive(data);
    InitPersistentManager();
    SetApplicationFolder(data);
    InitializeEngine();
}

// Works in two passes, so components added after loading go while the loaded objects are being
// looked up afresh by id. The object named by keep is skipped in both.
void UnloadFuzzStream(const EngineString& pathName, int32_t keep)
{
    PersistentManager& manager = GetPersistentManager();
    std::set<int32_t> ids;
    manager.GetLoadedInstanceIDsAtPath(pathName, ids);
    for (int32_t id : ids)
        if (Object* object = Object::FindByInstanceID(id); object != nullptr && id != keep)
            DestroyComponentsAddedAfterLoad(*object);
    for (int32_t id : ids)
        if (id != keep)
            DestroyObjectByInstanceID(id);
    manager.UnloadStream(pathName);
}

// Rounds up and adds one block, so a zeroed block always follows the data: an empty input gives 1
// block, a full block's worth gives 2, and one byte more gives 3.
FuzzMemoryBlocks::FuzzMemoryBlocks(const uint8_t* data, size_t size)
    : m_Blocks(nullptr), m_Count((size + kWebStreamBlockSize - 1) / kWebStreamBlockSize + 1)
{
    m_Blocks = new uint8_t*[m_Count];
    for (size_t i = 0; i < m_Count; ++i)
    {
        const size_t at = i * kWebStreamBlockSize;
        const size_t n = at < size ? std::min<size_t>(size - at, kWebStreamBlockSize) : 0;
        m_Blocks[i] = new uint8_t[kWebStreamBlockSize]();
        if (n > 0)
            memcpy(m_Blocks[i], data + at, n);
    }
}

FuzzMemoryBlocks::~FuzzMemoryBlocks()
{
    for (size_t i = 0; i < m_Count; ++i)
        delete[] m_Blocks[i];
    delete[] m_Blocks;
}

// The callback runs between awaking and writing, so the write-back also covers whatever state it
// leaves behind.
void ReadAwakeAndWriteBack(Object& object, const uint8_t* data, size_t size, void (*use)(Object&))
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualTransferRead(transfer);
    object.AwakeAfterLoad(1);
    if (use != nullptr)
        use(object);
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
}
