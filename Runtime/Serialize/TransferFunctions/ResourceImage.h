#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"

// The bytes of a resource-image side file as the binary reader sees them: a path and a view of
// its data (owned by whoever loaded it).
class ResourceImage
{
public:
    ResourceImage(const char* path, const uint8_t* data, size_t size) : m_Path(path ? path : ""), m_Data(data), m_Size(size) {}

    const char* GetPath() const { return m_Path.c_str(); }
    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }

private:
    EngineString m_Path;
    const uint8_t* m_Data;
    size_t m_Size;
};

// The three images of a serialized file, in the order of their extensions "resG", "res", "resS".
enum ResourceImageGroup
{
    kResourceImageGPU = 0,
    kResourceImageDefault = 1,
    kResourceImageStreamed = 2,
    kResourceImageCount = 3,
};
