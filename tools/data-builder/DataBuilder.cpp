// KestoDataBuilder: writes a game's data files from its content code. The registry, the managers
// and the scripting runtime start with the player's internal calls (no player loop, no
// display); the game's assemblies and its content assembly are loaded, and the content's
// static Build(ContentBuilder) makes the scenes through the engine's API. Behaviours get no
// life-cycle messages meanwhile. The objects are then written through their transfer (script
// fields included) as the player reads them.
//
//   KestoDataBuilder DATA -content CONTENT.dll -contentdir DIR... -assembly NAME.dll... [-option NAME=VALUE]...
//
// DATA holds Managed/ with the engine's and the game's assemblies; the files go into DATA. The
// content's files are looked up in each -contentdir in turn: the first that holds the path wins.

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Classes/ProcessEntry.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Graphics/LegacyParticles/LegacyParticlesInstall.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include <mono/metadata/tokentype.h>
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tools/data-builder/ContentAssets.h"
#include "tools/sample-data/SampleBuiltinMeshes.h"
#include "tools/sample-data/SampleBuiltinShaders.h"
#include "tools/sample-data/SampleFonts.h"
#include "tools/sample-data/SampleShaders.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Substance/SubstanceInstall.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct Options
{
    std::string data;
    std::string content;
    std::vector<std::string> contentFolders;
    std::vector<std::string> assemblies;
    std::map<std::string, std::string> values;
};

Options s_Options;

// Scenes in the order the content began them; each holds the game objects made after it began.
struct SceneRecord
{
    std::string name;
    std::vector<int32_t> gameObjects;
};
std::vector<SceneRecord> s_Scenes;
std::vector<int32_t> s_Seen;
uint32_t s_Content = 0;

int Fail(const char* format, const std::string& what)
{
    fprintf(stderr, "KestoDataBuilder: ");
    fprintf(stderr, format, what.c_str());
    fputc('\n', stderr);
    return 1;
}

bool ParseOptions(int argc, char** argv)
{
    if (argc < 2)
        return false;
    s_Options.data = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        std::string value = argv[++i];
        if (arg == "-content")
            s_Options.content = value;
        else if (arg == "-contentdir")
            s_Options.contentFolders.push_back(value);
        else if (arg == "-assembly")
            s_Options.assemblies.push_back(value);
        else if (arg == "-option")
        {
            size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0)
                return false;
            s_Options.values[value.substr(0, equals)] = value.substr(equals + 1);
        }
        else
            return false;
    }
    return !s_Options.content.empty();
}

std::string ToStd(MonoString* text)
{
    if (text == nullptr)
        return std::string();
    char* utf8 = mono_string_to_utf8(text);
    std::string result = utf8;
    mono_free(utf8);
    return result;
}

// Game objects made since the last look, in creation order.
std::vector<int32_t> TakeNewGameObjects()
{
    dynamic_array<Object*> all(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &all, true);
    std::vector<int32_t> made;
    for (Object* object : all)
        if (std::find(s_Seen.begin(), s_Seen.end(), object->GetInstanceID()) == s_Seen.end())
            made.push_back(object->GetInstanceID());
    std::sort(made.begin(), made.end());
    s_Seen.insert(s_Seen.end(), made.begin(), made.end());
    return made;
}

void CloseScene()
{
    std::vector<int32_t> made = TakeNewGameObjects();
    if (s_Scenes.empty())
        s_Scenes.push_back({ "Main", {} });
    s_Scenes.back().gameObjects.insert(s_Scenes.back().gameObjects.end(), made.begin(), made.end());
}

void RegisterSettingsTagsAndLayers();

// The tags and layers set so far are registered too: the scene's objects may use them.
void ContentBuilder_BeginScene(MonoString* name)
{
    RegisterSettingsTagsAndLayers();
    std::string text = ToStd(name);
    if (!s_Scenes.empty())
        CloseScene();
    s_Scenes.push_back({ text.empty() ? "Scene" : text, {} });
}

MonoString* ContentBuilder_GetOption(MonoString* name)
{
    auto found = s_Options.values.find(ToStd(name));
    return found != s_Options.values.end() ? mono_string_new(mono_domain_get(), found->second.c_str()) : nullptr;
}

// Text resources: (lower-case path, text asset) in the order the content made them.
std::vector<std::pair<std::string, int32_t>> s_TextResources;

void RaiseArgument(const std::string& message)
{
    mono_runtime_set_pending_exception((MonoException*)mono_get_exception_argument("file", message.c_str()), false);
}

// A content-relative path that stays inside the content folders: in the first folder that holds
// it, else in the first folder (where reading it then fails).
bool ContentPath(const std::string& relative, std::string& path)
{
    if (relative.empty() || relative[0] == '/' || ("/" + relative + "/").find("/../") != std::string::npos)
        return false;
    if (s_Options.contentFolders.empty())
        return false;
    for (const std::string& folder : s_Options.contentFolders)
    {
        path = folder + "/" + relative;
        struct stat info;
        if (stat(path.c_str(), &info) == 0)
            return true;
    }
    path = s_Options.contentFolders[0] + "/" + relative;
    return true;
}

// The text of a content-relative file; false when it is outside the content folder or unreadable.
bool ReadContentText(const std::string& relative, std::string& text)
{
    std::string path;
    if (!ContentPath(relative, path))
        return false;
    FILE* input = fopen(path.c_str(), "rb");
    if (input == nullptr)
        return false;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), input)) > 0;)
        text.append(buffer, n);
    fclose(input);
    return true;
}

// A text asset under the resource path; a later one under the same path takes its place.
void AddTextResource(std::string name, const std::string& text)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (asset == nullptr)
        return RaiseArgument("TextResource: no text asset class");
    asset->Reset();
    asset->SetName(name.substr(name.find_last_of('/') + 1).c_str());
    asset->SetScriptUnchecked(EngineString(text.c_str(), text.size()));
    for (char& c : name)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    for (auto& resource : s_TextResources)
        if (resource.first == name)
        {
            resource.second = asset->GetInstanceID();
            return;
        }
    s_TextResources.push_back({ name, asset->GetInstanceID() });
}

void ContentBuilder_TextResource(MonoString* resourcePath, MonoString* file)
{
    std::string path, text, name = ToStd(resourcePath), relative = ToStd(file);
    if (name.empty() || !ContentPath(relative, path))
        return RaiseArgument("TextResource: a path inside the content folder is needed: " + relative);
    if (!ReadContentText(relative, text))
        return RaiseArgument("TextResource: cannot read " + path);
    AddTextResource(name, text);
}

void ContentBuilder_TextResourceText(MonoString* resourcePath, MonoString* text)
{
    std::string name = ToStd(resourcePath);
    if (name.empty() || text == nullptr)
        return RaiseArgument("TextResource: a resource path and a text are needed");
    AddTextResource(name, ToStd(text));
}

MonoString* ContentBuilder_ReadText(MonoString* file)
{
    std::string text, relative = ToStd(file);
    if (!ReadContentText(relative, text))
    {
        RaiseArgument("ReadText: cannot read " + relative + " inside the content folder");
        return nullptr;
    }
    return mono_string_new_len(mono_domain_get(), text.c_str(), (unsigned)text.size());
}

// An asset the content made (a texture, a material...) kept as a resource that
// Resources.Load(path) finds, written with the text resources.
// The texture's pixels are stored as they are, but marked not readable: the player keeps no copy
// of them once they are on the device.
void ContentBuilder_StoreUnreadable(MonoObject* texture)
{
    Texture2D* made = ScriptingObjectToObject<Texture2D>(texture);
    if (made == nullptr)
        return RaiseArgument("StoreUnreadable: a texture is needed");
    made->SetIsReadable(false);
}

void ContentBuilder_Resource(MonoString* resourcePath, MonoObject* asset)
{
    std::string name = ToStd(resourcePath);
    Object* object = ScriptingObjectToObject<Object>(asset);
    if (name.empty() || object == nullptr)
        return RaiseArgument("Resource: a resource path and an asset are needed");
    if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()) || object->IsDerivedFrom(Kesto::Component::GetClassIDStatic()))
        return RaiseArgument("Resource: " + name + " is a game object or component; use Prefab");
    for (char& c : name)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    s_TextResources.push_back({ name, object->GetInstanceID() });
}

// Prefabs: (lower-case resource path, root game object); their objects stay out of the scenes.
std::vector<std::pair<std::string, int32_t>> s_Prefabs;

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

// Asset bundles of the content: (file under Raw/, root game object), written beside the scenes.
std::vector<std::pair<std::string, int32_t>> s_Bundles;

bool IsInPrefab(int32_t gameObjectID)
{
    std::vector<std::pair<std::string, int32_t>> roots(s_Prefabs);
    roots.insert(roots.end(), s_Bundles.begin(), s_Bundles.end());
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

void ContentBuilder_Prefab(MonoString* resourcePath, MonoObject* gameObject)
{
    std::string name = ToStd(resourcePath);
    Kesto::GameObject* root = ScriptingObjectToObject<Kesto::GameObject>(gameObject);
    if (name.empty() || root == nullptr)
        return RaiseArgument("Prefab: a resource path and a game object are needed");
    Transform* transform = static_cast<Transform*>(root->QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
    if (transform != nullptr && transform->GetParent() != nullptr)
        return RaiseArgument("Prefab: " + name + " needs a game object without a parent");
    for (char& c : name)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    s_Prefabs.push_back({ name, root->GetInstanceID() });
}

// A bundle file is a plain name of Raw/: no folders, nothing that leaves it.
void ContentBuilder_Bundle(MonoString* file, MonoObject* gameObject)
{
    std::string name = ToStd(file);
    Kesto::GameObject* root = ScriptingObjectToObject<Kesto::GameObject>(gameObject);
    if (name.empty() || root == nullptr)
        return RaiseArgument("Bundle: a file name and a game object are needed");
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
        return RaiseArgument("Bundle: " + name + " is not a plain file name");
    Transform* transform = static_cast<Transform*>(root->QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
    if (transform != nullptr && transform->GetParent() != nullptr)
        return RaiseArgument("Bundle: " + name + " needs a game object without a parent");
    s_Bundles.push_back({ name, root->GetInstanceID() });
}

// Shaders of the content: (name its text declares, shader) in the order the content made them.
std::vector<std::pair<std::string, int32_t>> s_Shaders;

// The name of `Shader "NAME" {`, the file's first word; empty without one.
std::string DeclaredShaderName(const std::string& text)
{
    size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string::npos || text.compare(at, 6, "Shader") != 0)
        return std::string();
    const size_t open = text.find('"', at + 6);
    const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos || text.find_first_not_of(" \t", at + 6) != open)
        return std::string();
    return text.substr(open + 1, close - open - 1);
}

MonoObject* ContentBuilder_Shader(MonoString* file)
{
    std::string path, relative = ToStd(file);
    if (!ContentPath(relative, path))
    {
        RaiseArgument("Shader: a path inside the content folder is needed: " + relative);
        return nullptr;
    }
    Shader* shader = MakeSampleShaderFromFile(path, "");
    if (shader == nullptr)
    {
        RaiseArgument("Shader: cannot read " + path);
        return nullptr;
    }
    const std::string name = DeclaredShaderName(std::string(shader->GetScript().c_str(), shader->GetScript().size()));
    if (name.empty())
    {
        RaiseArgument("Shader: " + relative + " does not begin with Shader \"NAME\"");
        return nullptr;
    }
    shader->SetName(name.c_str());
    // Parsed here too, so that materials the content makes with it know its properties and
    // keep the textures and values set on them.
    const EngineString script = shader->GetScript();
    shader->SetScript(script, false);
    s_Shaders.push_back({ name, shader->GetInstanceID() });
    return ScriptingObjectOfObject(shader);
}

// The bytes of a file; false, with the reason, when it is unreadable, empty or larger than any
// asset the tool makes.
bool ReadFileBytes(const std::string& path, dynamic_array<uint8_t>& bytes, std::string& error)
{
    const size_t kMaxBytes = size_t(256) << 20;
    FILE* input = fopen(path.c_str(), "rb");
    if (input == nullptr)
    {
        error = "cannot read " + path;
        return false;
    }
    uint8_t buffer[65536];
    bool tooLarge = false;
    for (size_t n; !tooLarge && (n = fread(buffer, 1, sizeof(buffer), input)) > 0;)
    {
        tooLarge = bytes.size() + n > kMaxBytes;
        if (!tooLarge)
            for (size_t i = 0; i < n; ++i)
                bytes.push_back(buffer[i]);
    }
    fclose(input);
    if (tooLarge || bytes.empty())
    {
        error = path + (tooLarge ? " is larger than 256 MB" : " is empty");
        return false;
    }
    return true;
}

// The same of a content-relative file, which must lie inside the content folder.
bool ReadContentBytes(const std::string& relative, dynamic_array<uint8_t>& bytes, std::string& error)
{
    std::string path;
    if (!ContentPath(relative, path))
    {
        error = "a path inside the content folder is needed: " + relative;
        return false;
    }
    return ReadFileBytes(path, bytes, error);
}

// An asset's name: its file's name without the extension.
std::string AssetName(const std::string& relative)
{
    const std::string file = relative.substr(relative.find_last_of('/') + 1);
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

MonoObject* ContentBuilder_Texture(MonoString* file, int format, bool mipmaps, int wrapMode, int filterMode, bool readable)
{
    const std::string relative = ToStd(file);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::string error;
    Texture2D* texture = nullptr;
    if (ReadContentBytes(relative, bytes, error))
    {
        const ContentTextureImport import = { format, mipmaps, wrapMode, filterMode, readable };
        texture = MakeContentTexture(bytes, AssetName(relative), import, error);
        if (texture == nullptr)
            error = relative + " " + error;
    }
    if (texture == nullptr)
    {
        RaiseArgument("Texture: " + error);
        return nullptr;
    }
    return ScriptingObjectOfObject(texture);
}

// The shader of the content's dynamic fonts, made once.
Shader* ContentFontShader()
{
    static int32_t s_FontShader = 0;
    if (Shader* existing = static_cast<Shader*>(Object::FindByInstanceID(s_FontShader)))
        return existing;
    Shader* shader = MakeSampleShaderFromFile(std::string(KESTO_SAMPLE_SOURCE_DIR) + "/Shaders/Font.shader", "Hidden/Kesto Font");
    s_FontShader = shader != nullptr ? shader->GetInstanceID() : 0;
    return shader;
}

MonoObject* ContentBuilder_Font(MonoString* file, int size)
{
    const std::string relative = ToStd(file);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::string error;
    Font* font = nullptr;
    Shader* shader = ContentFontShader();
    if (shader == nullptr)
        error = "the font shader is missing";
    else if (ReadContentBytes(relative, bytes, error))
    {
        font = MakeContentFont(bytes, AssetName(relative), size, *shader, error);
        if (font == nullptr)
            error = relative + " " + error;
    }
    if (font == nullptr)
    {
        RaiseArgument("Font: " + error);
        return nullptr;
    }
    return ScriptingObjectOfObject(font);
}

namespace
{
    // A baked font's glyph texture with its table as text (BakedFontTableText), or null with the
    // reason.
    MonoObject* BakeFontBytes(const dynamic_array<uint8_t>& bytes, const std::string& name, int size, MonoString* characters,
        MonoString** table, std::string& error)
    {
        dynamic_array<uint32_t> codes(kMemTempAlloc);
        if (characters != nullptr)
        {
            const mono_unichar2* text = mono_string_chars(characters);
            for (int i = 0; i < mono_string_length(characters); ++i)
                if (text[i] < 0xd800 || text[i] > 0xdfff)
                    codes.push_back(text[i]);
        }
        BakedFont baked;
        Texture2D* texture = BakeContentFont(bytes, name, size, codes, baked, error);
        if (texture == nullptr)
            return nullptr;
        *table = mono_string_new(mono_domain_get(), BakedFontTableText(baked).c_str());
        return ScriptingObjectOfObject(texture);
    }
}

// The glyph texture of a baked bitmap font; its table goes out as text the managed side reads
// (BakedFontTableText).
MonoObject* ContentBuilder_BakeFont(MonoString* file, int size, MonoString* characters, MonoString** table)
{
    const std::string relative = ToStd(file);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::string error;
    MonoObject* texture = nullptr;
    if (ReadContentBytes(relative, bytes, error))
    {
        texture = BakeFontBytes(bytes, AssetName(relative), size, characters, table, error);
        if (texture == nullptr)
            error = relative + " " + error;
    }
    if (texture == nullptr)
        RaiseArgument("BakeFont: " + error);
    return texture;
}

// The same from an installed font that fontconfig finds by its family; the texture is named
// after the family.
MonoObject* ContentBuilder_BakeSystemFont(MonoString* familyName, int size, MonoString* characters, MonoString** table)
{
    const std::string family = ToStd(familyName);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::string error;
    MonoObject* texture = nullptr;
    const std::string path = family.empty() ? std::string() : FindSystemFontFile(family);
    if (path.empty())
        error = "fontconfig finds no font of the family \"" + family + "\"";
    else if (ReadFileBytes(path, bytes, error))
    {
        texture = BakeFontBytes(bytes, family, size, characters, table, error);
        if (texture == nullptr)
            error = path + " " + error;
    }
    if (texture == nullptr)
        RaiseArgument("BakeSystemFont: " + error);
    return texture;
}

// The atlas texture of a content folder's PNG images; its sprites go out as text the managed side
// reads: "sprite X Y WIDTH HEIGHT NAME" lines.
MonoObject* ContentBuilder_Atlas(MonoString* folderName, int maxSize, MonoString** table)
{
    std::string folder = ToStd(folderName), path, error;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    std::vector<std::string> files;
    if (!ContentPath(folder, path))
        error = "a folder inside the content folder is needed: " + folder;
    else if (DIR* directory = opendir(path.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            std::string file = entry->d_name, lower = file;
            for (char& c : lower)
                c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            if (file[0] != '.' && entry->d_type != DT_DIR && lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".png") == 0)
                files.push_back(file);
        }
        closedir(directory);
        std::sort(files.begin(), files.end());
    }
    else
        error = "cannot read the folder " + path;
    std::vector<AtlasImage> images(files.size());
    for (size_t i = 0; error.empty() && i < files.size(); ++i)
    {
        images[i].file = folder + "/" + files[i];
        images[i].name = AssetName(files[i]);
        ReadContentBytes(images[i].file, images[i].bytes, error);
    }
    std::vector<PackedSprite> sprites;
    Texture2D* atlas = nullptr;
    if (error.empty())
    {
        atlas = PackContentAtlas(images, AssetName(folder), maxSize, sprites, error);
        if (atlas == nullptr)
            error = folder + " " + error;
    }
    if (atlas == nullptr)
    {
        RaiseArgument("Atlas: " + error);
        return nullptr;
    }
    std::string text;
    for (const PackedSprite& sprite : sprites)
        text += "sprite " + std::to_string(sprite.x) + " " + std::to_string(sprite.y) + " " + std::to_string(sprite.width) + " " +
            std::to_string(sprite.height) + " " + sprite.name + "\n";
    *table = mono_string_new(mono_domain_get(), text.c_str());
    return ScriptingObjectOfObject(atlas);
}

MonoObject* ContentBuilder_AudioClip(MonoString* file, int loadType, bool threeD)
{
    const std::string relative = ToStd(file);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::string error;
    AudioClip* clip = nullptr;
    if (ReadContentBytes(relative, bytes, error))
    {
        clip = MakeContentAudioClip(bytes, AssetName(relative), loadType, threeD, error);
        if (clip == nullptr)
            error = relative + " " + error;
    }
    if (clip == nullptr)
    {
        RaiseArgument("AudioClip: " + error);
        return nullptr;
    }
    return ScriptingObjectOfObject(clip);
}

MonoObject* ContentBuilder_SynthesisedClip(MonoString* name, MonoArray* samples, int rate, int loadType)
{
    const std::string clipName = name != nullptr ? ToStd(name) : std::string();
    std::string error;
    dynamic_array<uint8_t> wav(kMemTempAlloc);
    AudioClip* clip = nullptr;
    if (clipName.empty())
        error = "needs a name";
    else if (samples == nullptr)
        error = clipName + " needs samples";
    else if (!EncodeWav16(mono_array_addr(samples, float, 0), mono_array_length(samples), rate, wav, error))
        error = clipName + " " + error;
    else if ((clip = MakeContentAudioClip(wav, clipName, loadType, false, error)) == nullptr)
        error = clipName + " " + error;
    if (clip == nullptr)
    {
        RaiseArgument("SynthesisedClip: " + error);
        return nullptr;
    }
    return ScriptingObjectOfObject(clip);
}

MonoArray* ContentBuilder_ListFiles(MonoString* folder)
{
    std::string path;
    std::vector<std::string> files;
    if (!ContentPath(ToStd(folder), path))
    {
        RaiseArgument("TextResources: a folder inside the content folder is needed");
        return nullptr;
    }
    if (DIR* directory = opendir(path.c_str()))
    {
        while (dirent* entry = readdir(directory))
            if (entry->d_name[0] != '.' && entry->d_type != DT_DIR)
                files.push_back(entry->d_name);
        closedir(directory);
    }
    std::sort(files.begin(), files.end());
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
        mono_array_setref(array, i, mono_string_new(mono_domain_get(), files[i].c_str()));
    return array;
}

bool RegisterBuilderCalls()
{
    return RegisterInternalCall("ContentBuilder::Internal_BeginScene", (const void*)&ContentBuilder_BeginScene) &&
        RegisterInternalCall("ContentBuilder::Internal_GetOption", (const void*)&ContentBuilder_GetOption) &&
        RegisterInternalCall("ContentBuilder::Internal_TextResource", (const void*)&ContentBuilder_TextResource) &&
        RegisterInternalCall("ContentBuilder::Internal_TextResourceText", (const void*)&ContentBuilder_TextResourceText) &&
        RegisterInternalCall("ContentBuilder::Internal_ReadText", (const void*)&ContentBuilder_ReadText) &&
        RegisterInternalCall("ContentBuilder::Internal_ListFiles", (const void*)&ContentBuilder_ListFiles) &&
        RegisterInternalCall("ContentBuilder::Internal_Shader", (const void*)&ContentBuilder_Shader) &&
        RegisterInternalCall("ContentBuilder::Internal_Prefab", (const void*)&ContentBuilder_Prefab) &&
        RegisterInternalCall("ContentBuilder::Internal_Bundle", (const void*)&ContentBuilder_Bundle) &&
        RegisterInternalCall("ContentBuilder::Internal_Resource", (const void*)&ContentBuilder_Resource) &&
        RegisterInternalCall("ContentBuilder::Internal_StoreUnreadable", (const void*)&ContentBuilder_StoreUnreadable) &&
        RegisterInternalCall("ContentBuilder::Internal_Texture", (const void*)&ContentBuilder_Texture) &&
        RegisterInternalCall("ContentBuilder::Internal_Font", (const void*)&ContentBuilder_Font) &&
        RegisterInternalCall("ContentBuilder::Internal_AudioClip", (const void*)&ContentBuilder_AudioClip) &&
        RegisterInternalCall("ContentBuilder::Internal_SynthesisedClip", (const void*)&ContentBuilder_SynthesisedClip) &&
        RegisterInternalCall("ContentBuilder::Internal_BakeFont", (const void*)&ContentBuilder_BakeFont) &&
        RegisterInternalCall("ContentBuilder::Internal_BakeSystemFont", (const void*)&ContentBuilder_BakeSystemFont) &&
        RegisterInternalCall("ContentBuilder::Internal_Atlas", (const void*)&ContentBuilder_Atlas);
}

Object* MakeManager(int classID)
{
    if (classID < 0)
        return nullptr;
    Object* manager = Object::CreateByClassID(classID, 0, kMemManager, kRegisterNow);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->SetName(Object::GetClassNameByID(classID).c_str());
    return manager;
}

void AddGameObject(Kesto::GameObject& go, int32_t& nextLocalID, std::vector<TestObjectToWrite>& objects)
{
    objects.push_back({ &go, nextLocalID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), nextLocalID++ });
}

bool WriteObjects(const std::string& name, const std::vector<TestObjectToWrite>& objects)
{
    TestSerializedFile file = objects.empty() ? TestSerializedFile()
                                              : MakeTestSerializedFileFromObjects(GetPersistentManager(), name.c_str(), objects);
    const std::string path = s_Options.data + "/" + name;
    if (!WriteTestSerializedFile(path, file))
    {
        Fail("cannot write %s", path);
        return false;
    }
    return true;
}

std::vector<Object*> CollectNewAssets(const std::vector<TestObjectToWrite>& objects, std::set<int32_t>& stored, std::string& error);

// Each bundle: one serialized file of its asset bundle (the root as main asset), the root's
// hierarchy and every asset these use, in an uncompressed web bundle under Raw/. A bundle is
// loaded into any game at any time, so it holds its own copy of each asset its objects use
// (a mesh or material a scene also stores included); only the built-in resources, which every
// player maps, are referenced. The main asset's preload slice lists all of them.
bool WriteBundles()
{
    std::set<int32_t> builtin;
    GetPersistentManager().GetLoadedInstanceIDsAtPath(EngineString(kBuiltinResourcesFileName), builtin);
    for (const auto& entry : s_Bundles)
    {
        Kesto::GameObject* root = static_cast<Kesto::GameObject*>(Object::FindByInstanceID(entry.second));
        if (root == nullptr)
            continue;
        AssetBundle* bundle = static_cast<AssetBundle*>(Object::CreateByClassID(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        bundle->Reset();
        bundle->SetName(entry.first.c_str());
        std::vector<TestObjectToWrite> objects;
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
        TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), cab.c_str(), objects);
        Bytes bytes = BuildWebBundle({ { cab, BuildTestSerializedFile(file) } });
        GetPersistentManager().RemoveObjectsFromPath(cab.c_str());
        const std::string folder = s_Options.data + "/Raw";
        const std::string path = folder + "/" + entry.first;
        if (!CreateDirectoryRecursive(EngineString(folder.c_str())) || !WriteBytesToFile(bytes.data(), int(bytes.size()), EngineString(path.c_str())))
        {
            Fail("cannot write the bundle %s", path);
            return false;
        }
    }
    return true;
}

// A device that records calls: the content's shaders parse against it.
RecordingGfxDevice& BuilderDevice()
{
    static RecordingGfxDevice device;
    return device;
}

void InstallClasses()
{
    PlayerStaticInitialize();
    SetGfxDevice(&BuilderDevice());
    ShaderLang::InstallShaderLangServices();
    InstallEngineClassImplementation(MonoManager::GetClassIDStatic(), &RegisterClass_MonoManager, &MonoManager::RegisterClassStatic);
    InstallScriptClassImplementations();
    InstallShaderClassImplementation();
    InstallMeshClassImplementation();
    InstallMaterialClassImplementation();
    InstallComputeShaderClassImplementation();
    InstallLightingClassImplementations();
    InstallCameraClassImplementation();
    InstallGraphicsSettingsClassImplementation();
    InstallNetworkManagerClassImplementation();
    InstallNetworkViewClassImplementation();
    InstallMasterServerInterfaceClassImplementation();
    InstallRendererClassImplementations();
    InstallOverlayClassImplementations();
    InstallCullingClassImplementations();
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
    InstallNavMeshClassImplementations();
    InstallAnimationClassImplementations();
    InstallAudioClassImplementations();
    InstallFontClassImplementation();
    InstallTextMeshClassImplementation();
    InstallSubstanceClassImplementations();
    InstallParticleSystemClassImplementations();
    InstallLegacyParticleClassImplementations();
    InitPersistentManager();
    InitializeEngine();
    BuildMessageHandlerTables();
}

// The runtime over DATA/Managed with the engine's and the game's assemblies.
MonoManager* StartScripting()
{
    AddShellInternalCallRegistrations();
    AddInternalCallRegistration(&RegisterBuilderCalls);
    const std::string managed = s_Options.data + "/Managed";
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, EngineString(managed.c_str())))
        return nullptr;
    SetApplicationFolder(EngineString(s_Options.data.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    dynamic_array<EngineString>& names = manager->GetAssemblyNames();
    names.push_back("KestoEngine.dll");
    names.push_back("KestoEditor.dll");
    for (const std::string& assembly : s_Options.assemblies)
        names.push_back(EngineString(assembly.c_str()));
    if (manager->ReloadAssembly(manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
        return nullptr;
    InstallScriptComponentHooks();
    manager->BuildClassIDTables();
    manager->RebuildCommonScriptingClasses();
    return manager;
}

std::string DescribeException(MonoObject* exception)
{
    MonoObject* raised = nullptr;
    MonoString* text = mono_object_to_string(exception, &raised);
    return raised == nullptr && text != nullptr ? ToStd(text) : std::string("an exception");
}

// GameObject.CreatePrimitive in the content: the primitive meshes and the "Diffuse" shader are
// the objects the built-in resources file will hold, in place at their local IDs so that the
// built-in table finds them and the scenes refer to them there; the primitives share one default
// material, stored with the scenes.
void SetPrimitiveMesh(Kesto::Component& filter, Object* mesh)
{
    if (filter.IsDerivedFrom(MeshFilter::GetClassIDStatic()))
        static_cast<MeshFilter&>(filter).SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
}

void SetPrimitiveMaterial(Kesto::Component& component, Object* material, int index)
{
    if (!component.IsDerivedFrom(Renderer::GetClassIDStatic()))
        return;
    Renderer& renderer = static_cast<Renderer&>(component);
    if (index >= renderer.GetMaterialCount())
        renderer.SetMaterialCount(index + 1);
    renderer.SetMaterial(PPtr<Kesto::Material>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0), index);
}

Object* GetPrimitiveMaterial()
{
    static int32_t s_Material = 0;
    if (Object* existing = Object::FindByInstanceID(s_Material))
        return existing;
    Shader* diffuse = FindSampleBuiltinShader(KESTO_SAMPLE_SOURCE_DIR, "Diffuse");
    Kesto::Material* material = diffuse != nullptr ? Kesto::Material::CreateMaterial(*diffuse, 0) : nullptr;
    if (material != nullptr)
        material->SetName("Default-Diffuse");
    s_Material = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void PreparePrimitives()
{
    std::vector<TestObjectToWrite> builtin;
    AddSampleBuiltinMeshes(builtin);
    if (Shader* diffuse = FindSampleBuiltinShader(KESTO_SAMPLE_SOURCE_DIR, "Diffuse"))
        builtin.push_back({ diffuse, GetSampleBuiltinShaderLocalID("Diffuse") });
    for (const TestObjectToWrite& entry : builtin)
        GetPersistentManager().AssignObjectToPath(entry.object->GetInstanceID(), EngineString(kBuiltinResourcesFileName), entry.localID);
    InitializeBuiltinResources();
    PrimitiveHooks hooks = GetPrimitiveHooks();
    hooks.setSharedMesh = &SetPrimitiveMesh;
    hooks.setMaterial = &SetPrimitiveMaterial;
    hooks.getDefaultMaterial = &GetPrimitiveMaterial;
    SetPrimitiveHooks(hooks);
}

// Finds the content's static Build(ContentBuilder) and runs it.
bool RunContent(MonoImage* builderImage)
{
    // Type-table walks and the content's exceptions need the thread in the runtime's unsafe state.
    MonoRuntimeCallScope scope;
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), s_Options.content.c_str());
    MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    if (image == nullptr)
        return Fail("cannot load %s", s_Options.content) == 0;
    MonoClass* builderClass = mono_class_from_name(builderImage, "", "ContentBuilder");
    MonoMethod* build = nullptr;
    const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEDEF);
    for (int row = 1; build == nullptr && row < mono_table_info_get_rows(types); ++row)
    {
        MonoClass* klass = mono_class_get(image, (row + 1) | MONO_TOKEN_TYPE_DEF);
        MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, "Build", 1) : nullptr;
        if (method == nullptr || (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) == 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        void* iterator = nullptr;
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        if (parameter != nullptr && mono_class_from_mono_type(parameter) == builderClass)
            build = method;
    }
    if (build == nullptr)
        return Fail("%s has no static void Build(ContentBuilder content)", s_Options.content) == 0;
    MonoObject* content = mono_object_new(mono_domain_get(), builderClass);
    mono_runtime_object_init(content);
    s_Content = mono_gchandle_new(content, true);
    void* arguments[] = { content };
    MonoObject* exception = nullptr;
    mono_runtime_invoke(build, nullptr, arguments, &exception);
    if (exception != nullptr)
        return Fail("the content failed: %s", DescribeException(exception)) == 0;
    CloseScene();
    return true;
}
}

namespace
{
MonoObject* GetSettings()
{
    MonoObject* content = mono_gchandle_get_target(s_Content);
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(content), "Settings");
    MonoObject* settings = nullptr;
    mono_field_get_value(content, field, &settings);
    return settings;
}

template<class T>
T GetField(MonoObject* settings, const char* name)
{
    T value {};
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(settings), name))
        mono_field_get_value(settings, field, &value);
    return value;
}

std::vector<std::string> GetStrings(MonoObject* settings, const char* name)
{
    std::vector<std::string> result;
    if (MonoArray* array = GetField<MonoArray*>(settings, name))
        for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            result.push_back(ToStd(mono_array_get(array, MonoString*, i)));
    return result;
}

// The global managers at local IDs 1 to 17 (slot i at i + 1), filled from the settings; the
// scripting manager is the running one, with every script class the content used.
void RegisterSettingsTagsAndLayers()
{
    // The built-in tags and layers first, as the player registers them when it reads the settings.
    RegisterDefaultTagsAndLayers();
    MonoObject* settings = GetSettings();
    const std::vector<std::string> tags = GetStrings(settings, "tags");
    for (size_t i = 0; i < tags.size(); ++i)
        if (!tags[i].empty())
            RegisterTag(kFirstUserTag + (uint32_t)i, EngineString(tags[i].c_str()));
    const std::vector<std::string> layers = GetStrings(settings, "layers");
    for (size_t i = 0; i < layers.size() && i < kNumberOfLayers - kNumberOfBuiltinLayers; ++i)
        if (!layers[i].empty())
            RegisterLayer(kNumberOfBuiltinLayers + (uint32_t)i, EngineString(layers[i].c_str()));
}

void AddManagers(MonoManager& scripting, std::vector<TestObjectToWrite>& mainData)
{
    MonoObject* settings = GetSettings();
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
            for (const SceneRecord& scene : s_Scenes)
                build.levels.push_back(EngineString(("Assets/Scenes/" + scene.name + ".kesto").c_str()));
            build.m_Version = GetEngineReleaseString();
        }
        if (slot == kPlayerSettings)
        {
            PlayerSettings& player = *static_cast<PlayerSettings*>(manager);
            player.productName = ToStd(GetField<MonoString*>(settings, "productName")).c_str();
            player.defaultScreenWidth = GetField<int32_t>(settings, "screenWidth");
            player.defaultScreenHeight = GetField<int32_t>(settings, "screenHeight");
            player.targetGlesGraphics = GetField<int32_t>(settings, "targetGlesGraphics");
        }
        if (slot == kResourceManager && manager->GetClassID() == ResourceManager::GetClassIDStatic())
            for (const auto& resource : s_TextResources)
                static_cast<ResourceManager*>(manager)->AddResource(EngineString(resource.first.c_str()), PPtr<Object>(Object::FindByInstanceID(resource.second)));
        if (slot == kResourceManager && manager->GetClassID() == ResourceManager::GetClassIDStatic())
            for (const auto& prefab : s_Prefabs)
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
std::vector<Object*> CollectNewAssets(const std::vector<TestObjectToWrite>& objects, std::set<int32_t>& stored, std::string& error)
{
    std::vector<Object*> assets;
    std::vector<Object*> pending;
    for (const TestObjectToWrite& entry : objects)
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

bool WriteScenes(MonoManager& scripting)
{
    std::vector<TestObjectToWrite> mainData;
    AddManagers(scripting, mainData);
    int32_t nextLocalID = 100;
    const ManagerContext& context = GetManagerContext();
    dynamic_array<Object*> scripts(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(MonoScript::GetClassIDStatic(), &scripts, true);
    for (Object* script : scripts)
        mainData.push_back({ script, nextLocalID++ });
    for (const auto& resource : s_TextResources)
        mainData.push_back({ Object::FindByInstanceID(resource.second), nextLocalID++ });
    // The content's shaders, found by name through the script mapper.
    for (const auto& entry : s_Shaders)
    {
        Shader* shader = static_cast<Shader*>(Object::FindByInstanceID(entry.second));
        mainData.push_back({ shader, nextLocalID++ });
        AddSampleShaderToMapper(shader, entry.first.c_str(), mainData);
    }
    // The built-in resources: the GUI's shaders, skin and default font.
    if (!WriteSampleBuiltinResources(s_Options.data, KESTO_SAMPLE_SOURCE_DIR, MakeSampleBuiltinShaders(KESTO_SAMPLE_SOURCE_DIR, mainData)))
    {
        Fail("cannot write the built-in resources into %s", s_Options.data);
        return false;
    }
    // What a file already holds; an asset the scenes refer to is written once, into the shared
    // assets of the first scene that uses it, and referenced from there by later ones.
    std::set<int32_t> stored;
    GetPersistentManager().GetLoadedInstanceIDsAtPath(EngineString(kBuiltinResourcesFileName), stored);
    for (const TestObjectToWrite& entry : mainData)
        stored.insert(entry.object->GetInstanceID());
    for (size_t index = 0; index < s_Scenes.size(); ++index)
    {
        std::vector<TestObjectToWrite> level;
        int32_t levelLocalID = 1;
        std::vector<TestObjectToWrite>& objects = index == 0 ? mainData : level;
        int32_t& localID = index == 0 ? nextLocalID : levelLocalID;
        for (int slot = kGlobalManagerCount; slot < kManagerCount; ++slot)
            if (Object* manager = MakeManager(context.m_ManagerClassIDs[slot]))
                objects.push_back({ manager, localID++ });
        for (int32_t id : s_Scenes[index].gameObjects)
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
        const std::string name = index == 0 ? std::string("mainData") : "level" + std::to_string(index - 1);
        // The prefabs live in the first scene's shared assets, written before the scene refers to them.
        std::vector<TestObjectToWrite> shared;
        int32_t sharedLocalID = 1;
        if (index == 0)
            for (const auto& prefab : s_Prefabs)
                if (Kesto::GameObject* root = static_cast<Kesto::GameObject*>(Object::FindByInstanceID(prefab.second)))
                {
                    std::vector<Kesto::GameObject*> hierarchy;
                    CollectHierarchy(*root, hierarchy);
                    for (Kesto::GameObject* go : hierarchy)
                        AddGameObject(*go, sharedLocalID, shared);
                }
        std::vector<TestObjectToWrite> referrers(objects);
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
            for (const TestObjectToWrite& entry : objects)
                GetPersistentManager().AssignObjectToPath(entry.object->GetInstanceID(), scenePath, entry.localID);
        }
        if (!WriteObjects("sharedassets" + std::to_string(index) + ".assets", shared) || !WriteObjects(name, objects))
            return false;
    }
    return WriteBundles();
}
}

int main(int argc, char** argv)
{
    if (!ParseOptions(argc, argv))
    {
        fprintf(stderr, "usage: KestoDataBuilder DATA -content CONTENT.dll [-assembly NAME.dll]... [-option NAME=VALUE]...\n");
        return 2;
    }
    InstallClasses();
    MonoManager* scripting = StartScripting();
    if (scripting == nullptr)
        return Fail("the scripting runtime did not start over %s/Managed", s_Options.data);
    // No game code runs while the content is made.
    MonoBehaviour::SetLifecycleMessagesEnabled(false);
    const std::string content = s_Options.content;
    const std::string builder = content.substr(0, content.find_last_of('/') + 1) + "KestoDataBuilder.dll";
    MonoAssembly* builderAssembly = mono_domain_assembly_open(mono_domain_get(), builder.c_str());
    if (builderAssembly == nullptr)
        return Fail("cannot load %s", builder);
    PreparePrimitives();
    if (!RunContent(mono_assembly_get_image(builderAssembly)) || !WriteScenes(*scripting))
        return 1;
    printf("KestoDataBuilder: wrote %s (%zu scenes)\n", s_Options.data.c_str(), s_Scenes.size());
    fflush(stdout);
    // Nothing of this process is kept.
    _Exit(0);
}
