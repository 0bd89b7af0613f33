#include "tools/data-builder/ContentWriter.h"

#include <set>
#include <string>
#include <vector>
#include "External/shaderlang/Library/PropertySheet.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleWriter.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Network/SceneViewIDs.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "tools/data-builder/BuilderLog.h"
#include "tools/data-builder/BundleInfo.h"
#include "tools/data-builder/ContentRecord.h"
#include "tools/data-builder/SceneRenderSettings.h"
#include "tools/data-common/BuilderEngine.h"
#include "tools/data-common/BuiltinResources.h"
#include "tools/data-common/BuiltinShaders.h"

namespace
{
// The game object and those below it through their transforms, parents first.
void CollectHierarchy(Kesto::GameObject& go, std::vector<Kesto::GameObject*>& out)
{
    out.push_back(&go);
    Transform* transform = static_cast<Transform*>(go.QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            CollectHierarchy(child->GetGameObject(), out);
}

bool IsInPrefab(int32_t gameObjectID)
{
    const ContentRecord& record = GetContentRecord();
    std::vector<NamedInstance> roots(record.prefabs);
    roots.insert(roots.end(), record.bundles.begin(), record.bundles.end());
    for (const auto& prefab : roots)
    {
        Kesto::GameObject* root = static_cast<Kesto::GameObject*>(Object::FindByInstanceID(prefab.second));
        std::vector<Kesto::GameObject*> objects;
        if (root != nullptr)
            CollectHierarchy(*root, objects);
        for (Kesto::GameObject* go : objects)
            if (go->GetInstanceID() == gameObjectID)
                return true;
    }
    return false;
}
void AddGameObject(Kesto::GameObject& go, int32_t& nextLocalID, std::vector<ObjectToWrite>& objects)
{
    objects.push_back({ &go, nextLocalID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), nextLocalID++ });
}

// Warns, once for each material and property, of a property the content set on a material whose
// shader does not declare it: the material has no saved entry for it (a setter never adds one),
// so its value is lost.
void WarnOfUnsavedProperties(const std::vector<ObjectToWrite>& objects)
{
    static std::set<std::pair<int32_t, int>> s_Warned;
    for (const ObjectToWrite& entry : objects)
    {
        if (entry.object == nullptr || !entry.object->IsDerivedFrom(Kesto::Material::GetClassIDStatic()))
            continue;
        Kesto::Material& material = *static_cast<Kesto::Material*>(entry.object);
        const ShaderLang::PropertySheet* sheet = material.GetPropertiesIfBuilt();
        Shader* shader = material.GetShader();
        if (sheet == nullptr || shader == nullptr || shader->GetShaderLangShader() == nullptr)
            continue;
        ShaderLang::PropertySheet* declared = shader->MakeProperties();
        const Kesto::KestoPropertySheet& saved = material.GetSavedProperties();
        // The tiling and texel-size vectors of a texture go with the texture.
        std::set<const Vector4f*> textureVectors;
        for (const auto& texture : sheet->GetTexEnvs())
        {
            textureVectors.insert(texture.second.scaleOffsetValue);
            textureVectors.insert(texture.second.texelSizeValue);
        }
        std::vector<int> unsaved;
        for (const auto& value : sheet->GetFloats())
            if (!declared->HasProperty(FastPropertyName(value.first)) && saved.m_Floats.count(FastPropertyName(value.first)) == 0)
                unsaved.push_back(value.first);
        for (const auto& value : sheet->GetVectors())
            if (textureVectors.count(&value.second) == 0 && !declared->HasProperty(FastPropertyName(value.first)) &&
                saved.m_Colors.count(FastPropertyName(value.first)) == 0)
                unsaved.push_back(value.first);
        for (const auto& value : sheet->GetTexEnvs())
            if (!declared->HasProperty(FastPropertyName(value.first)) && saved.m_TexEnvs.count(FastPropertyName(value.first)) == 0)
                unsaved.push_back(value.first);
        declared->Release();
        for (int id : unsaved)
            if (s_Warned.insert({ material.GetInstanceID(), id }).second)
                BuilderWarning(std::string("the material \"") + material.GetName() + "\" sets \"" + FastPropertyName(id).GetName() + "\"" +
                    ", which its shader \"" + shader->GetName() + "\" does not declare: it is not saved");
    }
}

bool WriteObjects(const std::string& name, const std::vector<ObjectToWrite>& objects)
{
    WarnOfUnsavedProperties(objects);
    SerializedFileContents file = objects.empty() ? SerializedFileContents()
                                              : MakeSerializedFileOfObjects(GetPersistentManager(), name.c_str(), objects);
    const std::string path = GetContentRecord().options.data + "/" + name;
    if (!WriteSerializedFile(path, file))
    {
        Fail("cannot write %s", path);
        return false;
    }
    return true;
}


std::vector<Object*> CollectNewAssets(const std::vector<ObjectToWrite>& objects, std::set<int32_t>& stored, std::string& error);

// Each bundle: one serialized file of its asset bundle (the root as main asset), the root's
// hierarchy and every asset these use, in an uncompressed web bundle under Raw/. A bundle is
// loaded into any game at any time, so it holds its own copy of each asset its objects use
// (a mesh or material a scene also stores included); only the built-in resources, which every
// player maps, are referenced. The main asset's preload slice lists all of them.
bool WriteBundles()
{
    std::set<int32_t> builtin;
    GetPersistentManager().GetLoadedInstanceIDsAtPath(EngineString(kBuiltinResourcesFileName), builtin);
    for (const auto& entry : GetContentRecord().bundles)
    {
        Kesto::GameObject* root = static_cast<Kesto::GameObject*>(Object::FindByInstanceID(entry.second));
        if (root == nullptr)
            continue;
        AssetBundle* bundle = static_cast<AssetBundle*>(Object::CreateByClassID(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        bundle->Reset();
        bundle->SetName(entry.first.c_str());
        std::vector<ObjectToWrite> objects;
        int32_t localID = 1;
        objects.push_back({ bundle, localID++ });
        std::vector<Kesto::GameObject*> hierarchy;
        CollectHierarchy(*root, hierarchy);
        for (Kesto::GameObject* go : hierarchy)
            AddGameObject(*go, localID, objects);
        std::set<int32_t> stored(builtin);
        std::string error;
        for (Object* asset : CollectNewAssets(objects, stored, error))
            objects.push_back({ asset, localID++ });
        if (!error.empty())
        {
            Fail("%s", "the bundle " + entry.first + ": " + error);
            return false;
        }
        AssetInfo info;
        info.asset = PPtr<Object>(root);
        info.preloadIndex = 0;
        info.preloadSize = int(objects.size()) - 1;
        for (size_t i = 1; i < objects.size(); ++i)
            bundle->m_PreloadTable.push_back(PPtr<Object>(objects[i].object));
        const std::string asset = "assets/" + std::string(root->GetName()) + ".prefab";
        bundle->m_Container.insert(AssetBundle::Container::value_type(EngineString(asset.c_str()), info));
        bundle->m_MainAsset = info;
        bundle->m_RuntimeCompatibility = 1;
        const std::string cab = "CAB-" + entry.first;
        SerializedFileContents file = MakeSerializedFileOfObjects(GetPersistentManager(), cab.c_str(), objects);
        WarnOfUnsavedProperties(objects);
        std::vector<uint8_t> bytes;
        const bool built = BuildWebBundleBytes({ { cab, BuildSerializedFileBytes(file) } }, WebBundleOptions(), bytes);
        GetPersistentManager().RemoveObjectsFromPath(cab.c_str());
        const std::string folder = GetContentRecord().options.data + "/Raw";
        const std::string path = folder + "/" + entry.first;
        if (!built || !CreateDirectoryRecursive(EngineString(folder.c_str())) || !WriteBytesToFile(bytes.data(), int(bytes.size()), EngineString(path.c_str())))
        {
            Fail("cannot write the bundle %s", path);
            return false;
        }
    }
    return true;
}
void AddManagers(MonoManager& scripting, std::vector<ObjectToWrite>& mainData)
{
    MonoObject* settings = GetContentSettings();
    RegisterSettingsTagsAndLayers();

    dynamic_array<Object*> scripts(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(MonoScript::GetClassIDStatic(), &scripts, true);
    // Scripts name their assembly by its file, as the scripting manager lists it.
    for (Object* object : scripts)
    {
        MonoScript& script = *static_cast<MonoScript*>(object);
        EngineString assembly = script.GetAssemblyName();
        const size_t comma = assembly.find(',');
        if (comma != EngineString::npos)
            assembly = assembly.substr(0, comma);
        if (!EndsWith(assembly, ".dll"))
            assembly += ".dll";
        script.SetNames(script.GetScriptClassName(), script.GetNamespace(), assembly);
    }
    const ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        Object* manager = MakeManager(context.m_ManagerClassIDs[slot]);
        if (manager == nullptr)
            continue;
        if (slot == kBuildSettings)
        {
            BuildSettings& build = *static_cast<BuildSettings*>(manager);
            for (const SceneRecord& scene : GetContentRecord().scenes)
                build.levels.push_back(EngineString(("Assets/Scenes/" + scene.name + ".kesto").c_str()));
            build.m_Version = GetEngineReleaseString();
        }
        if (slot == kPlayerSettings)
        {
            PlayerSettings& player = *static_cast<PlayerSettings*>(manager);
            player.productName = ToStd(GetSettingsField<MonoString*>(settings, "productName")).c_str();
            player.defaultScreenWidth = GetSettingsField<int32_t>(settings, "screenWidth");
            player.defaultScreenHeight = GetSettingsField<int32_t>(settings, "screenHeight");
            player.targetGlesGraphics = GetSettingsField<int32_t>(settings, "targetGlesGraphics");
        }
        if (slot == kResourceManager && manager->GetClassID() == ResourceManager::GetClassIDStatic())
            for (const auto& resource : GetContentRecord().resources)
                static_cast<ResourceManager*>(manager)->AddResource(EngineString(resource.first.c_str()), PPtr<Object>(Object::FindByInstanceID(resource.second)));
        if (slot == kResourceManager && manager->GetClassID() == ResourceManager::GetClassIDStatic())
            for (const auto& prefab : GetContentRecord().prefabs)
                static_cast<ResourceManager*>(manager)->AddResource(EngineString(prefab.first.c_str()), PPtr<Object>(Object::FindByInstanceID(prefab.second)));
        if (slot == kMonoManager && manager->GetClassID() == MonoManager::GetClassIDStatic())
        {
            // A stored copy: the running manager keeps its own state.
            MonoManager& stored = *static_cast<MonoManager*>(manager);
            // A new scripting manager takes the manager slot and the common classes; the
            // behaviours are written by the running one's, as the player reads them.
            SetManagerByIndex(kMonoManager, &scripting);
            SetCurrentCommonScriptingClasses(&scripting.GetCommonClasses());
            stored.GetAssemblyNames() = scripting.GetAssemblyNames();
            for (Object* script : scripts)
                stored.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
        }
        mainData.push_back({ manager, slot + 1 });
    }
}

// Visits the references an object's fields hold.
class ReferenceCollector : public GenerateIDFunctor
{
public:
    std::vector<int32_t> found;
    int32_t MapInstanceID(int32_t instanceID, int) override
    {
        if (instanceID != 0)
            found.push_back(instanceID);
        return instanceID;
    }
};

// An object the content made that a file holds as an asset of its own: not a game object, a
// component, a manager or a script, and not one made to stay unsaved.
bool IsContentAsset(const Object& object)
{
    return !object.IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()) && !object.IsDerivedFrom(Kesto::Component::GetClassIDStatic()) &&
        !object.IsDerivedFrom(GameManager::GetClassIDStatic()) && !object.IsDerivedFrom(MonoScript::GetClassIDStatic()) &&
        (object.GetHideFlags() & 4) == 0;
}

// The assets the objects refer to, and those these refer to in turn, that no file holds yet
// (not in stored), in the order they are first met; each joins stored. An asset that refers to
// an object the content destroyed is named in error.
std::vector<Object*> CollectNewAssets(const std::vector<ObjectToWrite>& objects, std::set<int32_t>& stored, std::string& error)
{
    std::vector<Object*> assets;
    std::vector<Object*> pending;
    for (const ObjectToWrite& entry : objects)
        pending.push_back(entry.object);
    for (size_t next = 0; next < pending.size(); ++next)
    {
        ReferenceCollector collector;
        RemapTransfer transfer(0, false);
        transfer.SetGenerateIDFunctor(&collector);
        pending[next]->VirtualTransferRemap(transfer);
        for (int32_t id : collector.found)
        {
            Object* object = Object::FindByInstanceID(id);
            if (object == nullptr && IsContentAsset(*pending[next]) && error.empty())
                error = std::string("the ") + pending[next]->GetClassName().c_str() + " \"" +
                    pending[next]->GetName() + "\" refers to an object the content destroyed";
            if (object == nullptr || !IsContentAsset(*object) || !stored.insert(id).second)
                continue;
            assets.push_back(object);
            pending.push_back(object);
        }
    }
    return assets;
}

// A prefab, bundle or resource whose object the content destroyed after naming it would be missing
// from the data without a word: the build stops, naming it.
bool NamedObjectsAreAlive()
{
    const ContentRecord& record = GetContentRecord();
    const struct { const std::vector<NamedInstance>& named; const char* what; } kinds[] = {
        { record.prefabs, "the game object of the prefab \"%s\" was destroyed before the content ended (Prefab keeps the object itself, out of the scene)" },
        { record.bundles, "the game object of the bundle \"%s\" was destroyed before the content ended (Bundle keeps the object itself, out of the scene)" },
        { record.resources, "the asset of the resource \"%s\" was destroyed before the content ended" },
    };
    for (const auto& kind : kinds)
        for (const NamedInstance& entry : kind.named)
            if (Object::FindByInstanceID(entry.second) == nullptr)
            {
                Fail(kind.what, entry.first);
                return false;
            }
    return true;
}


// The terrain named in a stop: its game object and its data, or the data alone.
std::string NamedTerrain(const TerrainData& terrain)
{
    for (int32_t id : terrain.GetUsers())
        if (Object* user = Object::FindByInstanceID(id))
            return std::string("the terrain \"") + user->GetName() + "\" (its TerrainData \"" + terrain.GetName() + "\")";
    return std::string("the TerrainData \"") + terrain.GetName() + "\"";
}

// A detail prototype the terrain could not draw stops the build, naming the terrain and the
// prototype: a render mode none of the three, or a texture prototype without its texture (none
// given, or destroyed). A mesh prototype takes its texture from its prefab's material.
bool DetailPrototypesCanBeDrawn(TerrainData& terrain)
{
    const dynamic_array<DetailPrototype>& details = terrain.GetDetailDatabase().GetDetailPrototypes();
    for (size_t i = 0; i < details.size(); ++i)
    {
        const DetailPrototype& detail = details[i];
        if (detail.renderMode < 0 || detail.renderMode >= kDetailRenderModeCount)
        {
            Fail("%s", NamedTerrain(terrain) + " has its detail prototype " + std::to_string(i) + " in the render mode " +
                std::to_string(detail.renderMode) + ": give each DetailPrototype the renderMode GrassBillboard (0), VertexLit (1) or Grass (2)");
            return false;
        }
        if (detail.usePrototypeMesh == 0 && dynamic_cast<Texture2D*>(Object::FindByInstanceID(detail.prototypeTexture.GetInstanceID())) == nullptr)
        {
            Fail("%s", NamedTerrain(terrain) + " has no texture for its detail prototype " + std::to_string(i) +
                ": give each DetailPrototype that is not a mesh a prototypeTexture that lives until the content ends");
            return false;
        }
    }
    return true;
}

// A terrain builds its base map of its splats' pixels, and its details' atlas of theirs, when it
// loads: these textures are stored readable, so that uploading them keeps the pixels. A splat
// without a texture (none given, or destroyed) stops the build, naming the terrain's game object
// and its data, as a detail prototype the terrain could not draw does.
bool KeepTheTerrainsPixels()
{
    dynamic_array<Object*> terrains(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(TerrainData::GetClassIDStatic(), &terrains, true);
    for (Object* object : terrains)
    {
        TerrainData& terrain = *static_cast<TerrainData*>(object);
        if (!IsContentAsset(terrain))
            continue;
        if (!DetailPrototypesCanBeDrawn(terrain))
            return false;
        for (const DetailPrototype& detail : terrain.GetDetailDatabase().GetDetailPrototypes())
            if (Texture2D* texture = dynamic_cast<Texture2D*>(Object::FindByInstanceID(detail.prototypeTexture.GetInstanceID())))
                texture->SetIsReadable(true);
        for (const PPtr<Texture2D>& preloaded : terrain.GetDetailDatabase().GetPreloadTextureAtlasData())
            if (Texture2D* texture = dynamic_cast<Texture2D*>(Object::FindByInstanceID(preloaded.GetInstanceID())))
                texture->SetIsReadable(true);
        const dynamic_array<SplatPrototype>& splats = terrain.GetSplatDatabase().GetSplatPrototypes();
        for (size_t i = 0; i < splats.size(); ++i)
        {
            if (Texture2D* texture = dynamic_cast<Texture2D*>(Object::FindByInstanceID(splats[i].texture.GetInstanceID())))
            {
                texture->SetIsReadable(true);
                continue;
            }
            Fail("%s", NamedTerrain(terrain) + " has no texture for its splat " + std::to_string(i) +
                ": give each SplatPrototype a texture that lives until the content ends");
            return false;
        }
    }
    return true;
}

}

bool WriteContent(MonoManager& scripting)
{
    if (!NamedObjectsAreAlive() || !KeepTheTerrainsPixels())
        return false;
    std::vector<ObjectToWrite> mainData;
    AddManagers(scripting, mainData);
    std::string bundleError;
    if (!WriteBundleInfo(GetContentRecord().options.data, GetSettingsStrings(GetContentSettings(), "formerUserFolders"), bundleError))
    {
        Fail("cannot write the bundle's Info.plist: %s", bundleError);
        return false;
    }
    int32_t nextLocalID = 100;
    const ManagerContext& context = GetManagerContext();
    dynamic_array<Object*> scripts(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(MonoScript::GetClassIDStatic(), &scripts, true);
    for (Object* script : scripts)
        mainData.push_back({ script, nextLocalID++ });
    for (const auto& resource : GetContentRecord().resources)
        mainData.push_back({ Object::FindByInstanceID(resource.second), nextLocalID++ });
    // The content's shaders, found by name through the script mapper.
    for (const auto& entry : GetContentRecord().shaders)
    {
        Shader* shader = static_cast<Shader*>(Object::FindByInstanceID(entry.second));
        mainData.push_back({ shader, nextLocalID++ });
        if (ScriptMapper* mapper = FindScriptMapper(mainData))
            mapper->AddShader(shader, EngineString(entry.first.c_str()));
    }
    // The built-in resources: the GUI's shaders, skin and default font.
    if (!WriteBuiltinResources(GetContentRecord().options.data, MakeBuiltinShaders(mainData)))
    {
        Fail("cannot write the built-in resources into %s", GetContentRecord().options.data);
        return false;
    }
    // What a file already holds; an asset the scenes refer to is written once, into the shared
    // assets of the first scene that uses it, and referenced from there by later ones.
    std::set<int32_t> stored;
    GetPersistentManager().GetLoadedInstanceIDsAtPath(EngineString(kBuiltinResourcesFileName), stored);
    for (const ObjectToWrite& entry : mainData)
        stored.insert(entry.object->GetInstanceID());
    for (size_t index = 0; index < GetContentRecord().scenes.size(); ++index)
    {
        std::vector<ObjectToWrite> level;
        int32_t levelLocalID = 1;
        std::vector<ObjectToWrite>& objects = index == 0 ? mainData : level;
        int32_t& localID = index == 0 ? nextLocalID : levelLocalID;
        const SceneRecord& scene = GetContentRecord().scenes[index];
        for (int slot = kGlobalManagerCount; slot < kManagerCount; ++slot)
        {
            // The render settings are those the content left for the scene.
            Object* manager = slot == kRenderSettings ? static_cast<Object*>(SceneRenderSettings(scene.renderSettings, scene.name))
                                                      : MakeManager(context.m_ManagerClassIDs[slot]);
            if (manager == nullptr && slot == kRenderSettings)
                return false;
            if (manager != nullptr)
                objects.push_back({ manager, localID++ });
        }
        for (int32_t id : scene.gameObjects)
        {
            if (IsInPrefab(id))
                continue;
            Object* object = Object::FindByInstanceID(id);
            if (object != nullptr && object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
            {
                Kesto::GameObject& go = *static_cast<Kesto::GameObject*>(object);
                AddGameObject(go, localID, objects);
            }
        }
        const std::string tooManyViews = AssignSceneViewIDs(scene.name, objects);
        if (!tooManyViews.empty())
        {
            Fail("%s", tooManyViews);
            return false;
        }
        const std::string name = index == 0 ? std::string("mainData") : "level" + std::to_string(index - 1);
        // The prefabs live in the first scene's shared assets, written before the scene refers to them.
        std::vector<ObjectToWrite> shared;
        int32_t sharedLocalID = 1;
        if (index == 0)
            for (const auto& prefab : GetContentRecord().prefabs)
                if (Kesto::GameObject* root = static_cast<Kesto::GameObject*>(Object::FindByInstanceID(prefab.second)))
                {
                    std::vector<Kesto::GameObject*> hierarchy;
                    CollectHierarchy(*root, hierarchy);
                    for (Kesto::GameObject* go : hierarchy)
                        AddGameObject(*go, sharedLocalID, shared);
                }
        std::vector<ObjectToWrite> referrers(objects);
        referrers.insert(referrers.end(), shared.begin(), shared.end());
        std::string error;
        for (Object* asset : CollectNewAssets(referrers, stored, error))
            shared.push_back({ asset, sharedLocalID++ });
        if (!error.empty())
        {
            Fail("%s", error);
            return false;
        }
        // The prefabs refer to the scene's objects (their scripts) and the scene to the prefabs:
        // the scene's objects get their file first.
        if (!shared.empty())
        {
            const EngineString scenePath(name.c_str());
            GetPersistentManager().InsertPathName(scenePath, true);
            for (const ObjectToWrite& entry : objects)
                GetPersistentManager().AssignObjectToPath(entry.object->GetInstanceID(), scenePath, entry.localID);
        }
        if (!WriteObjects("sharedassets" + std::to_string(index) + ".assets", shared) || !WriteObjects(name, objects))
            return false;
    }
    return WriteBundles();
}
