#pragma once

// The writer of serialized files: lays out a file's header, metadata and object data byte by
// byte in the format the engine reads (version 9, and the older layouts the reader still accepts),
// and serializes live objects into such a file through their transfer. The data tool and the
// sample writer build every data folder with it; the tests build their files with it too, and
// may override each stored field to lay out damaged variants.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "Runtime/Serialize/EngineVersion.h"

struct SerializedFileObject
{
    int64_t localID = 1;
    int32_t classID = 0;
    std::optional<int32_t> typeID;   // defaults to the class ID
    uint16_t destroyed = 0;
    std::vector<uint8_t> data;       // the object's transfer stream

    // Stored in place of the computed values when given: the byte start (relative to the data
    // offset) and byte size.
    std::optional<int32_t> byteStart;
    std::optional<int32_t> byteSize;
};

struct SerializedFileExternal
{
    std::string assetPath;
    uint32_t guid[4] = { 0, 0, 0, 0 };
    int32_t type = 0;
    std::string path;
};

struct SerializedFileContents
{
    uint32_t version = 9;
    bool bigEndian = false;
    std::string engineVersion = GetEngineReleaseString();
    int32_t targetPlatform = kSerializedFileTargetPlatform;
    int32_t typeTreeFlag = 0;
    int32_t longIDFlag = 0;
    std::vector<SerializedFileObject> objects;
    std::vector<SerializedFileExternal> externals;
    std::string trailing;

    // Header fields and counts stored in place of the computed ones when given.
    std::optional<uint32_t> metadataSize;
    std::optional<uint32_t> fileSize;
    std::optional<uint32_t> dataOffset;
    std::optional<uint8_t> endiannessByte;
    std::optional<int32_t> objectCount;
    std::optional<int32_t> externalCount;
};

// Object data starts at this alignment inside the data area.
enum { kSerializedFileObjectAlignment = 8 };

std::vector<uint8_t> BuildSerializedFileBytes(const SerializedFileContents& file);
// False when the file cannot be created or written whole.
bool WriteSerializedFile(const std::string& path, const SerializedFileContents& file);
bool WriteByteVectorToFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The offset, from the start of the file, at which object k's data is placed.
uint64_t SerializedFileObjectOffset(const SerializedFileContents& file, size_t objectIndex);

class Object;
class PersistentManager;

struct ObjectToWrite
{
    Object* object;
    int32_t localID;
};

// Serializes live objects into a file for the path name. Each object is first given its place
// (pathName, localID) in the persistent manager; references between the objects become
// (0, local ID), references to objects placed in other files become external references, and
// references to objects placed nowhere are written as null.
SerializedFileContents MakeSerializedFileOfObjects(PersistentManager& manager, const std::string& pathName,
    const std::vector<ObjectToWrite>& objects);
