/*
 * Puts two small language files into the main data as text assets, registers each as a resource,
 * and adds a scripted object that uses them. The texts are held as string literals here, so no
 * files are read. Local IDs are handed out in the order of the appends. On false, part of this may
 * already be in the list, so the caller must not write it.
 */
#include "tools/sample-data/SampleUILanguages.h"

#include <cstdio>
#include <string>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
    struct Language
    {
        // The name becomes the text asset's own name, while the path is the key in the resource
        // manager, written in lower case.
        const char* name;
        const char* path;
        // The two texts differ in form on purpose of coverage: the English one ends its lines with
        // CR LF and closes with a line end, the German one uses LF alone and stops without one.
        // Tidying them to match would lose that difference.
        const char* text;
    };
    // "start" has a variant of the device's ("_Mobile"), which the catalog prefers; "menu.missing"
    // is in neither file. CR LF ends, a comment, a blank line and an escaped line break, as
    // language files come.
    const Language kLanguages[] = {
        { "English", "english",
            "// The UI sample's texts in English\r\n"
            "title = Kesto Sample\r\n"
            "start = Start\r\n"
            "start_Mobile = Tap to start\r\n"
            "\r\n"
            "credits = Made with\\nKesto\r\n"
            "language = language\r\n"
            "English = english\r\n"
            "Deutsch = german\r\n" },
        { "Deutsch", "deutsch",
            "// Die Texte des UI-Beispiels auf Deutsch\n"
            "title = Kesto Beispiel\n"
            "start = Starten\n"
            "start_Mobile = Zum Starten tippen\n"
            "credits = Gemacht mit\\nKesto\n"
            "language = sprache\n"
            "English = englisch\n"
            "Deutsch = deutsch" },
    };

    // Gives the first resource manager in the list, or null when there is none.
    ResourceManager* FindResources(std::vector<ObjectToWrite>& objects)
    {
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->GetClassID() == ResourceManager::GetClassIDStatic())
                return static_cast<ResourceManager*>(entry.object);
        return nullptr;
    }
}

bool AddSampleUILanguages(MonoManager& scripting, const char* scriptsAssembly, std::vector<ObjectToWrite>& mainData,
    int32_t& localID)
{
    ResourceManager* resources = FindResources(mainData);
    if (resources == nullptr)
    {
        fprintf(stderr, "KestoSampleData: the UI languages need the resource manager\n");
        return false;
    }
    for (const Language& language : kLanguages)
    {
        TextAsset* text = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // A failure on the second language leaves the first already listed and registered.
        if (text == nullptr)
            return false;
        text->Reset();
        text->SetName(language.name);
        text->SetScriptText(EngineString(language.text));
        mainData.push_back({ text, localID++ });
        resources->AddResource(EngineString(language.path), PPtr<Object>(text));
    }

    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // Script and behaviour are both tested before either is registered, so the manager never
    // refers to a script asset that is missing from mainData.
    if (script == nullptr || behaviour == nullptr)
        return false;
    script->Reset();
    script->SetName("SampleUIText");
    script->SetNames(EngineString("SampleUIText"), EngineString(""), EngineString(scriptsAssembly));
    // Registers the script by instance ID, because the manager's set holds MonoScriptReference
    // pointers and not MonoScript ones.
    scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
    mainData.push_back({ script, localID++ });
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample UI Text", "Transform", nullptr);
    behaviour->Reset();
    go.AddComponentInternal(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script));
    mainData.push_back({ &go, localID++ });
    // Starting from localID 50, the texts take 50 and 51, the script 52, the object 53 and its
    // Transform and behaviour 54 and 55, which leaves 56 for the caller.
    for (int i = 0; i < go.GetComponentCount(); ++i)
        mainData.push_back({ &go.GetComponentAtIndex(i), localID++ });
    return true;
}
