#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The process-wide map from engine texture id to GL texture name: an open-addressing map with
// 32 buckets at first, empty key 0xFFFFFFFF and deleted key 0xFFFFFFFE.
class TextureIDMap
{
public:
    TextureIDMap();
    ~TextureIDMap();
    TextureIDMap(const TextureIDMap&) = delete;
    TextureIDMap& operator=(const TextureIDMap&) = delete;

    // True and the name when the id is mapped.
    bool find(TextureID id, uintptr_t& name) const;
    // Inserts, or overwrites the existing name.
    void insert(TextureID id, uintptr_t name);
    // Inserts only when absent; answers whether it did.
    bool insert_new(TextureID id, uintptr_t name);
    void erase(TextureID id);
    // Empties the map, handing each entry to visit first when given.
    void clear(void (*visit)(TextureID id, uintptr_t name) = nullptr);
    void resize(size_t buckets);
    size_t size() const;
    size_t bucket_count() const;

private:
    struct Impl;
    Impl* m_Impl;
};

// Created on first use.
TextureIDMap& GetTextureIDMap();
// Drops the map (tests).
void ResetTextureIDMap();
