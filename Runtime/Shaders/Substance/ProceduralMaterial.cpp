/*
 * Holds a procedural material's inputs, textures and link to its archive, and decides when its
 * textures are generated again. Property setters pass values to the substance system, or straight
 * to SetInputValue when there is no system; SetInputValue clamps, stores and marks them as
 * changed. Loading first turns stored references into raw pointers and then queues the material
 * according to its loading behavior. Linked data is counted and may be shared by several
 * materials, so it is dropped only through ReleaseLinkedData. Clones start on the source's texture
 * references and get textures of their own at their first rebuild. Value access by name runs under
 * one lock common to all materials.
 */
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Substance/ProceduralLinking.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Sets a processor usage for its lifetime.
    class ProcessorUsageScope
    {
    public:
        // Reads the old usage before the body sets the new one, so the destructor can put it back
        // on every way out of the scope.
        ProcessorUsageScope(SubstanceSystem& system, int usage) : m_System(system), m_Previous(system.GetProcessorUsage())
        {
            m_System.SetProcessorUsage(usage);
        }
        ~ProcessorUsageScope() { m_System.SetProcessorUsage(m_Previous); }

    private:
        SubstanceSystem& m_System;
        int m_Previous;
    };

    // Nearest whole number; truncating v + 0.5 would turn -3 into -2.
    int RoundToInt(float v)
    {
        // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
        return SubstanceFloatToInt(std::floor(v + 0.5f));
    }

    bool IsSizeOrSeed(const EngineString& name)
    {
        // These two inputs can be fixed at link time, so changing either may call for a new link.
        return name == "$outputsize" || name == "$randomseed";
    }

    // Turns a stored reference into a raw pointer, reading through the persistent manager on the
    // loading thread and through a normal lookup elsewhere. Gives null for an empty reference, a
    // failed read or an object of another class; the class check is what makes the static_cast
    // valid.
    template<class T>
    T* ResolvePPtr(const PPtr<T>& pointer, bool threaded)
    {
        if (pointer.GetInstanceID() == 0)
            return nullptr;
        Object* object = nullptr;
        if (threaded)
        {
            if (PersistentManager* manager = GetPersistentManagerPtr())
                object = manager->ReadObjectThreaded(pointer.GetInstanceID());
        }
        else
            object = PPtr<Object>::FromInstanceID(pointer.GetInstanceID()).Get();
        return object != nullptr && object->IsDerivedFrom(T::GetClassIDStatic()) ? static_cast<T*>(object) : nullptr;
    }
}

// Number of scalars an input type uses. Types 0 to 3 are floats, 4 and 8 to 10 integers; for any
// other type the result is 0, so loops over components do nothing.
int GetSubstanceComponentCount(int internalType)
{
    switch (internalType)
    {
        case 0: case 4: return 1;
        case 1: case 8: return 2;
        case 2: case 9: return 3;
        case 3: case 10: return 4;
        default: return 0;
    }
}

int32_t SubstanceFloatToInt(float value)
{
    // Only NaN differs from itself, and converting it to an integer is undefined.
    if (!(value == value))
        return 0;
    // The bound is the largest float below 2 to the power 31, so every value that reaches the cast
    // fits in 32 bits.
    if (value >= 2147483520.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(value);
}

bool IsSubstanceIntegerType(int internalType)
{
    return internalType == 4 || (internalType >= 8 && internalType <= 10);
}

// One lock for the inputs of all materials. Several methods call others that take it again on the
// same thread, as SetProceduralEnum does through QueueValue, so it must allow nested locking.
Mutex& GetSubstanceInputsLock()
{
    static Mutex lock;
    return lock;
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Kesto::Material(label, mode)
{
    // Ties the material to the load generation that is current when it is created; without a
    // system the member keeps its default.
    if (SubstanceSystem* system = GetSubstanceSystem())
        m_LoadGeneration = system->GetLoadGeneration();
}

ProceduralMaterial::~ProceduralMaterial()
{
    // The system has to let go of the material before its link and texture records are freed
    // below.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveSubstance(this);
    // No null check is needed, because ResolveReferences cuts the list at the first texture it
    // cannot resolve.
    for (ProceduralTexture* texture : m_TexturePointers)
        texture->ForgetMaterial(this);
    ReleaseLinkedData();
    FreeTextureInputs();
}

// Drops a texture from the list. A material that has lost one of its outputs counts as broken from
// then on; an unknown texture changes nothing.
void ProceduralMaterial::ForgetTexture(ProceduralTexture* texture)
{
    auto found = std::find(m_TexturePointers.begin(), m_TexturePointers.end(), texture);
    if (found == m_TexturePointers.end())
        return;
    m_TexturePointers.erase(found);
    m_Flags |= kProceduralFlagBroken;
}

void ProceduralMaterial::FreeTextureInputs()
{
    for (SubstanceTextureInputRecord* record : m_TextureInputs)
    {
        // The wide buffer is a separate allocation owned by the record, so it has to be freed
        // before the record itself.
        if (record->wideBuffer != nullptr)
            KESTO_FREE(kMemSubstance, record->wideBuffer);
        KESTO_DELETE(record, kMemSubstance);
    }
    m_TextureInputs.clear();
}

// Returns the first input of that name, or null. The pointer leads into m_Inputs, so hold the
// inputs lock while using it and don't let the list grow meanwhile.
SubstanceInput* ProceduralMaterial::FindInput(const EngineString& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

// Sets the stored reference and the raw pointer together, so that they name the same archive
// without a call to ResolveReferences.
void ProceduralMaterial::SetSubstancePackage(SubstanceArchive* archive)
{
    m_SubstancePackage = PPtr<SubstanceArchive>(archive);
    m_Archive = archive;
}

// Properties -------------------------------------------------------------------------------------

bool ProceduralMaterial::HasProceduralProperty(const EngineString& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    return FindInput(name) != nullptr;
}

float ProceduralMaterial::GetProceduralFloat(const EngineString& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    const SubstanceInput* input = FindInput(name);
    return input != nullptr ? input->value.scalar[0] : 0.0f;
}

bool ProceduralMaterial::GetProceduralBoolean(const EngineString& name)
{
    // Booleans are stored as 0 or 1 in the first scalar, so 0.5 splits them; a missing input reads
    // as 0 and gives false.
    return GetProceduralFloat(name) > 0.5f;
}

ColorRGBA ProceduralMaterial::GetProceduralVector(const EngineString& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    // Returns all four scalars whatever the input's type; SetInputValue writes only those the type
    // uses.
    return ColorRGBA(input->value.scalar[0], input->value.scalar[1], input->value.scalar[2], input->value.scalar[3]);
}

int ProceduralMaterial::GetProceduralEnum(const EngineString& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return -1;
    // Returns the position in the enum list, not the stored value: with item values 10, 20 and 30,
    // a scalar of 20 gives 1. A value that matches no item gives -1, as does an unknown name.
    const int value = SubstanceFloatToInt(input->value.scalar[0]);
    for (size_t i = 0; i < input->enumValues.size(); ++i)
        if (input->enumValues[i].value == value)
            return int(i);
    return -1;
}

Texture2D* ProceduralMaterial::GetProceduralTexture(const EngineString& name)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr || input->internalType != kSubstanceInputImage)
        return nullptr;
    return input->value.texture.Get();
}

// Common path of the property setters. Unknown names are dropped here, and the value is passed on
// as given, since clamping happens in SetInputValue.
void ProceduralMaterial::QueueValue(const EngineString& name, const SubstanceValue& value)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    if (FindInput(name) == nullptr)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueInput(this, name, value);
    else
        SetInputValue(name, value);
}

void ProceduralMaterial::SetProceduralFloat(const EngineString& name, float value)
{
    SubstanceValue v;
    v.scalar[0] = value;
    QueueValue(name, v);
}

void ProceduralMaterial::SetProceduralBoolean(const EngineString& name, bool value)
{
    SetProceduralFloat(name, value ? 1.0f : 0.0f);
}

void ProceduralMaterial::SetProceduralVector(const EngineString& name, const ColorRGBA& value)
{
    SubstanceValue v;
    v.scalar[0] = value.r;
    v.scalar[1] = value.g;
    v.scalar[2] = value.b;
    v.scalar[3] = value.a;
    QueueValue(name, v);
}

// Takes a position in the enum list and stores the item's value, the reverse of GetProceduralEnum.
// A position outside the list is ignored.
void ProceduralMaterial::SetProceduralEnum(const EngineString& name, int index)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr || index < 0 || size_t(index) >= input->enumValues.size())
        return;
    SetProceduralFloat(name, float(input->enumValues[size_t(index)].value));
}

void ProceduralMaterial::SetProceduralTexture(const EngineString& name, Texture2D* texture)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr || input->type != kSubstanceKindTexture)
        return;
    // Texture records exist for image inputs only, in input order, so the index counts the image
    // inputs before this one. With a float followed by two images, the second image has index 1.
    size_t imageIndex = 0;
    for (const SubstanceInput& other : m_Inputs)
    {
        if (&other == input)
            break;
        if (other.internalType == kSubstanceInputImage)
            ++imageIndex;
    }
    // Records are created by ResolveReferences, so a material that hasn't resolved yet has none to
    // update. The value queued below still carries the texture.
    if (imageIndex < m_TextureInputs.size())
        m_TextureInputs[imageIndex]->texture = PPtr<Texture2D>(texture);
    SubstanceValue v;
    v.texture = PPtr<Texture2D>(texture);
    QueueValue(name, v);
}

bool ProceduralMaterial::IsProceduralPropertyCached(const EngineString& name)
{
    const SubstanceInput* input = FindInput(name);
    return input != nullptr && (input->flags & kSubstanceInputCached) != 0;
}

void ProceduralMaterial::CacheProceduralProperty(const EngineString& name, bool cached)
{
    if (SubstanceInput* input = FindInput(name))
        input->flags = cached ? (input->flags | kSubstanceInputCached) : (input->flags & ~uint32_t(kSubstanceInputCached));
}

void ProceduralMaterial::ClearCache()
{
    // Only the flags go here; the queued request then makes the system process the material with
    // its budget reset.
    for (SubstanceInput& input : m_Inputs)
        input.flags &= ~uint32_t(kSubstanceInputCached);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueSubstanceWithBudgetReset(this);
}

int ProceduralMaterial::GetProceduralCacheSize() const
{
    return m_LinkedData != nullptr ? m_LinkedData->budgetStep : 4;
}

void ProceduralMaterial::SetProceduralCacheSize(int size)
{
    // The setting lives in the linked data, so it needs a link and applies to every material that
    // shares it.
    if (m_LinkedData == nullptr)
        return;
    // Sizes 0, 1, 2 and 3 become steps 1, 2, 3 and 3, and any other size becomes step 0.
    // GetProceduralCacheSize reports the step.
    static const int kSteps[4] = { 1, 2, 3, 3 };
    m_LinkedData->cacheSize = size;
    m_LinkedData->budgetStep = size >= 0 && size < 4 ? kSteps[size] : 0;
}

ProceduralTexture* ProceduralMaterial::GetGeneratedTexture(const EngineString& name)
{
    for (ProceduralTexture* texture : m_TexturePointers)
        if (texture != nullptr && name == texture->GetName())
            return texture;
    return nullptr;
}

// Values -----------------------------------------------------------------------------------------

void ProceduralMaterial::ClampInputValue(const SubstanceInput& input, SubstanceValue& value) const
{
    // An enum accepts only the values of its items. Any other value is replaced by the first
    // item's, and the minimum and maximum play no part.
    if (input.type == kSubstanceKindEnum && !input.enumValues.empty())
    {
        const int current = SubstanceFloatToInt(value.scalar[0]);
        for (const SubstanceEnumItem& item : input.enumValues)
            if (item.value == current)
                return;
        value.scalar[0] = float(input.enumValues[0].value);
        return;
    }
    const bool integer = IsSubstanceIntegerType(input.internalType);
    const int components = GetSubstanceComponentCount(input.internalType);
    // Without the clamp flag the range is ignored, but integer inputs still have to hold whole
    // numbers.
    if ((input.flags & kSubstanceInputClamp) == 0)
    {
        if (integer)
            for (int i = 0; i < components; ++i)
                value.scalar[i] = float(RoundToInt(value.scalar[i]));
        return;
    }
    for (int i = 0; i < components; ++i)
    {
        float& v = value.scalar[i];
        if (integer)
        {
            // Rounds before limiting, so that the result is a whole number within the range: with
            // limits 0 and 2, a value of 2.6 rounds to 3 and ends as 2.
            const int r = RoundToInt(v);
            const int low = SubstanceFloatToInt(input.minimum), high = SubstanceFloatToInt(input.maximum);
            v = float(r < low ? low : (r > high ? high : r));
        }
        else
            v = v < input.minimum ? input.minimum : (v > input.maximum ? input.maximum : v);
    }
}

// Applies a value at once: clamps a copy, stores it and marks the input as changed. An unknown
// name is ignored.
void ProceduralMaterial::SetInputValue(const EngineString& name, const SubstanceValue& value)
{
    Mutex::AutoLock lock(GetSubstanceInputsLock());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    SubstanceValue clamped = value;
    ClampInputValue(*input, clamped);
    if (input->type == kSubstanceKindTexture)
        input->value.texture = clamped.texture;
    else
    {
        const int components = GetSubstanceComponentCount(input->internalType);
        // Copies only the scalars the type uses; the rest of the stored value stays as it was.
        for (int i = 0; i < components; ++i)
            input->value.scalar[i] = clamped.scalar[i];
    }
    input->flags |= kSubstanceInputChanged;
    // With this flag, size and seed were fixed when the package was linked, so a new value can
    // only take effect through a new link.
    if ((m_Flags & kProceduralFlagConstSizeAndSeed) != 0 && IsSizeOrSeed(name))
    {
        // The flag has to be cleared before packing, or the new link would fix size and seed
        // again.
        m_Flags &= ~uint32_t(kProceduralFlagConstSizeAndSeed);
        ReleaseLinkedData();
        PackSubstances({ this });
    }
}

void ProceduralMaterial::RebuildTextures()
{
    // The first rebuild of a clone gives it its own textures. InitializeClone queues the material
    // itself, so nothing more is queued here.
    if ((m_Flags & kProceduralFlagClone) != 0)
    {
        InitializeClone();
        return;
    }
    // Textures with this behavior are baked, so there is nothing to generate.
    if (m_LoadingBehavior == kProceduralLoadingBakeAndDiscard)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueSubstance(this);
}

void ProceduralMaterial::RebuildTexturesImmediately()
{
    RebuildTextures();
    // Waits for the work queued by RebuildTextures, so the caller may use the textures on return.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->WaitForSubstance(this);
}

void ProceduralMaterial::UpdateTime(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is in milliseconds. With a rate of 40 and a last time of 1.0, times from 1.0 to
    // 1.04 are skipped and 1.05 updates. A time before the last one also updates, so a clock that
    // is set back doesn't stall the animation.
    if (m_LastTime <= time && time <= m_LastTime + float(m_AnimationUpdateRate) / 1000.0f)
        return;
    m_LastTime = time;
    SubstanceValue value;
    value.scalar[0] = time;
    // A material without this input ignores the value but is still rebuilt.
    QueueValue(EngineString("$time"), value);
    RebuildTextures();
}

// References and life cycle ----------------------------------------------------------------------

void ProceduralMaterial::ResolveReferences(bool threaded)
{
    // A material without textures has nothing to generate into and counts as broken.
    if (m_Textures.empty())
        m_Flags |= kProceduralFlagBroken;
    m_Archive = ResolvePPtr(m_SubstancePackage, threaded);
    if (m_Archive == nullptr)
    {
        m_SubstancePackage = PPtr<SubstanceArchive>();
        // Baked textures that discard their source work without the archive; every other behavior
        // needs it.
        if (m_LoadingBehavior != kProceduralLoadingBakeAndDiscard)
            m_Flags |= kProceduralFlagBroken;
    }
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != kSubstanceInputImage)
            continue;
        // Existing records are reused, so resolving a second time adds none for the same inputs.
        // Record n belongs to the nth image input, which SetProceduralTexture relies on.
        if (imageIndex == m_TextureInputs.size())
            m_TextureInputs.push_back(KESTO_NEW(SubstanceTextureInputRecord, kMemSubstance)());
        SubstanceTextureInputRecord& record = *m_TextureInputs[imageIndex++];
        Texture2D* texture = ResolvePPtr(input.value.texture, threaded);
        if (texture == nullptr)
            input.value.texture = PPtr<Texture2D>();
        record.texture = PPtr<Texture2D>(texture);
    }
    m_TexturePointers.assign(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = ResolvePPtr(m_Textures[i], threaded);
        if (texture == nullptr)
        {
            m_Flags |= kProceduralFlagBroken;
            // Keeps only the textures resolved so far, so the list holds no null entries. One
            // missing texture ends the whole pass.
            m_TexturePointers.resize(i);
            return;
        }
        texture->SetSubstanceMaterial(this);
        m_TexturePointers[i] = texture;
    }
}

// Resolves references through the threaded reader, then queues the material for loading unless it
// is set to do nothing or its textures are baked.
void ProceduralMaterial::AwakeOnLoadingThread()
{
    ResolveReferences(true);
    if (m_LoadingBehavior != kProceduralLoadingNothing && m_LoadingBehavior != kProceduralLoadingBakeAndKeep &&
        m_LoadingBehavior != kProceduralLoadingBakeAndDiscard)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueLoadingSubstance(this);
}

void ProceduralMaterial::AwakeAfterLoad(int mode)
{
    Kesto::Material::AwakeAfterLoad(mode);
    SubstanceSystem* system = GetSubstanceSystem();
    // With this bit set, references are neither resolved nor the material queued here. Otherwise
    // only the behavior that does nothing is left out of the queue, unlike on the loading thread.
    if ((mode & 2) == 0)
    {
        ResolveReferences(false);
        if (m_LoadingBehavior != kProceduralLoadingNothing && system != nullptr)
            system->QueueSubstance(this);
    }
    if (system != nullptr)
        system->AddAnimatedSubstance(this);
}

// Gives up this material's share of the linked data and does nothing when it has none. The last
// user releases the handle first, then the bytes it was linked from, then the record.
void ProceduralMaterial::ReleaseLinkedData()
{
    if (m_LinkedData == nullptr)
        return;
    if (--m_LinkedData->userCount <= 0)
    {
        if (m_LinkedData->handle != nullptr)
            substanceHandleRelease(m_LinkedData->handle);
        // Bytes owned by the archive must outlive the link. The flag is read from the last
        // material to let go, so all materials on one link have to agree on it.
        if ((m_Flags & kProceduralFlagArchiveOwnsLink) == 0 && m_LinkedData->data != nullptr)
            KESTO_FREE(kMemSubstance, const_cast<uint8_t*>(m_LinkedData->data));
        KESTO_FREE(kMemSubstance, m_LinkedData);
    }
    m_LinkedData = nullptr;
    // Marks every input so that its value is applied again to the next link.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputReapply;
}

// Copies settings, inputs and references but not the linked data, so the clone has to be linked
// for itself. Its textures still name the source's until InitializeClone runs. Returns null if the
// object can't be created.
ProceduralMaterial* ProceduralMaterial::Clone(ProceduralMaterial& source)
{
    ProceduralMaterial* clone = static_cast<ProceduralMaterial*>(
        Object::CreateByClassID(ProceduralMaterial::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (clone == nullptr)
        return nullptr;
    clone->Reset();
    // Calls the base class version on purpose: this class's own would resolve references before
    // any have been copied.
    clone->Kesto::Material::AwakeAfterLoad(4);
    clone->m_SubstancePackage = source.m_SubstancePackage;
    clone->m_Textures = source.m_Textures;
    clone->m_PrototypeName = source.m_PrototypeName;
    clone->m_Width = source.m_Width;
    clone->m_Height = source.m_Height;
    clone->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    clone->m_Inputs = source.m_Inputs;
    clone->m_LoadingBehavior = source.m_LoadingBehavior;
    // Dropping the fixed size and seed lets the clone change both without a relink. The clone flag
    // puts off copying the textures until the first rebuild.
    clone->m_Flags = (source.m_Flags & ~uint32_t(kProceduralFlagConstSizeAndSeed)) | kProceduralFlagArchiveOwnsLink |
        kProceduralFlagClone;
    clone->ResolveReferences(false);
    return clone;
}

void ProceduralMaterial::InitializeClone()
{
    // Cleared first, so that this runs once and later rebuilds take the normal path.
    m_Flags &= ~uint32_t(kProceduralFlagClone);
    if (m_LoadingBehavior == kProceduralLoadingBakeAndDiscard)
        return;
    for (PPtr<ProceduralTexture>& entry : m_Textures)
    {
        ProceduralTexture* source = entry.Get();
        // A source that no longer exists leaves an empty entry, which makes ResolveReferences mark
        // the clone as broken.
        ProceduralTexture* clone = source != nullptr ? source->Clone(*this) : nullptr;
        entry = PPtr<ProceduralTexture>(clone);
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputReapply;
    // Has to follow the loop above, so that the raw pointers lead to the cloned textures and not
    // to the source's.
    ResolveReferences(false);
    if (m_LoadingBehavior == kProceduralLoadingNothing)
        m_Flags |= kProceduralFlagGenerateAll;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueLoadingSubstance(this);
}

// Unloads, uploads or regenerates the textures of every procedural material, and returns once the
// queued work is done.
void ProceduralMaterial::ReloadAll(bool unload, bool upload)
{
    SubstanceSystem* system = GetSubstanceSystem();
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ProceduralMaterial::GetClassIDStatic(), &materials, true);
    if (materials.empty() || system == nullptr)
        return;
    // Pending loads have to finish before the textures they may be writing are changed.
    system->WaitForLoadGeneration(nullptr);
    for (Object* object : materials)
    {
        ProceduralMaterial& material = *static_cast<ProceduralMaterial*>(object);
        for (ProceduralTexture* texture : material.m_TexturePointers)
            if (texture != nullptr)
                texture->ResetCurrentParameters();
        // Baked textures can't be generated again, so they are unloaded and uploaded directly. The
        // others take this path only for a plain unload; otherwise they are rebuilt.
        if (material.m_LoadingBehavior == kProceduralLoadingBakeAndDiscard || (unload && !upload))
        {
            for (ProceduralTexture* texture : material.m_TexturePointers)
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->Unload();
                if (upload)
                    texture->UploadToGfxDevice();
            }
        }
        else
            material.RebuildTextures();
    }
    // Raises the processor usage for the wait only; the scope restores it when the function
    // returns.
    ProcessorUsageScope scope(*system, 3);
    system->WaitForLoadGeneration(nullptr);
}

template<class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored data, so a field that is moved, added or
    // removed changes the format.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
    // Drops flags that must not survive loading. This has to come after m_Flags has been read, or
    // the stored bits would come back.
    if constexpr (TransferFunction::IsReading())
        m_Flags &= ~uint32_t(kProceduralFlagReadCleared);
    // The prototype name is the key for linked data kept in the archive, so an empty one falls
    // back to the material's own name. Clones copy it and so share their source's key.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

KESTO_IMPLEMENT_OBJECT_CLASS(ProceduralMaterial)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ProceduralMaterial, nullptr, nullptr, nullptr)
