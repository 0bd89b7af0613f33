/*
 * Owns the controller constant of an animator asset and passes on word of changes. After a load,
 * AwakeAfterLoad checks the constant, links the controller to its clips and notifies the
 * dependents; SetControllerConstant copies and checks a constant made in memory. A clip's change
 * message arrives at the callback that InitializeClass registers and goes on to the same
 * dependents. Readers get the constant only while m_ControllerValid is set.
 */
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_AnimationClips(label), m_Controller(nullptr), m_ControllerSize(0), m_ControllerValid(false),
      m_ClipDependencies(this, kMemDynamicArray), m_Dependents(this, kMemDynamicArray)
{
    m_Allocator.SetBlockSize(4096);
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // The animators hear of it while the constant still exists.
    m_Dependents.NotifyAll(kOnDidModifyAnimatorController);
    m_Dependents.Clear();
    m_ClipDependencies.Clear();
    m_TOS.clear();
    m_AnimationClips.clear();
    // The constant lies in the allocator's memory, so the pointer and the flag are cleared before
    // Reset takes that memory back.
    m_Controller = nullptr;
    m_ControllerValid = false;
    m_Allocator.Reset();
}

void RuntimeAnimatorController::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    m_ControllerValid = false;
    if (m_Controller != nullptr)
    {
        // The check returns null for success, otherwise the text of the problem.
        if (const char* problem = tarvel::InitializeControllerConstant(*m_Controller, m_Allocator))
        {
            EngineString message = FormatString("The animator controller '%s' holds a damaged constant and is not used: %s", GetName(), problem);
            ErrorStringWithInstanceID(message.c_str(), GetInstanceID());
        }
        else
            m_ControllerValid = true;
        // Clips are linked even when the constant is damaged, so their changes still reach the
        // dependents.
        RebuildClipDependencies();
    }
    m_Dependents.NotifyAll(kOnDidModifyAnimatorController);
}

void RuntimeAnimatorController::RebuildClipDependencies()
{
    // Clearing first lets this run again without doubling the links.
    m_ClipDependencies.Clear();
    m_ClipDependencies.Reserve(m_AnimationClips.size());
    for (PPtr<AnimationClip>& reference : m_AnimationClips)
    {
        AnimationClip* clip = reference;
        if (clip != nullptr)
            ObjectDependentList::Link(m_ClipDependencies, clip->GetDependents());
    }
}

EngineString RuntimeAnimatorController::StringFromID(uint32_t id) const
{
    TOSMap::const_iterator found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : EngineString();
}

bool RuntimeAnimatorController::SetControllerConstant(tarvel::ControllerConstant& source)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    // Written to a separate array before the reset below, since source may itself lie in the
    // allocator's memory.
    tarvel::WriteBlob(source, bytes);
    m_Controller = nullptr;
    m_ControllerValid = false;
    m_Allocator.Reset();
    void* block = m_Allocator.Allocate(bytes.size(), 16);
    if (block == nullptr)
    {
        m_ControllerSize = 0;
        return false;
    }
    memcpy(block, bytes.data(), bytes.size());
    m_Controller = static_cast<tarvel::ControllerConstant*>(block);
    m_ControllerSize = uint32_t(bytes.size());
    m_ControllerValid = tarvel::InitializeControllerConstant(*m_Controller, m_Allocator) == nullptr;
    // True says that the copy was made; a copy that fails its check also gives true, but
    // GetControllerConstant then returns null.
    return true;
}

namespace
{
    void OnDidModifyMotion(Object* receiver, int, MessageData&)
    {
        // The cast holds because the callback is registered under this class's id.
        static_cast<RuntimeAnimatorController*>(receiver)->GetDependents().NotifyAll(kOnDidModifyAnimatorController);
    }
}

void RuntimeAnimatorController::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnDidModifyMotion, &OnDidModifyMotion, MessageIdentifier::kNoParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(RuntimeAnimatorController)
KESTO_IMPLEMENT_CLASS_REGISTRATION(RuntimeAnimatorController, &RuntimeAnimatorController::InitializeClass, nullptr,
    &RuntimeAnimatorController::CleanupClass)

KESTO_IMPLEMENT_OBJECT_CLASS(AnimatorController)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AnimatorController, &AnimatorController::InitializeClass, nullptr, &AnimatorController::CleanupClass)
