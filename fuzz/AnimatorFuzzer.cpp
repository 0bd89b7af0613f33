// max_len: 4096
// The stored data of an animator (its game object and enabled flag, avatar and controller
// references, culling mode, root-motion and physics flags) read into a live animator, awoken
// and written back. The animator is then put on a game object whose hierarchy fits a chain
// avatar, given that avatar and a controller playing a clip on it, and run through both passes
// with the stored settings, so whatever the read left is shown to keep binding and the passes
// in bounds.
#include "fuzz/FuzzSupport.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"

namespace
{
    Avatar* s_Avatar = nullptr;
    AnimatorController* s_Controller = nullptr;
    AnimationClip* s_Clip = nullptr;
    Kesto::GameObject* s_Root = nullptr;
    float s_Delta = 0;

    void MakeAssets()
    {
        using namespace tarvel;
        using namespace tarvel::builder;
        memory::ChainedAllocator built;
        Avatar::TOSMap tos;
        AvatarConstant* constant = MakeGenericAvatarConstant(built, 3);
        const char* const names[3] = { "Root", "Body", "Tip" };
        for (uint32_t i = 0; i < 3; ++i)
            constant->m_Skeleton->m_ID[i] = ProcessString(tos, names[i]);
        s_Avatar = static_cast<Avatar*>(Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        s_Avatar->SetAvatarConstant(*constant, tos);
        const uint32_t body = constant->m_Skeleton->m_ID[1];
        ClipMuscleConstant* bend = MakeDenseTransformClip(built, { { body, 97 }, { body, 98 }, { body, 92 } }, 2, 1.0f, { 0, 1, 0, 0.5f, 0.8f, 1 });
        bend->m_LoopBlend = true;
        s_Clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        s_Clip->SetAnimationType(2);
        s_Clip->SetMuscleClip(*bend);
        const Parameter speed = { "Speed", kFloatType, 0.0f };
        ValueArrayConstant* parameters = MakeParameters(built, &speed, 1);
        ValueArray* defaults = MakeDefaultValues(built, *parameters, &speed, 1);
        BlendTreeConstant* tree = MakeLeafTree(built, 1, 1.0f);
        const uint32_t slot = 0;
        StateConstant* state = MakeState(built, "Play", nullptr, 0, &tree, &slot, 1, 1.0f);
        StateMachineConstant* machine = MakeStateMachine(built, &state, 1, nullptr, 0, 0, 1);
        HumanLayerConstant* layer = MakeLayer(built, 0, 0, "Base", 1.0f);
        s_Controller = static_cast<AnimatorController*>(Object::CreateByClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        s_Controller->SetControllerConstant(*MakeController(built, &layer, 1, &machine, 1, parameters, defaults));
        s_Controller->GetAnimationClipsForEditing().push_back(PPtr<AnimationClip>(s_Clip));
        s_Root = &CreateGameObjectWithComponents("Root", "Transform", nullptr);
        Transform* parent = QueryTransform(*s_Root);
        for (const char* name : { "Body", "Tip" })
        {
            Kesto::GameObject& child = CreateGameObjectWithComponents(name, "Transform", nullptr);
            QueryTransform(child)->SetParent(parent, kLocalValuesStay);
            parent = QueryTransform(child);
        }
    }

    void Use(Object& object)
    {
        Animator& animator = static_cast<Animator&>(object);
        animator.IsPrepared();
        animator.GetRootPosition();
        animator.GetLayerCount();
        // Then on the fitting hierarchy, with the stored settings.
        animator.SetGameObjectInternal(s_Root);
        animator.SetAvatar(s_Avatar);
        animator.SetRuntimeAnimatorController(s_Controller);
        animator.SetupCulling();
        animator.Update(s_Delta);
        Animator* self = &animator;
        Animator::EvaluateAnimators(&self, 1, s_Delta, true, true);
        float value = 0;
        animator.GetFloat(int(tarvel::ComputeNameId("Speed")), value);
        animator.SetAvatar(nullptr);
        animator.SetGameObjectInternal(nullptr);
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallAnimationClassImplementations();
    InstallRendererClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    MakeAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    s_Delta = size != 0 ? float(data[size - 1]) / 255.0f : 0.0f;
    Object* object = Object::CreateByClassID(Animator::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    ReadAwakeAndWriteBack(*object, data, size, &Use);
    static_cast<Animator*>(object)->SetGameObjectInternal(nullptr);
    DestroySingleObject(object);
    return 0;
}
