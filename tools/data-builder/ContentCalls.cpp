/*
 * Gives the content's managed code its building calls and readies the built-in objects it builds
 * with. A ContentBuilder_ function turns managed strings and objects into native ones, does its
 * work, and reports bad input as an argument exception through RaiseArgument. Shaders, resources,
 * prefabs and bundles are noted in the shared content record as names with instance IDs.
 * PrepareBuiltinResources sets up the script mapper in which the shader calls look up and list
 * names, so the built-in names are found only after it has run. RegisterContentCalls ties the
 * functions to their managed names.
 */
#include "tools/data-builder/ContentCalls.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/PrimitiveRendererHooks.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/data-common/BuiltinMeshes.h"
#include "tools/data-common/BuiltinShaders.h"
#include "tools/data-common/BuiltinTextures.h"
#include "tools/data-common/ContentAssets.h"
#include "tools/data-builder/ContentFiles.h"
#include "tools/data-builder/ContentRecord.h"
#include "tools/data-common/SystemFonts.h"

namespace
{
// The tags and layers set so far are registered too: the scene's objects may use them.
void ContentBuilder_BeginScene(MonoString* name)
{
    RegisterSettingsTagsAndLayers();
    BeginContentScene(ToStd(name));
}

// Null tells the content that the option was not given; an option given with an empty value comes
// back as an empty string.
MonoString* ContentBuilder_GetOption(MonoString* name)
{
    const std::map<std::string, std::string>& values = GetContentRecord().options.values;
    auto found = values.find(ToStd(name));
    return found != values.end() ? mono_string_new(mono_domain_get(), found->second.c_str()) : nullptr;
}

void RaiseArgument(const std::string& message)
{
    // The exception is only marked as pending: the runtime throws it when the internal call
    // returns to managed code. Native code runs on until then, so a caller has to leave without
    // further work, and the content does not see the null it returns. The argument name is "file"
    // for all calls, whichever parameter was refused.
    mono_runtime_set_pending_exception((MonoException*)mono_get_exception_argument("file", message.c_str()), false);
}

// A text asset under the resource path; a later one under the same path takes its place.
void AddTextResource(std::string name, const std::string& text)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (asset == nullptr)
        return RaiseArgument("TextResource: no text asset class");
    asset->Reset();
    // The asset is named after the last part of the path, in its own case: "Levels/One" gives
    // "One". Without a slash find_last_of returns npos, and npos + 1 is 0, so the whole name is
    // taken.
    asset->SetName(name.substr(name.find_last_of('/') + 1).c_str());
    asset->SetScriptUnchecked(EngineString(text.c_str(), text.size()));
    // The key is lower-cased, ASCII letters only, so "Levels/One" and "levels/one" are the same
    // resource. Done after SetName, which gets the original spelling.
    for (char& c : name)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    for (auto& resource : GetContentRecord().resources)
        if (resource.first == name)
        {
            // Only the ID is exchanged, so the entry keeps its place in the list.
            resource.second = asset->GetInstanceID();
            return;
        }
    GetContentRecord().resources.push_back({ name, asset->GetInstanceID() });
}

void ContentBuilder_TextResource(MonoString* resourcePath, MonoString* file)
{
    std::string path, text, name = ToStd(resourcePath), relative = ToStd(file);
    // ContentPath decides whether the file is acceptable; the path it fills in serves the error
    // message, as ReadContentText takes the relative one.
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
    // The length is passed along, so the text is not measured by its first zero byte.
    return mono_string_new_len(mono_domain_get(), text.c_str(), (unsigned)text.size());
}

// The texture's pixels are stored as they are, but marked not readable: the player keeps no copy
// of them once they are on the device.
void ContentBuilder_StoreUnreadable(MonoObject* texture)
{
    Texture2D* made = ScriptingObjectToObject<Texture2D>(texture);
    if (made == nullptr)
        return RaiseArgument("StoreUnreadable: a texture is needed");
    made->SetIsReadable(false);
}

// An asset the content made (a texture, a material...) kept as a resource that
// Resources.Load(path) finds, written with the text resources.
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
    // Shares its list with the text resources: a text resource added later under the same path
    // takes over this entry.
    GetContentRecord().resources.push_back({ name, object->GetInstanceID() });
}

void ContentBuilder_Prefab(MonoString* resourcePath, MonoObject* gameObject)
{
    std::string name = ToStd(resourcePath);
    Kesto::GameObject* root = ScriptingObjectToObject<Kesto::GameObject>(gameObject);
    if (name.empty() || root == nullptr)
        return RaiseArgument("Prefab: a resource path and a game object are needed");
    Transform* transform = static_cast<Transform*>(root->QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
    // A game object that has a parent is refused; one without any transform passes.
    if (transform != nullptr && transform->GetParent() != nullptr)
        return RaiseArgument("Prefab: " + name + " needs a game object without a parent");
    for (char& c : name)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    GetContentRecord().prefabs.push_back({ name, root->GetInstanceID() });
}

// A bundle file is a plain name of Raw/: no folders, nothing that leaves it.
void ContentBuilder_Bundle(MonoString* file, MonoObject* gameObject)
{
    std::string name = ToStd(file);
    Kesto::GameObject* root = ScriptingObjectToObject<Kesto::GameObject>(gameObject);
    if (name.empty() || root == nullptr)
        return RaiseArgument("Bundle: a file name and a game object are needed");
    // Both kinds of slash are refused, and the two names that mean a folder: "a/b" and ".." fail,
    // "a..b" passes.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
        return RaiseArgument("Bundle: " + name + " is not a plain file name");
    Transform* transform = static_cast<Transform*>(root->QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
    if (transform != nullptr && transform->GetParent() != nullptr)
        return RaiseArgument("Bundle: " + name + " needs a game object without a parent");
    // The file name keeps its case, unlike the paths of resources and prefabs.
    GetContentRecord().bundles.push_back({ name, root->GetInstanceID() });
}

// The name of `Shader "NAME" {`, the file's first word; empty without one.
std::string DeclaredShaderName(const std::string& text)
{
    size_t at = text.find_first_not_of(" \t\r\n");
    // The first word has to be Shader, so a file that opens with a comment yields no name.
    if (at == std::string::npos || text.compare(at, 6, "Shader") != 0)
        return std::string();
    const size_t open = text.find('"', at + 6);
    const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    // Nothing but spaces and tabs may stand between the word and the quote, not even a line break.
    // For Shader "My/Glow" the quotes are at 7 and 15, and substr(8, 7) gives My/Glow. An empty
    // pair of quotes gives an empty name, which the caller refuses like a missing one.
    if (close == std::string::npos || text.find_first_not_of(" \t", at + 6) != open)
        return std::string();
    return text.substr(open + 1, close - open - 1);
}

MonoObject* ContentBuilder_Shader(MonoString* file)
{
    std::string path, text, relative = ToStd(file);
    if (!ContentPath(relative, path))
    {
        RaiseArgument("Shader: a path inside the content folder is needed: " + relative);
        return nullptr;
    }
    if (!ReadContentText(relative, text))
    {
        RaiseArgument("Shader: cannot read " + path);
        return nullptr;
    }
    const std::string name = DeclaredShaderName(text);
    if (name.empty())
    {
        RaiseArgument("Shader: " + relative + " does not begin with Shader \"NAME\"");
        return nullptr;
    }
    // Parsed here, so that materials the content makes with it know its properties and keep the
    // values set on them, and listed, so that Shader.Find finds it while the content builds.
    Shader* shader = MakeShaderAsset(text, name.c_str(), true);
    if (shader == nullptr)
    {
        RaiseArgument("Shader: no shader object for " + relative);
        return nullptr;
    }
    ContentRecord& record = GetContentRecord();
    record.shaders.push_back({ name, shader->GetInstanceID() });
    if (ScriptMapper* mapper = GetScriptMapperPtr())
        mapper->AddShader(shader, EngineString(name.c_str()));
    // The content may have asked for this name before the shader was made; now that it exists, the
    // name no longer belongs in the report.
    record.shadersNotFound.erase(std::remove(record.shadersNotFound.begin(), record.shadersNotFound.end(), name), record.shadersNotFound.end());
    return ScriptingObjectOfObject(shader);
}

// Shader.Find while the content builds: the built-in shaders and the content's own by name, as
// the player finds them; a name it does not find (and no later shader of the content has) is kept
// for the report of a failed build.
MonoObject* ContentBuilder_FindShader(MonoString* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    const std::string text = ToStd(name);
    Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString(text.c_str())) : nullptr;
    std::vector<std::string>& missing = GetContentRecord().shadersNotFound;
    // Each missing name is kept once, however often it is asked for. A miss raises no exception
    // here, so the content can go on and try another name.
    if (shader == nullptr && std::find(missing.begin(), missing.end(), text) == missing.end())
        missing.push_back(text);
    return ScriptingObjectOfObject(shader);
}

MonoObject* ContentBuilder_Texture(MonoString* file, int format, bool mipmaps, int wrapMode, int filterMode, bool readable)
{
    const std::string relative = ToStd(file);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::string error;
    Texture2D* texture = nullptr;
    // On a failed read the message is used as ReadContentBytes leaves it; only the reasons of
    // MakeContentTexture begin with a verb and need the file name in front, as in "Texture:
    // ui/a.png is a damaged PNG image".
    if (ReadContentBytes(relative, bytes, error))
    {
        // Filled by position, so this order must follow the members of ContentTextureImport.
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

MonoObject* ContentBuilder_Font(MonoString* file, int size)
{
    const std::string relative = ToStd(file);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::string error;
    Font* font = nullptr;
    // The built-in font's shader.
    Shader* shader = FindBuiltinShader("Hidden/Kesto Font");
    // Without the shader the file is not even read. Whichever step fails, font stays null, and the
    // one test below raises the error collected on the way.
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
        // With no character string the list stays empty, and BakeContentFont is handed no codes.
        dynamic_array<uint32_t> codes(kMemTempAlloc);
        if (characters != nullptr)
        {
            // Managed strings are UTF-16. Units from 0xd800 to 0xdfff are halves of surrogate
            // pairs, so a character beyond 0xffff is left out whole: U+1F600 is the units d83d and
            // de00 and adds nothing, while "A" adds 65.
            const mono_unichar2* text = mono_string_chars(characters);
            for (int i = 0; i < mono_string_length(characters); ++i)
                if (text[i] < 0xd800 || text[i] > 0xdfff)
                    codes.push_back(text[i]);
        }
        BakedFont baked;
        Texture2D* texture = BakeContentFont(bytes, name, size, codes, baked, error);
        // The table is written only on success; on failure the caller has the error instead.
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
    // An empty family is not looked up; its empty path leads to the same error as a family
    // fontconfig does not know.
    const std::string path = family.empty() ? std::string() : FindSystemFontFile(family);
    if (path.empty())
        error = "fontconfig finds no font of the family \"" + family + "\"";
    else if (ReadFileBytes(path, bytes, error))
    {
        // The bytes came from ReadFileBytes with the path fontconfig gave, since ReadContentBytes
        // is for paths relative to the content folder.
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
    // "icons/" becomes "icons", so that the file paths joined below have one slash and AssetName
    // gets the folder's name without it.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    std::vector<std::string> files;
    if (!ContentPath(folder, path))
        error = "a folder inside the content folder is needed: " + folder;
    else if (DIR* directory = opendir(path.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            // The lower-case copy serves the test of the extension alone; the file keeps its own
            // spelling, which matters when it is opened.
            std::string file = entry->d_name, lower = file;
            for (char& c : lower)
                c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            // Hidden files and subfolders are passed over, and the subfolders are not searched.
            // "Hero.PNG" is taken.
            if (file[0] != '.' && entry->d_type != DT_DIR && lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".png") == 0)
                files.push_back(file);
        }
        closedir(directory);
        // readdir promises no order; sorting hands the packer the same list wherever the content
        // is built.
        std::sort(files.begin(), files.end());
    }
    else
        error = "cannot read the folder " + path;
    std::vector<AtlasImage> images(files.size());
    // The first file that cannot be read stops the loop, since error is then no longer empty, and
    // the same test keeps the packer from running on a partial list.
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
    // One line a sprite, the name last so that spaces in it do not shift the numbers: "sprite 0 64
    // 32 16 hero idle".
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
        // The load type is checked in there, so a bad one is reported with the file name in front,
        // and only after the file has been read.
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
    // A chain in which each step runs only if those before it passed. The samples are encoded as a
    // WAV in memory and go through the same function as a WAV file, so the same checks apply;
    // false is passed for threeD. The last step assigns clip inside its condition, so clip is set
    // only when everything worked.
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
    // Unlike a path that ContentPath refuses, a folder that cannot be opened is no error: the
    // content gets an empty array.
    if (DIR* directory = opendir(path.c_str()))
    {
        while (dirent* entry = readdir(directory))
            if (entry->d_name[0] != '.' && entry->d_type != DT_DIR)
                files.push_back(entry->d_name);
        closedir(directory);
    }
    // The names go out without their folder, in byte order and not as the file system happens to
    // list them.
    std::sort(files.begin(), files.end());
    // Created only after the listing, as a managed array has a fixed length. mono_array_setref
    // stores each string in a way the garbage collector can follow.
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
        mono_array_setref(array, i, mono_string_new(mono_domain_get(), files[i].c_str()));
    return array;
}

bool RegisterBuilderCalls()
{
    // The names have to match the managed declarations. The casts drop each function's type, so
    // the compiler cannot notice when a parameter changes on one side only. The chain stops at the
    // first call that fails to register and returns false. The last entry puts
    // ContentBuilder_FindShader behind Shader.Find, which is how the missing names get recorded.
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
        RegisterInternalCall("ContentBuilder::Internal_Atlas", (const void*)&ContentBuilder_Atlas) &&
        RegisterInternalCall("KestoEngine.Shader::Find", (const void*)&ContentBuilder_FindShader);
}
// GameObject.CreatePrimitive in the content: the primitive meshes and the built-in shaders are
// the objects the built-in resources file will hold, in place at their local IDs so that the
// built-in table finds them and the scenes refer to them there; the primitives share one default
// material of "Diffuse", stored with the scenes.
Object* GetPrimitiveMaterial()
{
    // Kept as an instance ID, so a material destroyed in the meantime is noticed and made again.
    static int32_t s_Material = 0;
    if (Object* existing = Object::FindByInstanceID(s_Material))
        return existing;
    Shader* diffuse = FindBuiltinShader("Diffuse");
    // Without the Diffuse shader there is no material, and the ID goes back to 0, so the next call
    // tries again.
    Kesto::Material* material = diffuse != nullptr ? Kesto::Material::CreateMaterial(*diffuse, 0) : nullptr;
    if (material != nullptr)
        material->SetName("Default-Diffuse");
    s_Material = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
}

bool RegisterContentCalls()
{
    return RegisterBuilderCalls();
}

void PrepareBuiltinResources()
{
    std::vector<ObjectToWrite> builtin;
    AddBuiltinMeshes(builtin);
    // The spot lights' cookie the render settings fall back to when the content sets a spot.
    AddBuiltinSoftCookie(builtin);
    const std::vector<ObjectToWrite>& shaders = GetBuiltinShaders();
    builtin.insert(builtin.end(), shaders.begin(), shaders.end());
    // Each object is tied to its local ID in the resources file before InitializeBuiltinResources
    // runs, so that the built-in table finds the objects in place.
    for (const ObjectToWrite& entry : builtin)
        GetPersistentManager().AssignObjectToPath(entry.object->GetInstanceID(), EngineString(kBuiltinResourcesFileName), entry.localID);
    InitializeBuiltinResources();
    // The script mapper of the build: Shader.Find answers from it as the player's does.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    if (mapper != nullptr)
    {
        // Reset comes before the listing, and the mapper becomes the manager only once it is
        // filled.
        mapper->Reset();
        ListBuiltinShaders(*mapper);
        SetManagerByIndex(kScriptMapper, mapper);
    }
    PrimitiveHooks hooks = GetPrimitiveHooks();
    SetPrimitiveRendererHooks(hooks);
    // Set after SetPrimitiveRendererHooks has had the struct, so that this material is the one in
    // force when the hooks are installed.
    hooks.getDefaultMaterial = &GetPrimitiveMaterial;
    SetPrimitiveHooks(hooks);
}
