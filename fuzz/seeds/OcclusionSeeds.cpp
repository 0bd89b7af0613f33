/*
 * Wraps visibility data made by the occlusion kit's writer into the stored layout of the scene
 * settings and hands each result to put. One room with a door is the base; most other seeds change
 * its bytes before wrapping, so that the settings around them stay well formed, while
 * "cut-settings" shortens the wrapped result.
 */
#include "fuzz/seeds/OcclusionSeeds.h"

#include "Platform/OcclusionKit/OcclusionKit.h"

namespace
{
    void AppendU32(std::vector<uint8_t>& out, uint32_t value)
    {
        // Lowest byte first: 500 becomes F4 01 00 00.
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    }

    // The scene settings' stored layout after the manager base (which stores nothing): the data
    // bytes with their count and alignment, the query mode, the renderer and portal references.
    std::vector<uint8_t> StoredSettings(const std::vector<uint8_t>& data, uint32_t objects, uint32_t portals)
    {
        std::vector<uint8_t> out;
        AppendU32(out, uint32_t(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        // The count above is the unpadded size. Five data bytes end at offset 9 and are padded to
        // 12.
        while (out.size() % 4 != 0)
            out.push_back(0);
        AppendU32(out, 1);
        AppendU32(out, objects);
        // Each reference is two 32-bit words, both zero here, so two objects take 16 bytes.
        for (uint32_t i = 0; i < objects * 2; ++i)
            AppendU32(out, 0);
        AppendU32(out, portals);
        for (uint32_t i = 0; i < portals * 2; ++i)
            AppendU32(out, 0);
        return out;
    }

    OcclusionKit::Box Box(float x, float y, float z, float half)
    {
        return OcclusionKit::Box{ { x - half, y - half, z - half }, { x + half, y + half, z + half } };
    }
}

void OcclusionSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes))
{
    const std::vector<OcclusionKit::ObjectRecord> objects = { { 0, Box(0, 0, -5, 1) }, { 1, Box(0, 0, -8, 0.5f) } };
    OcclusionKit::GateRecord door;
    door.userIndex = 2;
    door.viewBox = OcclusionKit::Box{ { -50, -50, -4 }, { 50, 50, 50 } };
    door.hiddenBox = OcclusionKit::Box{ { -2, -2, -20 }, { 2, 2, -6 } };
    // Object 1 spans z -8.5 to -7.5, inside the hidden box; object 0 reaches from -6 to -4 and
    // lies outside it.
    door.hiddenObjects = { 1 };
    const std::vector<uint8_t> room = OcclusionKit::WriteVisibilityData(objects, { door });
    put("room", StoredSettings(room, 2, 1));
    put("no-gates", StoredSettings(OcclusionKit::WriteVisibilityData(objects, {}), 2, 0));
    put("no-data", StoredSettings({}, 0, 0));
    std::vector<uint8_t> cut(room.begin(), room.begin() + room.size() / 2);
    put("cut-data", StoredSettings(cut, 2, 1));
    std::vector<uint8_t> otherKit = room;
    otherKit[0] = 'U';
    put("other-kit", StoredSettings(otherKit, 2, 1));
    std::vector<uint8_t> badHidden = room;
    // Low byte of the last hidden entry, which now names object 9 where only 0 and 1 exist.
    badHidden[badHidden.size() - 4] = 9;
    put("hidden-out-of-range", StoredSettings(badHidden, 2, 1));
    std::vector<uint8_t> stored = StoredSettings(room, 2, 1);
    // Leaves 2 of the 8 bytes of the portal reference.
    stored.resize(stored.size() - 6);
    put("cut-settings", stored);

    // Gates whose ranges overlap: each of 20 names the same 500 entries of the hidden table
    // (they share the table when loaded).
    std::vector<OcclusionKit::GateRecord> gates(1, door);
    gates[0].hiddenObjects.assign(500, 1);
    std::vector<uint8_t> shared = OcclusionKit::WriteVisibilityData(objects, gates);
    const size_t gateAt = OcclusionKit::kHeaderSize + objects.size() * OcclusionKit::kObjectRecordSize;
    std::vector<uint8_t> overlapping(shared.begin(), shared.begin() + gateAt);
    // Every copy keeps the first gate's range, so all 20 point at the one table appended after
    // them.
    for (int g = 0; g < 20; ++g)
        overlapping.insert(overlapping.end(), shared.begin() + gateAt, shared.begin() + gateAt + OcclusionKit::kGateRecordSize);
    overlapping.insert(overlapping.end(), shared.begin() + gateAt + OcclusionKit::kGateRecordSize, shared.end());
    const uint32_t total = uint32_t(overlapping.size()), gateCount = 20;
    for (int i = 0; i < 4; ++i)
    {
        // The header's total size and gate count must match the enlarged data.
        overlapping[8 + i] = uint8_t(total >> (8 * i));
        overlapping[16 + i] = uint8_t(gateCount >> (8 * i));
    }
    put("overlapping-gates", StoredSettings(overlapping, 2, 20));
}
