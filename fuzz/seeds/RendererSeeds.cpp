#include "fuzz/seeds/RendererSeeds.h"

#include <cstring>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/ClothRenderer.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    // The selector byte of the target, then the object's stored data.
    std::vector<uint8_t> Stored(uint8_t selector, Object& object)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        std::vector<uint8_t> out(1, selector);
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    }

    std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
    {
        bytes.resize(std::min(size, bytes.size()));
        return bytes;
    }

    // Every 4-byte word (after the selector) equal to from becomes to.
    std::vector<uint8_t> ReplaceWord(std::vector<uint8_t> bytes, uint32_t from, uint32_t to)
    {
        for (size_t i = 1; i + 4 <= bytes.size(); i += 4)
        {
            uint32_t word;
            memcpy(&word, &bytes[i], 4);
            if (word == from)
                memcpy(&bytes[i], &to, 4);
        }
        return bytes;
    }

    template<class T>
    T* Make(Kesto::GameObject& go)
    {
        AddComponentsByName(go, T::GetClassStringStatic(), nullptr);
        return static_cast<T*>(go.QueryComponentExactClass(T::GetClassIDStatic()));
    }
}

void SkinnedLineTrailSeeds(void (*put)(const char* target, const std::string& name, const std::vector<uint8_t>& bytes))
{
    const char* target = "SkinnedLineTrailFuzzer";
    Kesto::GameObject& go = CreateGameObjectWithComponents("Seed", "Transform", nullptr);
    if (SkinnedMeshRenderer* skinned = Make<SkinnedMeshRenderer>(go))
    {
        // Seven bone references (none resolves in the target) and a quality of 4.
        dynamic_array<PPtr<Transform>> bones(kMemDynamicArray);
        for (int i = 0; i < 7; ++i)
            bones.push_back(PPtr<Transform>::FromInstanceID(1000 + 2 * i));
        skinned->SetBones(bones);
        skinned->SetQuality(4);
        skinned->SetLocalAABB(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 2, 0.5f)));
        const std::vector<uint8_t> bytes = Stored(0, *skinned);
        put(target, "skinned", bytes);
        put(target, "skinned-cut", Cut(bytes, bytes.size() - 10));
        put(target, "skinned-huge-bone-count", ReplaceWord(bytes, 7, 0x7FFFFFF0u));
    }
    if (LineRenderer* line = Make<LineRenderer>(go))
    {
        line->SetVertexCount(5);
        for (int i = 0; i < 5; ++i)
            line->SetPosition(i, Vector3f(float(i), float(i % 2), 3));
        line->SetWidth(0.5f, 0.1f);
        line->SetColors(ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 0, 1, 0.5f));
        const std::vector<uint8_t> bytes = Stored(1, *line);
        put(target, "line", bytes);
        put(target, "line-cut", Cut(bytes, bytes.size() - 20));
        put(target, "line-huge-count", ReplaceWord(bytes, 5, 0x40000000u));
    }
    if (TrailRenderer* trail = Make<TrailRenderer>(go))
    {
        trail->SetAutodestruct(true);
        trail->SetTime(2.5f);
        const std::vector<uint8_t> bytes = Stored(2, *trail);
        put(target, "trail", bytes);
        put(target, "trail-cut", Cut(bytes, bytes.size() - 9));
    }
    // The cloth renderer is added directly: the cloth component it asks for is not built.
    if (ClothRenderer* cloth = static_cast<ClothRenderer*>(Object::CreateByClassID(ClothRenderer::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow)))
    {
        cloth->Reset();
        go.AddComponentInternal(cloth);
        put(target, "cloth", Stored(3, *cloth));
    }
    DestroyObjectImmediate(&go);
}
