#pragma once

#include <map>
#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/FastPropertyNameTransfer.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderUserList.h"

class ChannelAssigns;
class Matrix4x4f;
class Shader;
class Texture;
class ThreadSharedObject;
namespace ShaderLang { class PropertySheet; }

namespace Kesto
{
    // A saved texture property: tiling and the texture.
    struct KestoTexEnv
    {
        enum { kVector2MetaFlag = 0x200000 };

        Vector2f m_Scale = Vector2f(1.0f, 1.0f);
        Vector2f m_Offset = Vector2f(0.0f, 0.0f);
        PPtr<Texture> m_Texture;

        static const char* GetTypeString() { return "KestoTexEnv"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_Texture, "m_Texture");
            transfer.Transfer(m_Scale, "m_Scale", kVector2MetaFlag);
            transfer.Transfer(m_Offset, "m_Offset", kVector2MetaFlag);
        }
    };

    // The properties a material stores, by property id (ascending); colours stay as given.
    struct KestoPropertySheet
    {
        typedef std::map<FastPropertyName, KestoTexEnv> TexEnvMap;
        typedef std::map<FastPropertyName, float> FloatMap;
        typedef std::map<FastPropertyName, ColorRGBA> ColorMap;

        TexEnvMap m_TexEnvs;
        FloatMap m_Floats;
        ColorMap m_Colors;

        static const char* GetTypeString() { return "KestoPropertySheet"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(m_TexEnvs, "m_TexEnvs");
            transfer.Transfer(m_Floats, "m_Floats");
            transfer.Transfer(m_Colors, "m_Colors");
        }
    };

    // How a surface is drawn: a shader, the keywords it switches on and the values of the
    // shader's properties. The saved properties are what files hold (values the shader does not
    // declare included); the property sheet, built from the shader's declarations with the saved
    // values over them, is what drawing reads.
    class Material : public NamedObject, public ShaderUser
    {
        KESTO_DECLARE_OBJECT_CLASS(Material, NamedObject, 21, false)
    public:
        // The render queue word's top bit: the queue was chosen by a script.
        static constexpr uint32_t kScriptQueueBit = 0x80000000u;

        Material(MemoryLabel label, ObjectCreationMode mode);
        ~Material() override;

        void AwakeAfterLoad(int mode) override;
        void Reset() override;
        size_t GetRuntimeMemorySize() const override;

        // Life cycle.
        void BuildProperties();
        void InvalidateProperties();
        void ClearPassCaches() override;
        void ShaderRenderQueueChanged(int queue) override;
        void AddShaderDefaults(Shader* shader);
        void AssignSavedProperties(ShaderLang::PropertySheet& sheet);
        void AddMissingSavedProperties(const KestoPropertySheet& other);
        void BuildShaderKeywordSet();
        void UpdateStateHashes();
        void UpdateStateHashesForProperty(const FastPropertyName& name);

        // Shader and drawing.
        Shader* GetShader() const;
        const PPtr<Shader>& GetShaderPPtr() const { return m_Shader; }
        void SetShader(Shader* shader);
        int GetActualRenderQueue();
        // The queue as a script sets it (kept over the shader's).
        void SetCustomRenderQueue(int queue);
        int32_t GetRenderQueueWord() const { return m_RenderQueue; }
        int GetPassCount();
        EngineString GetTag(const EngineString& tag, bool activeSubShaderOnly, const EngineString& defaultValue);
        const ChannelAssigns* SetPass(int passIndex, int subShaderIndex = 0);
        const ChannelAssigns* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex);
        const ChannelAssigns* SetShadowCasterPass(Shader* shader, int subShaderIndex);
        const ChannelAssigns* SetShadowCollectorPass(Shader* shader, int subShaderIndex);
        const std::vector<EngineString>& GetShaderKeywords() const { return m_ShaderKeywords; }
        void SetShaderKeywords(const std::vector<EngineString>& keywords);
        const ShaderKeywordSet& GetShaderKeywordSet() const { return m_ShaderKeywordSet; }
        uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
        uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
        // A shared per-pass object the shader runtime keeps with the material (one reference).
        void AddPassCache(ThreadSharedObject* object);
        void MarkPassCachesChanged() { m_PassCachesChanged = true; }
        bool ArePassCachesChanged() const { return m_PassCachesChanged; }

        // Properties: setters update an existing saved entry only, then the sheet.
        void SetFloat(const FastPropertyName& name, float value);
        void SetColor(const FastPropertyName& name, const ColorRGBA& color);
        void SetColorComponent(const FastPropertyName& name, int component, float value);
        void SetTexture(const FastPropertyName& name, Texture* texture);
        void SetTextureOffset(const FastPropertyName& name, const Vector2f& offset);
        void SetTextureScale(const FastPropertyName& name, const Vector2f& scale);
        void SetTextureScaleOffsetComponent(const FastPropertyName& name, int component, float value);
        void SetMatrix(const FastPropertyName& name, const Matrix4x4f& matrix);
        void SetBuffer(const FastPropertyName& name, int buffer);
        float GetFloat(const FastPropertyName& name);
        ColorRGBA GetColor(const FastPropertyName& name);
        Texture* GetTexture(const FastPropertyName& name) const;
        Vector2f GetTextureOffset(const FastPropertyName& name);
        Vector2f GetTextureScale(const FastPropertyName& name);
        Matrix4x4f GetMatrix(const FastPropertyName& name);
        bool HasProperty(const FastPropertyName& name);
        // The scripts' blend of two materials into this one (t clamped to [0, 1]).
        void Lerp(Material& start, Material& end, float t);
        void CopyPropertiesFromMaterial(Material& other);

        ShaderLang::PropertySheet& GetProperties();
        ShaderLang::PropertySheet* GetPropertiesIfBuilt() const { return m_Properties; }
        KestoPropertySheet& GetSavedProperties() { return m_SavedProperties; }
        const KestoPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
        int32_t GetOwner() const { return m_Owner; }
        bool IsShaderUserLinked() const { return m_ShaderUserNode.IsLinked(); }

        // Constructors.
        static Material* CreateMaterial(Shader& shader, int hideFlags);
        static Material* CreateMaterialFromSource(const char* source, int hideFlags);
        static Material* GetDefault();
        static Material* GetDefaultDiffuse();
        static Material* GetDefaultParticleMaterial() { return nullptr; }
        static Material* GetInstantiatedMaterial(Material* material, const Object* owner);
        static Material* CreateMaterialCopy(Material& source, int hideFlags);

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

    private:
        void EnsurePropertiesBuilt();
        void BeforePropertyChange();
        Shader* GetShaderOrDefault() const;
        const ChannelAssigns* SetPassFrame(Shader* shader, int kind, int passIndex, int subShaderIndex, bool checkCaches);
        void CopyInstanceStateFrom(const Material& source);

        PPtr<Shader> m_Shader;
        ShaderLang::PropertySheet* m_Properties;
        int32_t m_RenderQueue;
        int32_t m_Owner;
        KestoPropertySheet m_SavedProperties;
        ShaderUserNode m_ShaderUserNode;
        std::vector<ThreadSharedObject*> m_PassCaches;
        bool m_PassCachesChanged;
        std::vector<EngineString> m_ShaderKeywords;
        ShaderKeywordSet m_ShaderKeywordSet;
        uint32_t m_ShadowCollectorHash;
        uint32_t m_ShadowCasterHash;
    };

    // Procedural materials (ClassID 185) copy themselves through this slot when instanced.
    enum { kProceduralMaterialClassID = 185 };
    typedef Material* (*ProceduralMaterialCloner)(Material& source);
    void SetProceduralMaterialCloner(ProceduralMaterialCloner cloner);

    // Gamma to linear and back, per colour component (alpha is never converted).
    float GammaToLinearSpace(float value);
    float LinearToGammaSpace(float value);
}

void RegisterClass_Material();
// The material's class replaces the registry's empty entry (before the classes register); its
// property-sheet hook and player clean-up come with it.
void InstallMaterialClassImplementation();
// Every loaded material lets its sheet go (the player's final clean-up).
void ReleaseMaterialsForCleanup();
// The primitives' default material ("Diffuse").
Object* GetDefaultMaterialForPrimitives();

template<class TransferFunction>
void Kesto::Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader");
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}
