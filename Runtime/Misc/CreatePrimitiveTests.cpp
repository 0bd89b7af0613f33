#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/MemoryManager.h"

// Meshes, renderers and colliders belong to later subsystems: small components stand in for
// them through the class installation seam, in a fresh child process.

namespace
{
    std::string s_Journal;

    // ID picks the class id and name, BaseID the parent class it is registered under.
    template<int ID, int BaseID>
    class StandInPart : public Kesto::Component
    {
    public:
        StandInPart(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}
        int GetInstanceClassID() const override { return ID; }
        void Reset() override { s_Journal += "[reset " + std::to_string(ID) + "]"; }
        void AwakeAfterLoad(int mode) override
        {
            Kesto::Component::AwakeAfterLoad(mode);
            // Only the box records its awake call, so the capsule's journal stays free of awake
            // entries.
            if (ID == 65)
                s_Journal += "[awake box]";
        }
        static Object* Produce(MemoryLabel label, ObjectCreationMode mode) { return KESTO_NEW(StandInPart, label)(label, mode); }
        static void RegisterClassStatic()
        {
            // A class is registered under its parent, so a parent that is still unknown goes
            // first; the check avoids registering a known one again.
            if (Object::FindClassInfo(BaseID) == nullptr)
                GetRegisterClassFunction(BaseID)();
            Object::RegisterClass(ID, BaseID, FindName(), sizeof(StandInPart), &Produce, false);
        }
        static void Stub() { RegisterClassCallbacks(ID, &RegisterClassStatic, nullptr, nullptr, nullptr); }
        static const char* FindName()
        {
            switch (ID)
            {
            case 33: return "MeshFilter";
            case 23: return "MeshRenderer";
            case 65: return "BoxCollider";
            default: return "CapsuleCollider";
            }
        }
    };

    template<class T>
    void Install(int classID)
    {
        InstallEngineClassImplementation(classID, &T::Stub, &T::RegisterClassStatic);
    }

    // Only the address matters: it gives the material hook a non-null pointer, which is compared
    // with null and never read through.
    int s_Material = 0;

    void CreatePrimitivesAndPrint()
    {
        // Standard output is sent to standard error, the stream a death test matches against.
        dup2(2, 1);
        PlayerStaticInitialize();
        Install<StandInPart<33, 2> >(33);
        Install<StandInPart<23, 25> >(23);
        Install<StandInPart<65, 56> >(65);
        Install<StandInPart<136, 56> >(136);
        InitPersistentManager();
        InitializeEngine();
        BuildMessageHandlerTables();

        PrimitiveHooks hooks = {};
        hooks.setSharedMesh = [](Kesto::Component&, Object*) { s_Journal += "[mesh]"; };
        hooks.setCapsuleHeight = [](Kesto::Component&, float height) { s_Journal += "[height " + std::to_string(int(height)) + "]"; };
        hooks.setMaterial = [](Kesto::Component&, Object* material, int index) {
            s_Journal += "[material " + std::to_string(material != nullptr ? 1 : 0) + " at " + std::to_string(index) + "]";
        };
        hooks.getDefaultMaterial = []() -> Object* { return reinterpret_cast<Object*>(&s_Material); };
        SetPrimitiveHooks(hooks);

        dynamic_array<int32_t> before(kMemTempAlloc);
        // Counting objects derived from class 1 before and after the refused calls shows whether
        // they left anything behind: equal counts print "created 0".
        Object::FindAllDerivedObjects(1, &before, false);
        bool refused = CreatePrimitive(6) == nullptr && CreatePrimitive(-1) == nullptr;
        dynamic_array<int32_t> after(kMemTempAlloc);
        Object::FindAllDerivedObjects(1, &after, false);
        fprintf(stderr, "{refused %d, created %d}", refused ? 1 : 0, int(after.size() - before.size()));

        s_Journal.clear();
        Kesto::GameObject* capsule = CreatePrimitive(kPrimitiveCapsule);
        std::string order;
        // A null capsule skips the loop, so a failed creation prints "null" and fails the match
        // instead of crashing the child.
        for (int i = 0; capsule != nullptr && i < capsule->GetComponentCount(); ++i)
            order += std::string(capsule->GetComponentAtIndex(i).GetClassName().c_str()) + " ";
        fprintf(stderr, "{%s: %s| %s}", capsule != nullptr ? capsule->GetName() : "null", order.c_str(), s_Journal.c_str());

        s_Journal.clear();
        Kesto::GameObject* cube = CreatePrimitive(kPrimitiveCube);
        fprintf(stderr, "{%s: %s}", cube != nullptr ? cube->GetName() : "null", s_Journal.c_str());
        fflush(stderr);
        // _exit skips exit handlers and static destructors, so the engine is not torn down; the
        // code 0 is what the parent expects.
        _exit(0);
    }
}

TEST(CreatePrimitive, BuildsTheComponentsInOrderAndFitsTheCollider)
{
    // The "threadsafe" style starts the test binary anew for the child, so engine state set up by
    // other tests is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The closing brace in the last two patterns pins the material step as the final journal
    // entry, while text from creating the components may still precede "[mesh]". For the cube, the
    // reset must come before the awake call, both between mesh and material.
    EXPECT_EXIT(CreatePrimitivesAndPrint(), ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::HasSubstr("{refused 1, created 0}"),
            ::testing::HasSubstr("{Capsule: Transform MeshFilter CapsuleCollider MeshRenderer |"),
            ::testing::HasSubstr("[mesh][height 2][material 1 at 0]}"),
            ::testing::HasSubstr("[mesh][reset 65][awake box][material 1 at 0]}")));
}
