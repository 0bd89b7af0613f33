#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class CacheReaderBase;

// The on-disk layout of serialized object files: a 20-byte big-endian header, a metadata block
// (engine version, target, object table, external references) and the objects' data.

enum
{
    kSerializedFileHeaderSize = 20,
    kSerializedFileCurrentVersion = 9,
    kSerializedFileHeaderEndiannessOffset = 16,
};

// Transfer options that the reader looks at.
enum SerializedFileOptions
{
    kSerializedFileFromPlayerFile = 0x100,
    kSerializedFileSwapEndianess = 0x200,
    kSerializedFileBuiltinResources = 0x1000000,
};

// One entry of a file's object table. The byte start already has the data offset added.
struct ObjectInfo
{
    int32_t localID;
    uint32_t byteStart;
    int32_t byteSize;
    int32_t typeID;
    int16_t classID;
    int16_t destroyed;
};

// A reference to another serialized file; file ID k of the file is its k-th entry.
struct FileIdentifier
{
    EngineString path;
    int32_t type = 0;
    uint32_t guid[4] = { 0, 0, 0, 0 };
};

// The four big-endian words at the start of a file and the endianness byte of version 9.
struct SerializedFileHeader
{
    uint32_t metadataSize = 0;
    uint32_t fileSize = 0;
    uint32_t version = 0;
    uint32_t dataOffset = 0;
    uint8_t endianness = 0;
};

// Where the metadata lies, worked out from the header and the length of the source.
struct SerializedFileLayout
{
    uint64_t metadataOffset = 0; // from the start of the source
    uint64_t metadataSize = 0;   // bytes of the metadata block proper
    uint64_t endiannessOffset = 0;
    uint64_t dataOffset = 0;     // relative to the base offset
    uint64_t objectLimit = 0;    // object ranges must end at or before this (relative to the base)
    uint32_t version = 0;
};

void DecodeSerializedFileHeader(const uint8_t bytes[kSerializedFileHeaderSize], SerializedFileHeader& header);

// Checks the header against the source; false (without a message) when the file can't be one.
bool ComputeSerializedFileLayout(const SerializedFileHeader& header, uint64_t sourceLength, uint64_t baseOffset, SerializedFileLayout& layout);

struct SerializedFileMetadata
{
    SerializedFileMetadata() : objects(kMemSerialization), externals(kMemSerialization) {}

    EngineString engineVersion;
    int32_t targetPlatform = -2;
    bool hasTypeTrees = false;
    bool longIDs = false;
    dynamic_array<ObjectInfo> objects; // sorted by local ID
    dynamic_array<FileIdentifier> externals;
};

enum MetadataParseResult
{
    kMetadataParsed = 0,
    kMetadataCorrupted,      // malformed or truncated; the caller reports the corruption
    kMetadataWrongTarget,    // reported here
    kMetadataWrongVersion,   // reported here
};

// Parses a metadata block. Every count is checked against the bytes left before anything is
// reserved; object ranges are checked in 64 bits against the layout's limit.
MetadataParseResult ParseSerializedFileMetadata(const uint8_t* data, size_t size, bool bigEndian,
    const SerializedFileLayout& layout, int options, const char* pathForMessages, SerializedFileMetadata& metadata);

// True when a stored engine version may be read by this build.
bool IsCompatibleEngineVersion(const char* storedVersion, size_t length);

// Finds the entry with the local ID in a table sorted by local ID; null when absent.
const ObjectInfo* FindObjectInfo(const dynamic_array<ObjectInfo>& table, int32_t localID);
ObjectInfo* FindObjectInfo(dynamic_array<ObjectInfo>& table, int32_t localID);
// The same, trying first the entry at hint (callers walking the table in order pass the one after
// the last found); hint becomes the index after the entry found.
const ObjectInfo* FindObjectInfo(const dynamic_array<ObjectInfo>& table, int32_t localID, size_t& hint);

// Reads the header at the base offset of the source, checks it, and reads and parses the
// metadata. False when the file can't be opened; the reasons with a message are logged.
// Messages name pathForMessages, or the source's path when it is null.
bool ReadSerializedFileHeader(CacheReaderBase& source, uint64_t baseOffset, int options,
    SerializedFileLayout& layout, bool& bigEndian, SerializedFileMetadata& metadata, const char* pathForMessages = nullptr);
