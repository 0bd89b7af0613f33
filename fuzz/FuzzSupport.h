#pragma once

// Shared set-up of the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string>
#include "Runtime/Utilities/EngineString.h"

// Starts the engine once per fuzzer process as the player's start-up does before graphics:
// static initialisers, every engine class (the scripting classes included, without their
// runtime), the message tables and the persistent manager over an empty data folder. With
// scripting, the scripting manager's class and the script hooks are installed too (the
// runtime must have been started first).
void StartFuzzEngine(bool scripting = false);

// A fresh folder of this process under TMPDIR (made on first use).
const std::string& FuzzTempFolder();

// The console stays quiet unless KESTO_FUZZ_VERBOSE is set: logging every refused input would
// cost more than reading it.
void QuietFuzzConsole();

class Object;
// Reads the bytes into the object as its stored data, awakes it as loaded, hands it to use
// (when given) and writes it back.
void ReadAwakeAndWriteBack(Object& object, const uint8_t* data, size_t size, void (*use)(Object&) = nullptr);

// Destroys every object loaded from the path (but keep) and closes its stream.
void UnloadFuzzStream(const EngineString& pathName, int32_t keep = 0);

// Reads the inputs into memory blocks of the web stream's size, as downloads keep them.
class FuzzMemoryBlocks
{
public:
    FuzzMemoryBlocks(const uint8_t* data, size_t size);
    ~FuzzMemoryBlocks();
    uint8_t** Get() { return m_Blocks; }

    FuzzMemoryBlocks(const FuzzMemoryBlocks&) = delete;
    FuzzMemoryBlocks& operator=(const FuzzMemoryBlocks&) = delete;

private:
    uint8_t** m_Blocks;
    size_t m_Count;
};
