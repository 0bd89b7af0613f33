/*
 * Declares a material whose textures the procedural kit computes from a list of named inputs.
 * Setters and presets put values into that list, a rebuild request queues the material with the
 * substance system, and the generation methods turn the inputs into one kit result per output
 * texture. The package and the outputs are each held twice, as object references and as the plain
 * pointers that the accessors hand out, so ResolveReferences has to run after the references
 * change. The flag bits carry state between these steps, such as an instance still sharing its
 * source's outputs or a material that cannot be computed.
 */
#pragma once

#include <map>
#include <set>
#include <vector>
#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Substance/SubstanceTypes.h"
#include "Runtime/Threads/Mutex.h"

class ProceduralTexture;
class SubstanceArchive;
class Texture2D;

// Material flags.
enum
{
    // Does not survive loading: a material written with this bit and Readable reads back with
    // Readable alone.
    kProceduralFlagReadCleared = 0x1,
    kProceduralFlagAnimated = 0x4,
    // Set on an instance from Clone while it still uses its source's output textures. Its first
    // RebuildTextures gives it textures of its own and clears the bit.
    kProceduralFlagClone = 0x8,
    kProceduralFlagConstSizeAndSeed = 0x20,
    kProceduralFlagGenerateAll = 0x40,
    kProceduralFlagArchiveOwnsLink = 0x80,
    // Set when references resolve without a package or without an output, and when an output in
    // use is destroyed.
    kProceduralFlagBroken = 0x800,
    // GetPixels32 on an output warns and returns false unless its material has this bit.
    kProceduralFlagReadable = 0x1000,
};

// Loading behaviours.
enum
{
    kProceduralLoadingNothing = 0,
    kProceduralLoadingGenerate = 1,
    kProceduralLoadingBakeAndKeep = 2,
    // RebuildTextures does not queue a material with this behaviour, so its textures stay as they
    // are.
    kProceduralLoadingBakeAndDiscard = 3,
    kProceduralLoadingCache = 4,
};

// An image input's pixels handed to the kit.
struct SubstanceTextureInputRecord
{
    PPtr<Texture2D> texture;
    Image image;
    SubstanceTextureInput kitImage = {};
    // A plain pointer in a struct without a destructor: deleting or copying a record neither frees
    // nor duplicates the buffer.
    uint8_t* wideBuffer = nullptr;
};

// Ordered by texture address, so the iteration order can differ from run to run and must not
// decide anything visible.
typedef std::map<ProceduralTexture*, SubstanceTexture> SubstanceResults;

// The inputs lock of every procedural material.
Mutex& GetSubstanceInputsLock();

// A material whose textures the procedural kit computes from the package of an archive.
class ProceduralMaterial : public Kesto::Material
{
    KESTO_DECLARE_OBJECT_CLASS(ProceduralMaterial, Kesto::Material, 185, false)
public:
    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    void AwakeAfterLoad(int mode) override;
    void AwakeOnLoadingThread() override;

    // Properties, by exact input name.
    bool HasProceduralProperty(const EngineString& name);
    float GetProceduralFloat(const EngineString& name);
    bool GetProceduralBoolean(const EngineString& name);
    ColorRGBA GetProceduralVector(const EngineString& name);
    int GetProceduralEnum(const EngineString& name);
    Texture2D* GetProceduralTexture(const EngineString& name);
    void SetProceduralFloat(const EngineString& name, float value);
    void SetProceduralBoolean(const EngineString& name, bool value);
    void SetProceduralVector(const EngineString& name, const ColorRGBA& value);
    void SetProceduralEnum(const EngineString& name, int index);
    void SetProceduralTexture(const EngineString& name, Texture2D* texture);
    bool IsProceduralPropertyCached(const EngineString& name);
    void CacheProceduralProperty(const EngineString& name, bool cached);
    void ClearCache();
    // Answers a budget step, not the number that was set: sizes 0, 1, 2, 3 and 4 read back as 1,
    // 2, 3, 3 and 0. Before the first generation it answers 4, and a size set then has no effect.
    int GetProceduralCacheSize() const;
    void SetProceduralCacheSize(int size);
    ProceduralTexture* GetGeneratedTexture(const EngineString& name);

    // Stores a clamped value into the input and marks it changed.
    void SetInputValue(const EngineString& name, const SubstanceValue& value);
    // Changes the value in place and leaves components beyond the input's type alone. An integer
    // is rounded first and limited second, so 2.6 in the range 0 to 2 becomes 3 and then 2.
    void ClampInputValue(const SubstanceInput& input, SubstanceValue& value) const;
    // Queues the work and returns before the textures are done; wait on the substance system
    // before reading results.
    void RebuildTextures();
    // Generates and uploads before it returns.
    void RebuildTexturesImmediately();
    void UpdateTime(float time);
    void ResolveReferences(bool threaded);
    void ReleaseLinkedData();
    static ProceduralMaterial* Clone(ProceduralMaterial& source);
    void InitializeClone();
    // Every procedural material again, after a texture-wide reload.
    static void ReloadAll(bool unload, bool upload);

    // Generation, on the worker.
    bool StartComputation(SubstanceResults& results);
    void ApplyInputs(bool& changed, bool hints, std::set<uint32_t>& altered);
    void ApplyOutputs(bool& changed, bool hints, std::set<uint32_t>& altered, const std::set<uint32_t>& cached);

    // The output cache.
    bool LoadFromCache(std::set<uint32_t>& cached);
    void SaveToCache(const SubstanceResults& results, const std::set<uint32_t>& cached);
    EngineString GetCacheFolder() const;
    static bool ReadCacheFile(const EngineString& path, SubstanceTexture& result);
    static bool WriteCacheFile(const EngineString& path, const ProceduralTexture& texture, const SubstanceTexture& result);

    // Presets.
    EngineString GetPresetString() const;
    // False means that the first line lacks the expected version and nothing was changed. True
    // means that the text was read to its end, even if none of its lines could be used.
    bool SetPresetString(const EngineString& text);

    // State.
    SubstanceArchive* GetArchive() const { return m_Archive; }
    // Follow with ResolveReferences, which also decides whether the material counts as broken.
    void SetSubstancePackage(SubstanceArchive* archive);
    SubstanceLinkedData* GetLinkedData() const { return m_LinkedData; }
    // Replaces the pointer and nothing else; data linked before is not released here.
    void SetLinkedData(SubstanceLinkedData* data) { m_LinkedData = data; }
    // Null as long as no linked data exists, so callers have to check it.
    SubstanceHandle* GetKitHandle() const { return m_LinkedData != nullptr ? m_LinkedData->handle : nullptr; }
    uint32_t GetFlags() const { return m_Flags; }
    // Overwrites the whole word, state bits such as Broken and Clone included. Use AddFlags or
    // ClearFlags to change single bits.
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void AddFlags(uint32_t flags) { m_Flags |= flags; }
    void ClearFlags(uint32_t flags) { m_Flags &= ~flags; }
    bool IsBroken() const { return (m_Flags & kProceduralFlagBroken) != 0; }
    bool IsReadable() const { return (m_Flags & kProceduralFlagReadable) != 0; }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int GetLoadGeneration() const { return m_LoadGeneration; }
    const EngineString& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const EngineString& name) { m_PrototypeName = name; }
    // Gives out the live list. Adding an input can move the elements, which invalidates pointers
    // to them obtained earlier.
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    SubstanceInput* FindInput(const EngineString& name);
    // A reference added here shows up in GetTextures once ResolveReferences has run.
    std::vector<PPtr<ProceduralTexture>>& GetTexturePPtrs() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_TexturePointers; }
    // A destroyed output leaves the resolved list; the material cannot be computed without it.
    void ForgetTexture(ProceduralTexture* texture);
    std::vector<SubstanceTextureInputRecord*>& GetTextureInputs() { return m_TextureInputs; }
    Hash128& GetHash() { return m_Hash; }
    const Hash128& GetHash() const { return m_Hash; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int rate) { m_AnimationUpdateRate = rate; }
    void SetSize(int width, int height) { m_Width = width; m_Height = height; }

    // Reading replaces the lists instead of adding to them, and an input that was written as
    // cached comes back with just the reapply mark.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Takes a value without asking for a rebuild, so that SetPresetString can pass many values and
    // request one rebuild at the end.
    void QueueValue(const EngineString& name, const SubstanceValue& value);
    void FreeTextureInputs();

    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_Archive = nullptr;
    SubstanceLinkedData* m_LinkedData = nullptr;
    EngineString m_PrototypeName;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_TexturePointers;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    std::vector<SubstanceTextureInputRecord*> m_TextureInputs;
    // Compared in milliseconds with the seconds given to UpdateTime: at 42, frames 16 ms apart
    // rebuild on each third one. Zero stops the rebuilding.
    int32_t m_AnimationUpdateRate = 42;
    float m_LastTime = 0.0f;
    uint32_t m_Flags = 0;
    int32_t m_LoadingBehavior = kProceduralLoadingGenerate;
    int m_LoadGeneration = 0;
};

// Kit input callback: fills the image the kit asks for from the current material's texture.
void ApplyTextureInput(ProceduralMaterial& material, unsigned inputIndex, SubstanceTextureInput& request);
// Kit format code to engine format and 16-bit flag; false for an unknown code.
bool MapSubstanceInputFormat(int kitFormat, int& engineFormat, bool& wide);

void RegisterClass_ProceduralMaterial();
