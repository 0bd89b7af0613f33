/*
 * Holds the single record of the build and sorts the content's game objects into scenes by
 * comparing their instance IDs with those already seen. Beginning a scene ends the one before,
 * which collects its new objects and then takes the live render settings. The settings helpers
 * read the managed content object through the record's handle.
 */
#include "tools/data-builder/ContentRecord.h"

#include <algorithm>
#include <cstdio>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/SceneLookupScope.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "tools/data-builder/SceneRenderSettings.h"

namespace
{
    // Game objects made since the last look, in creation order.
    std::vector<int32_t> TakeNewGameObjects(ContentRecord& record)
    {
        dynamic_array<Object*> all(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &all, true);
        std::vector<int32_t> made;
        for (Object* object : all)
            if (record.seen.count(object->GetInstanceID()) == 0)
                made.push_back(object->GetInstanceID());
        // Sorting by instance ID fixes the order, whatever order the search returned.
        std::sort(made.begin(), made.end());
        // Marking them seen keeps the next call from returning them again, and puts them outside
        // the scene being built for lookups.
        record.seen.insert(made.begin(), made.end());
        return made;
    }

    // Made since the scene being built began, or under the root of a prefab or a bundle (which
    // left its scene).
    bool IsInTheSceneBeingBuilt(Kesto::GameObject& gameObject)
    {
        const ContentRecord& record = GetContentRecord();
        if (record.seen.count(gameObject.GetInstanceID()) == 0)
            return true;
        Transform* root = static_cast<Transform*>(gameObject.QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
        // Prefabs and bundles are recorded by root only, so a child is matched through its topmost
        // parent.
        while (root != nullptr && root->GetParent() != nullptr)
            root = root->GetParent();
        const int32_t rootID = root != nullptr ? root->GetGameObject().GetInstanceID() : gameObject.GetInstanceID();
        for (const std::vector<NamedInstance>* named : { &record.prefabs, &record.bundles })
            for (const NamedInstance& entry : *named)
                if (entry.second == rootID)
                    return true;
        return false;
    }
}

ContentRecord& GetContentRecord()
{
    static ContentRecord s_Record;
    return s_Record;
}

int Fail(const char* format, const std::string& what)
{
    fprintf(stderr, "KestoDataBuilder: ");
    fprintf(stderr, format, what.c_str());
    fputc('\n', stderr);
    return 1;
}

std::string ToStd(MonoString* text)
{
    if (text == nullptr)
        return std::string();
    // Mono allocates this copy for the caller, so it is freed once result holds the text.
    char* utf8 = mono_string_to_utf8(text);
    std::string result = utf8;
    mono_free(utf8);
    return result;
}

std::vector<std::string> GetSettingsStrings(MonoObject* settings, const char* name)
{
    std::vector<std::string> result;
    // Null settings, a missing field and an unset array all come back as null here and leave the
    // list empty.
    if (MonoArray* array = GetSettingsField<MonoArray*>(settings, name))
        for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            result.push_back(ToStd(mono_array_get(array, MonoString*, i)));
    return result;
}

void BeginContentScene(const std::string& name)
{
    ContentRecord& record = GetContentRecord();
    // Objects made before the first scene begins are not collected here, so they join that first
    // scene when it closes.
    if (!record.scenes.empty())
        EndContentScene();
    record.scenes.push_back({ name.empty() ? "Scene" : name, {}, 0 });
}

void CloseContentScene()
{
    ContentRecord& record = GetContentRecord();
    std::vector<int32_t> made = TakeNewGameObjects(record);
    if (record.scenes.empty())
        record.scenes.push_back({ "Main", {}, 0 });
    // Appends, so closing the same scene twice only adds the objects made in between.
    record.scenes.back().gameObjects.insert(record.scenes.back().gameObjects.end(), made.begin(), made.end());
}

void EndContentScene()
{
    // Must come first: it makes sure a scene exists, which back() below needs.
    CloseContentScene();
    GetContentRecord().scenes.back().renderSettings = TakeLiveRenderSettings();
}

void ScopeLookupsToTheSceneBeingBuilt(bool scoped)
{
    // The predicate reads the record at each call, so it follows the scenes as they change without
    // being set again.
    SetSceneLookupScope(scoped ? &IsInTheSceneBeingBuilt : nullptr);
}

MonoObject* GetContentSettings()
{
    MonoObject* content = mono_gchandle_get_target(GetContentRecord().contentHandle);
    if (content == nullptr)
        return nullptr;
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(content), "Settings");
    MonoObject* settings = nullptr;
    if (field != nullptr)
        mono_field_get_value(content, field, &settings);
    return settings;
}

void RegisterSettingsTagsAndLayers()
{
    RegisterDefaultTagsAndLayers();
    MonoObject* settings = GetContentSettings();
    const std::vector<std::string> tags = GetSettingsStrings(settings, "tags");
    // An empty name is skipped but keeps its index: "A", "", "B" register at kFirstUserTag and
    // kFirstUserTag + 2.
    for (size_t i = 0; i < tags.size(); ++i)
        if (!tags[i].empty())
            RegisterTag(kFirstUserTag + (uint32_t)i, EngineString(tags[i].c_str()));
    const std::vector<std::string> layers = GetSettingsStrings(settings, "layers");
    // User layers fill the slots after the built-in ones; names beyond the last slot are ignored.
    for (size_t i = 0; i < layers.size() && i < kNumberOfLayers - kNumberOfBuiltinLayers; ++i)
        if (!layers[i].empty())
            RegisterLayer(kNumberOfBuiltinLayers + (uint32_t)i, EngineString(layers[i].c_str()));
}
