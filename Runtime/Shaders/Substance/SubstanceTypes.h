#pragma once

#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/EngineString.h"

class Texture2D;
struct SubstanceHandle;

// The value of one procedural input: up to four components and, for image inputs, a texture.
struct SubstanceValue
{
    float scalar[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    EngineString text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

// Input flags.
enum
{
    kSubstanceInputNoHint = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputCached = 0x4,
    kSubstanceInputReapply = 0x8,
    kSubstanceInputClamp = 0x10,
};

// The kinds of input scripts see.
enum { kSubstanceKindEnum = 7, kSubstanceKindTexture = 8 };

struct SubstanceInput
{
    EngineString name;
    EngineString label;
    EngineString group;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    uint32_t linkUID = 0; // not stored
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kSubstanceInputReapply;
    std::set<uint32_t> alteredTexturesUID;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(label, "label");
        transfer.Transfer(group, "group");
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
        if constexpr (TransferFunction::IsReading())
            flags = (flags & ~uint32_t(kSubstanceInputCached)) | kSubstanceInputReapply;
    }
};

// Components of a kit input type: 1 to 4 for the float and integer types, 0 for the others.
int GetSubstanceComponentCount(int internalType);
// A stored value as a whole number: truncated, NaN as 0, saturated to the 32-bit range.
int32_t SubstanceFloatToInt(float value);
bool IsSubstanceIntegerType(int internalType);

// The linked package shared by every material linked together.
struct SubstanceLinkedData
{
    const uint8_t* data = nullptr;
    SubstanceHandle* handle = nullptr;
    int budgetStep = 0;
    int cacheSize = 4;
    int userCount = 0;
};

// Sixteen bytes naming a material's output cache folder.
struct Hash128
{
    uint8_t bytes[16] = {};

    static const char* GetTypeString() { return "Hash128"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = { "bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]", "bytes[4]",
            "bytes[5]", "bytes[6]", "bytes[7]", "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]",
            "bytes[13]", "bytes[14]", "bytes[15]" };
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};
