/*
 * Converts occlusion data between a little-endian byte format and the structures that queries
 * read. The layout is a header, the object records, the gate records and one shared table of
 * hidden object numbers, in which each gate owns a range given by first entry and count.
 * WriteVisibilityData produces this layout, and LoadVisibilityData checks it from the header
 * inwards before handing out an object. The caller gives a loaded object back through
 * ReleaseVisibilityData.
 */
#include "Platform/OcclusionKit/OcclusionKit.h"

#include <cmath>
#include <cstring>

namespace OcclusionKit
{
namespace
{
const char kMagic[4] = { 'K', 'O', 'C', 'C' };

// Little-endian reads at an offset the caller checked.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Copies the bit pattern with memcpy, since reading it through a float pointer would break the
// aliasing rules.
float ReadFloat(const uint8_t* p)
{
    const uint32_t bits = ReadU32(p);
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

void WriteU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void WriteFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    WriteU32(out, bits);
}

void WriteBox(std::vector<uint8_t>& out, const Box& box)
{
    for (float v : box.min)
        WriteFloat(out, v);
    for (float v : box.max)
        WriteFloat(out, v);
}

// Expects three min floats followed by three max floats, as WriteBox stores them. A flat box with
// min equal to max is accepted. On failure the box may be partly filled.
bool ReadBox(const uint8_t* p, Box& box)
{
    for (int i = 0; i < 3; ++i)
    {
        box.min[i] = ReadFloat(p + 4 * i);
        box.max[i] = ReadFloat(p + 12 + 4 * i);
        if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i]) || box.min[i] > box.max[i])
            return false;
    }
    return true;
}

// Lets a failed check report and return null in one statement; the error string is optional.
VisibilityData* Refuse(std::string* error, const char* reason)
{
    if (error != nullptr)
        *error = reason;
    return nullptr;
}
}

// Returns a new object that the caller owns, or null with a reason in error.
VisibilityData* LoadVisibilityData(const void* bytes, size_t size, std::string* error)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (p == nullptr || size < kHeaderSize)
        return Refuse(error, "the data is shorter than its header");
    if (memcmp(p, kMagic, sizeof(kMagic)) != 0)
        return Refuse(error, "the data was not made for this kit");
    if (ReadU32(p + 4) != kFormatVersion)
        return Refuse(error, "the data has an unknown version");
    const uint32_t totalSize = ReadU32(p + 8);
    const uint32_t objectCount = ReadU32(p + 12);
    const uint32_t gateCount = ReadU32(p + 16);
    const uint32_t hiddenCount = ReadU32(p + 20);
    if (ReadU32(p + 24) != 0 || ReadU32(p + 28) != 0)
        return Refuse(error, "the data's reserved header words are not 0");
    // These limits come before any allocation, so a damaged count cannot request huge vectors.
    if (objectCount > kMaxObjects || gateCount > kMaxGates || hiddenCount > kMaxObjects * 4u)
        return Refuse(error, "the data holds more objects or gates than a query can take");
    // Summed in 64 bits so that large counts cannot wrap round to a size that happens to match.
    // The fixed offsets read below rely on this sum matching both the stored and the actual size.
    const uint64_t expected = uint64_t(kHeaderSize) + uint64_t(objectCount) * kObjectRecordSize +
        uint64_t(gateCount) * kGateRecordSize + uint64_t(hiddenCount) * kHiddenRecordSize;
    if (expected != totalSize)
        return Refuse(error, "the data's size does not match its counts");
    if (size != totalSize)
        return Refuse(error, "the data is cut or has bytes past its end");

    VisibilityData* data = new VisibilityData();
    data->m_Objects.resize(objectCount);
    const uint8_t* cursor = p + kHeaderSize;
    for (uint32_t i = 0; i < objectCount; ++i, cursor += kObjectRecordSize)
    {
        ObjectRecord& object = data->m_Objects[i];
        object.userIndex = ReadU32(cursor);
        if (!ReadBox(cursor + 4, object.box))
        {
            delete data;
            return Refuse(error, "an object's box is not finite or is inside out");
        }
    }
    // The hidden table is read once; each gate keeps its range of it. badBefore[i] counts the
    // entries before i that name no object, so a gate's range is checked in one step.
    const uint8_t* hiddenTable = cursor + size_t(gateCount) * kGateRecordSize;
    data->m_Hidden.resize(hiddenCount);
    // With 3 objects and a table of 0, 5, 2 this becomes 0, 0, 1, 1. A gate over entries 1 and 2
    // sees 1 - 0 = 1 bad entry and is refused, while one over entry 2 alone passes. The extra last
    // element lets a range end at the table's end.
    std::vector<uint32_t> badBefore(size_t(hiddenCount) + 1, 0);
    for (uint32_t i = 0; i < hiddenCount; ++i)
    {
        const uint32_t object = ReadU32(hiddenTable + size_t(i) * kHiddenRecordSize);
        data->m_Hidden[i] = object;
        badBefore[i + 1] = badBefore[i] + (object >= objectCount ? 1u : 0u);
    }
    data->m_Gates.resize(gateCount);
    for (uint32_t g = 0; g < gateCount; ++g, cursor += kGateRecordSize)
    {
        LoadedGate& gate = data->m_Gates[g];
        gate.userIndex = ReadU32(cursor);
        const uint32_t first = ReadU32(cursor + 52);
        const uint32_t count = ReadU32(cursor + 56);
        if (!ReadBox(cursor + 4, gate.viewBox) || !ReadBox(cursor + 28, gate.hiddenBox))
        {
            delete data;
            return Refuse(error, "a gate's box is not finite or is inside out");
        }
        // This test must come before the badBefore lookup, which it keeps in bounds. The 64-bit
        // sum matters: in 32 bits, first 0xFFFFFFFF with count 2 would wrap to 1.
        if (uint64_t(first) + count > hiddenCount)
        {
            delete data;
            return Refuse(error, "a gate's hidden objects lie outside the hidden table");
        }
        if (badBefore[size_t(first) + count] != badBefore[first])
        {
            delete data;
            return Refuse(error, "a gate hides an object the data does not hold");
        }
        gate.firstHidden = first;
        gate.hiddenCount = count;
    }
    data->m_Bytes.assign(p, p + size);
    data->m_ByteSize = totalSize;
    return data;
}

void ReleaseVisibilityData(VisibilityData* data)
{
    delete data;
}

// Boxes and object numbers are written as given; LoadVisibilityData is what checks them. The
// fields must keep the order and widths that the loader's offsets and record sizes expect.
std::vector<uint8_t> WriteVisibilityData(const std::vector<ObjectRecord>& objects, const std::vector<GateRecord>& gates)
{
    uint32_t hiddenCount = 0;
    for (const GateRecord& gate : gates)
        hiddenCount += uint32_t(gate.hiddenObjects.size());
    const uint32_t totalSize = kHeaderSize + uint32_t(objects.size()) * kObjectRecordSize +
        uint32_t(gates.size()) * kGateRecordSize + hiddenCount * kHiddenRecordSize;
    std::vector<uint8_t> out;
    out.reserve(totalSize);
    for (char c : kMagic)
        out.push_back(uint8_t(c));
    WriteU32(out, kFormatVersion);
    WriteU32(out, totalSize);
    WriteU32(out, uint32_t(objects.size()));
    WriteU32(out, uint32_t(gates.size()));
    WriteU32(out, hiddenCount);
    WriteU32(out, 0);
    WriteU32(out, 0);
    for (const ObjectRecord& object : objects)
    {
        WriteU32(out, object.userIndex);
        WriteBox(out, object.box);
    }
    // Each gate's range starts where the previous one ended: gates hiding 2 and 3 objects get
    // first 0 and 2. The last loop must therefore write the lists in the same gate order.
    uint32_t first = 0;
    for (const GateRecord& gate : gates)
    {
        WriteU32(out, gate.userIndex);
        WriteBox(out, gate.viewBox);
        WriteBox(out, gate.hiddenBox);
        WriteU32(out, first);
        WriteU32(out, uint32_t(gate.hiddenObjects.size()));
        first += uint32_t(gate.hiddenObjects.size());
    }
    for (const GateRecord& gate : gates)
        for (uint32_t object : gate.hiddenObjects)
            WriteU32(out, object);
    return out;
}
}
