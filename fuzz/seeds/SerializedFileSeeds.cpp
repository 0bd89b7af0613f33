#include "fuzz/seeds/SerializedFileSeeds.h"

#include <cmath>
#include <cstring>
#include <string>
#include "fuzz/seeds/SeedWriting.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The stored parent of transform k (of a file written by HierarchyFile) made to name local ID p:
// the link is the last field of a transform's data.
void SetStoredParent(TestSerializedFile& file, size_t object, int32_t pathID)
{
    std::vector<uint8_t>& data = file.objects[object].data;
    memcpy(&data[data.size() - 4], &pathID, 4);
}
}

// A root with two children, one with a child of its own.
TestSerializedFile HierarchyFile(const char* path)
{
    Kesto::GameObject& root = CreateGameObjectWithComponents("Root", "Transform", nullptr);
    Kesto::GameObject& a = CreateGameObjectWithComponents("A", "Transform", nullptr);
    Kesto::GameObject& b = CreateGameObjectWithComponents("B", "Transform", nullptr);
    Kesto::GameObject& c = CreateGameObjectWithComponents("C", "Transform", nullptr);
    TransformOf(a).SetParent(&TransformOf(root));
    TransformOf(b).SetParent(&TransformOf(root));
    TransformOf(c).SetParent(&TransformOf(a));
    TransformOf(c).SetLocalPosition(Vector3f(1, 2, 3));
    TestSerializedFile file = Store(path, { { &root, 1 }, { &TransformOf(root), 2 }, { &a, 3 }, { &TransformOf(a), 4 },
        { &b, 5 }, { &TransformOf(b), 6 }, { &c, 7 }, { &TransformOf(c), 8 } });
    DestroyGameObjectHierarchy(root);
    return file;
}

void SerializedFileSeeds()
{
    const char* target = "SerializedFileFuzzer";
    TestSerializedFile hierarchy = HierarchyFile("seed.assets");
    const std::vector<uint8_t> good = BuildTestSerializedFile(hierarchy);
    Put(target, "hierarchy", good);
    Put(target, "hierarchy-cut-19", Cut(good, 19));
    Put(target, "hierarchy-cut-half", Cut(good, good.size() / 2));
    Put(target, "hierarchy-damaged", Damage(good, 24, 0xFF));
    Put(target, "hierarchy-damaged-counts", Damage(good, 40, 0x7F));

    TestSerializedFile variant = hierarchy;
    variant.bigEndian = true;
    Put(target, "hierarchy-big-endian", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.longIDFlag = 1;
    Put(target, "hierarchy-long-ids", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.typeTreeFlag = 1;
    Put(target, "hierarchy-type-tree-flag", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.objects[3].byteSize = 0x7FFFFFF0;
    Put(target, "object-beyond-the-file", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.objectCount = 0x7FFFFFFF;
    Put(target, "huge-object-count", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.version = 8;
    Put(target, "version-8", BuildTestSerializedFile(variant));

    // Stored hierarchy loops: two transforms each other's parent, a transform its own parent,
    // a child list naming the parent.
    variant = hierarchy;
    SetStoredParent(variant, 1, 4); // the root's parent is A, whose parent is the root
    Put(target, "transform-parent-loop", BuildTestSerializedFile(variant));
    variant = hierarchy;
    SetStoredParent(variant, 3, 4);
    Put(target, "transform-own-parent", BuildTestSerializedFile(variant));

    // The root's transform entry (a game object's entries follow its count: class ID, file ID,
    // path ID) flipped to name nothing, another object's transform, a game object, or null.
    for (const auto& [name, pathID] : { std::make_pair("component-entry-flipped", 2 ^ (1 << 20)), std::make_pair("component-entry-foreign", 4),
             std::make_pair("component-entry-not-a-component", 3), std::make_pair("component-entry-null", 0) })
    {
        variant = hierarchy;
        memcpy(&variant.objects[0].data[4 + 8], &pathID, 4);
        Put(target, name, BuildTestSerializedFile(variant));
    }

    // Time settings that would keep the fixed-step loop running.
    const float nan = std::nanf("");
    const float cases[][3] = { { 0.02f, 0.33f, 1.0f }, { 0.0f, 0.33f, 1.0f }, { -1.0f, 0.33f, 1.0f }, { nan, nan, 1.0f },
        { 0.0001f, 1e30f, 1e30f }, { 0.02f, 0.33f, nan } };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
        TestSerializedFile file = Store("seed.assets", { { time, 1 } });
        DestroySingleObject(time);
        std::vector<uint8_t>& data = file.objects[0].data;
        memcpy(&data[data.size() - 12], cases[i], 12);
        Put(target, "time-manager-" + std::to_string(i), BuildTestSerializedFile(file));
    }

    // One default object of every class that can be made: each class's transfer.
    dynamic_array<int> classes(kMemTempAlloc);
    Object::FindAllDerivedClasses(0, &classes, true);
    TestSerializedFile all;
    for (int classID : classes)
    {
        if (classID == 114 || classID == 115)
            continue; // scripts need their runtime (the script-field target)
        Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
        if (object == nullptr)
            continue;
        TestSerializedFile file = Store("seed.assets", { { object, 1 } });
        DestroySingleObject(object);
        TestSerializedObject entry = file.objects[0];
        entry.localID = int64_t(all.objects.size()) + 1;
        all.objects.push_back(entry);
        Put(target, "class-" + std::to_string(classID), BuildTestSerializedFile(file));
    }
    Put(target, "every-class", BuildTestSerializedFile(all));
}
