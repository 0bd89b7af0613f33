#include "Runtime/Misc/StandInManagers.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/EngineClassTable.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

namespace
{
template<int ID, class Base>
class StandInManager : public Base
{
public:
    typedef Base Super;
    static constexpr bool kIsAbstract = false;

    StandInManager(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}

    static int GetClassIDStatic() { return ID; }
    static const char* GetClassStringStatic() { return FindEngineClassEntry(ID)->name; }
    int GetInstanceClassID() const override { return ID; }

    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        return ObjectProducer<StandInManager>::Produce(label, mode);
    }

    static void RegisterClassStatic()
    {
        if (Object::FindClassInfo(Base::GetClassIDStatic()) == nullptr)
            Base::RegisterClassStatic();
        Object::RegisterClass(ID, Base::GetClassIDStatic(), GetClassStringStatic(), sizeof(StandInManager), &Produce, false);
    }

    // The stand-ins keep only their base's (empty) serialized part.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualTransferRead(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualTransferRemap(RemapTransfer& transfer) override { Transfer(transfer); }
    void VirtualTransferTypeTree(TypeTreeTransfer& transfer) override
    {
        transfer.BeginField("Base", GetClassStringStatic(), this, 0);
        Transfer(transfer);
        transfer.EndField();
    }

    static void InitializeClass() { RegisterBuiltinNameConversions(GetClassStringStatic()); }
    static void DoNothing() {}

    static void RegistrationStub()
    {
        const int callbacks = GetEngineClassCallbacks(GetClassStringStatic());
        RegisterClassCallbacks(ID, &RegisterClassStatic,
            (callbacks & kClassHasInitialize) ? &InitializeClass : nullptr,
            (callbacks & kClassHasPostInitialize) ? &DoNothing : nullptr,
            (callbacks & kClassHasCleanup) ? &DoNothing : nullptr);
    }
};

struct StandIn
{
    int classID;
    StandInRegisterFunction* stub;
    StandInRegisterFunction* registerClass;
};

#define KESTO_STAND_IN(ID, Base) { ID, &StandInManager<ID, Base>::RegistrationStub, &StandInManager<ID, Base>::RegisterClassStatic }

const StandIn kStandIns[] = {
    KESTO_STAND_IN(11, GlobalGameManager),  // AudioManager (for libraries below audio; the player and the data writer install the real class)
    KESTO_STAND_IN(30, GlobalGameManager),  // GraphicsSettings (for libraries below the cameras; the player installs the real class)
    KESTO_STAND_IN(55, GlobalGameManager),  // PhysicsManager (for libraries below physics; the player and the data writer install the real class)
    KESTO_STAND_IN(71, GlobalGameManager),  // AnimationManager (for libraries below animation; the player and the data writer install the real class)
    KESTO_STAND_IN(94, GlobalGameManager),  // ScriptMapper
    KESTO_STAND_IN(116, GlobalGameManager), // MonoManager
    KESTO_STAND_IN(126, GlobalGameManager), // NavMeshLayers (for libraries below navigation; the player and the data writer install the real class)
    KESTO_STAND_IN(149, GlobalGameManager), // NetworkManager
    KESTO_STAND_IN(155, GlobalGameManager), // MasterServerInterface
    KESTO_STAND_IN(29, LevelGameManager),   // SceneSettings
    KESTO_STAND_IN(104, LevelGameManager),  // RenderSettings
    KESTO_STAND_IN(127, LevelGameManager),  // HaloManager (for libraries below the cameras; the player installs the real class)
    KESTO_STAND_IN(157, LevelGameManager),  // LightmapSettings
    KESTO_STAND_IN(196, LevelGameManager),  // NavMeshSettings (likewise)
};
#undef KESTO_STAND_IN

const StandIn* FindStandIn(int classID)
{
    for (const StandIn& standIn : kStandIns)
        if (standIn.classID == classID)
            return &standIn;
    return nullptr;
}
} // namespace

StandInRegisterFunction* GetStandInManagerStub(int classID)
{
    const StandIn* standIn = FindStandIn(classID);
    return standIn != nullptr ? standIn->stub : nullptr;
}

StandInRegisterFunction* GetStandInManagerRegisterClass(int classID)
{
    const StandIn* standIn = FindStandIn(classID);
    return standIn != nullptr ? standIn->registerClass : nullptr;
}

bool IsStandInManagerClass(int classID)
{
    return FindStandIn(classID) != nullptr;
}
