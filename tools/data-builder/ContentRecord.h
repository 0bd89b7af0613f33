#pragma once

// The data tool's record of one build: its options, and what the content made while its Build
// ran (scenes, resources, prefabs, bundles, shaders), which the content calls (ContentCalls.h)
// fill and the content writer (ContentWriter.h) writes.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>
#include "Runtime/Mono/MonoIncludes.h"

struct BuilderOptions
{
    std::string data;                         // the data folder being written, with Managed/ in it
    std::string content;                      // the content's assembly
    std::string log;                          // the file the content's log goes to (none when empty)
    std::vector<std::string> contentFolders;  // looked up in turn for the content's files
    std::vector<std::string> assemblies;      // the game's assemblies in Managed/
    std::map<std::string, std::string> values;  // -option NAME=VALUE
};

// A scene the content began, the game objects made after it began and the render settings it
// left (an instance ID, 0 until the scene ends).
struct SceneRecord
{
    std::string name;
    std::vector<int32_t> gameObjects;
    int32_t renderSettings = 0;
};

// A name and the instance ID of what it names.
typedef std::pair<std::string, int32_t> NamedInstance;

struct ContentRecord
{
    BuilderOptions options;
    std::vector<SceneRecord> scenes;           // in the order the content began them
    std::unordered_set<int32_t> seen;          // the game objects some scene holds (its scene ended)
    std::vector<NamedInstance> resources;      // lower-case resource paths of text resources and assets
    std::vector<NamedInstance> prefabs;        // lower-case resource paths of prefab roots
    std::vector<NamedInstance> bundles;        // bundle files under Raw/ and their roots
    std::vector<NamedInstance> shaders;        // the content's own shaders by their declared names
    std::vector<std::string> shadersNotFound;  // names Shader.Find did not find, in the order first asked
    uint32_t contentHandle = 0;                // the ContentBuilder object (a strong handle)
};

ContentRecord& GetContentRecord();

// Prints "KestoDataBuilder: " and the message (format with one %s) on standard error; returns 1.
int Fail(const char* format, const std::string& what);
std::string ToStd(MonoString* text);

// Starts the next scene: the game objects made so far and the render settings set so far belong
// to the one before (EndContentScene).
void BeginContentScene(const std::string& name);
// The game objects made since the last look join the scene begun last ("Main" when none was).
void CloseContentScene();
// Closes the scene begun last for good: it also takes the live render settings, and the next
// scene starts from the defaults.
void EndContentScene();
// While the content builds, the lookups of a scene (GameObject.Find, the tag searches,
// Camera.main, FindObjectsOfType) reach the game objects made since the scene began and those
// that left their scene (a prefab's or a bundle's), never an earlier scene's, as when the player
// has loaded the scene; the objects all live on until the content is written.
void ScopeLookupsToTheSceneBeingBuilt(bool scoped);

// The content's ContentBuilder.Settings and a field of it.
MonoObject* GetContentSettings();
template<class T>
T GetSettingsField(MonoObject* settings, const char* name)
{
    T value {};
    if (MonoClassField* field = settings != nullptr ? mono_class_get_field_from_name(mono_object_get_class(settings), name) : nullptr)
        mono_field_get_value(settings, field, &value);
    return value;
}
// A string array field of the settings (empty when unset).
std::vector<std::string> GetSettingsStrings(MonoObject* settings, const char* name);
// The built-in tags and layers, then those of the settings, registered as the player registers
// them when it reads the settings.
void RegisterSettingsTagsAndLayers();
