#include "fuzz/seeds/SeedWriting.h"

#include <algorithm>
#include <sys/stat.h>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
std::string s_Root;
}

void SetSeedRoot(const std::string& root)
{
    s_Root = root;
}

void Put(const char* target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string folder = s_Root + "/" + target;
    mkdir(folder.c_str(), 0755);
    WriteTestBytesToFile(folder + "/" + name, bytes);
}

void PutText(const char* target, const std::string& name, const std::string& text)
{
    Put(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t size)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
}

std::vector<uint8_t> Damage(std::vector<uint8_t> bytes, size_t from, uint8_t value)
{
    for (size_t i = from; i < bytes.size(); i += 29)
        bytes[i] = value;
    return bytes;
}

std::vector<uint8_t> WithLead(uint8_t lead, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out(1, lead);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

TestSerializedFile Store(const char* path, const std::vector<TestObjectToWrite>& objects)
{
    TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), path, objects);
    GetPersistentManager().RemoveObjectsFromPath(path);
    return file;
}

std::vector<uint8_t> StoredData(Object& object)
{
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(written.begin(), written.end());
}

Transform& TransformOf(Kesto::GameObject& go)
{
    return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
}
