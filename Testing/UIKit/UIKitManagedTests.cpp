// The UI kit's managed tests (Scripts/UIKit/*Tests.cs) over the engine's real internal calls: the
// kit's assembly loaded beside the engine's, the UI shaders of the sample data in the script
// mapper, and the real-time clock under the tests' control.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include "Classes/ProcessEntry.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Classes/UI/Keyboard.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/GetFonts.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/Shaders/Shader.h"

// Runs the managed UI kit and game tests as native test cases and gives them internal calls to
// drive the engine. The calls are free functions over file-level state: the clock s_Now, and a
// resource table, a delayed-call manager and a screen made when a test first needs them. SetUp
// installs new managers and lends its time manager to the frame calls through s_FrameTime; the
// shader mapper and graphics device are shared by the whole process. TearDown destroys the game
// objects first, then the scripts and managers. Frame_Step runs a frame, and Frame_FixedSteps is a
// separate call.
void DropUIKitTestInput();

namespace
{
// In seconds. Neither SetUp nor TearDown puts it back to 100, so a later test in the same process
// starts wherever the earlier ones left it. Tests should compare differences, not absolute values
// of this clock.
double s_Now = 100.0;
// Handed to the time manager as its real-time source by SetUp. Reading doesn't move it: time
// stands still until Clock_Advance or Frame_Step adds to it.
double ManualClock() { return s_Now; }
// Moves the clock without telling the time manager, so frame time stays as it was until the next
// update. After Advance(0.5) and Frame_Step(0.1), that update finds the clock 0.6 seconds further
// on.
void Clock_Advance(double seconds) { s_Now += seconds; }

// Text assets the language tests make: loose, or resources loadable by their name. The resource
// table and the delayed calls are the tests' own, made on first use and dropped after each test.
ResourceManager* s_Resources = nullptr;
// What the resource slot held before the test table took it, possibly null. It has meaning only
// while s_Resources is set.
Object* s_PreviousResources = nullptr;
// Null until a test first needs delayed calls. The pointer doubles as the flag that the slot holds
// the tests' manager.
DelayedCallManager* s_Calls = nullptr;

// Registers an object under a lower-case key, making the table on first use. The path is taken by
// value because it is rewritten in place: "Fonts/Title" is stored as "fonts/title".
void AddTestResource(std::string path, Object* object)
{
    // The earlier manager is saved only when the table is made. Saving it on each call would
    // record the tests' own table as the one to put back.
    if (s_Resources == nullptr)
    {
        s_PreviousResources = GetManagerByIndex(kResourceManager);
        s_Resources = static_cast<ResourceManager*>(Object::CreateByClassID(ResourceManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        SetManagerByIndex(kResourceManager, s_Resources);
    }
    // Only the letters A to Z change. The bytes of a multi-byte UTF-8 character lie outside that
    // range, so such names come through whole.
    for (char& c : path)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    s_Resources->AddResource(EngineString(path.c_str()), PPtr<Object>(object));
}

// Makes a text asset from a managed name and byte array and returns its managed object. With
// asResource it can also be loaded by name; otherwise the caller's reference is the way to reach
// it.
MonoObject* TextAssets_Make(MonoString* name, MonoArray* bytes, MonoBoolean asResource)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (asset == nullptr || name == nullptr)
        return nullptr;
    // Defaults go in first, so that they can't overwrite the name and text set below.
    asset->Reset();
    // Mono allocates this buffer for the caller. It is copied into a std::string and released at
    // once, so the code after it has nothing to free.
    char* text = mono_string_to_utf8(name);
    std::string path = text;
    mono_free(text);
    // The asset's own name keeps its capitals; only the key in the resource table is lowered.
    asset->SetName(path.c_str());
    // The length is passed explicitly, so zero bytes inside the data don't cut the text short. An
    // empty array sets an empty text, while a null array leaves what Reset gave.
    if (bytes != nullptr)
        asset->SetScriptUnchecked(EngineString(mono_array_addr(bytes, char, 0), mono_array_length(bytes)));
    if (asResource)
        AddTestResource(path, asset);
    return ScriptingObjectOfObject(asset);
}

// Any object as a resource under a path (a model prefab for the viewer's tests).
void TextAssets_AddObject(MonoString* name, MonoObject* managed)
{
    Object* object = ScriptingObjectToObject<Object>(managed);
    // A null name, or a managed object with no engine object behind it, ends the call with nothing
    // registered and no error to the test.
    if (object == nullptr || name == nullptr)
        return;
    char* text = mono_string_to_utf8(name);
    std::string path = text;
    mono_free(text);
    AddTestResource(path, object);
}

// Puts a delayed-call manager in its slot unless the tests already have one. A second call changes
// nothing, so calls that are already waiting are kept.
void Frame_KeepDelayedCalls()
{
    if (s_Calls != nullptr)
        return;
    s_Calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, s_Calls);
}

void Frame_RunDelayedCalls()
{
    // Runs one pass of a single mode. The clock doesn't move, no behaviour updates, and start-up,
    // fixed-rate and end-of-frame calls are left for Frame_Step and Frame_FixedSteps. Before
    // Frame_KeepDelayedCalls there is nothing to run.
    if (s_Calls != nullptr)
        s_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
}

MonoBoolean Frame_IsKeptOnLoad(MonoObject* managed)
{
    // Tells whether an object is on the level loader's list of objects to keep. The list holds
    // instance IDs, so the comparison is by ID and not by pointer; a null object counts as not
    // kept.
    Object* object = ScriptingObjectToObject<Object>(managed);
    if (object == nullptr)
        return false;
    for (int32_t id : GetLevelLoadState().keptObjects)
        if (id == object->GetInstanceID())
            return true;
    return false;
}

// One update of the engine's clock (a captured frame when captureFramerate is set).
void Time_Step()
{
    // Updates whichever time manager is in the slot, which during a test is the fixture's. The
    // clock itself is left alone, so a test that wants time to pass calls Clock_Advance first.
    if (TimeManager* time = static_cast<TimeManager*>(GetManagerByIndex(kTimeManager)))
        time->Update();
}

// Whole frames for the behaviour tests: the clock moves on, then the start-up calls, Update,
// LateUpdate and the delayed calls run as the player loop runs them; the frame's key downs and
// ups end with it.
TimeManager* s_FrameTime = nullptr;

// Runs one frame without fixed steps, so fixed behaviours and physics stand still here. A test
// that needs them calls Frame_FixedSteps afterwards, when the clock has already moved on.
void Frame_Step(double seconds)
{
    // Guarantees s_Calls for the rest of this function, which uses it without a check.
    Frame_KeepDelayedCalls();
    // Local downloads move on once a frame, as in the player loop.
    UpdateLocalDownloads();
    // The clock moves before the update that reads it. The other way round, this frame would see
    // the time of the last one.
    s_Now += seconds;
    if (s_FrameTime != nullptr)
        s_FrameTime->Update();
    // Start-up calls run ahead of the behaviours, so that a component made since the last frame is
    // started before its first Update.
    s_Calls->Update(DelayedCallManager::kRunStartupFrame);
    GetBehaviourManager().Update();
    s_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    // The second pass of this mode picks up calls queued during LateUpdate within the same frame.
    // End-of-frame calls then come after both passes.
    s_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    s_Calls->Update(DelayedCallManager::kEndOfFrame);
    // Comes last so that keys set before this call are still fresh for Update, LateUpdate and the
    // delayed calls. Most tests have no input manager, and then there is nothing to end.
    if (InputManager* input = GetInputManagerPtr())
        input->InputEndFrame();
}

// The fixed steps due since the last ones, as the player loop runs them after a frame's clock
// moved on: fixed behaviours, then the physics step.
void Frame_FixedSteps()
{
    // Without the fixture's time manager there is no way to tell which steps are due. The pointer
    // is set only between SetUp and TearDown.
    if (s_FrameTime == nullptr)
        return;
    Frame_KeepDelayedCalls();
    // Each pass consumes one due step, so the loop may run several times after a long frame and
    // not at all after a short one.
    while (s_FrameTime->StepFixedTime())
    {
        s_Calls->Update(DelayedCallManager::kRunFixedFrameRate);
        GetFixedBehaviourManager().Update();
        // Looked up anew for each step, and a step without a physics manager still runs the calls
        // and behaviours.
        if (PhysicsManager* physics = GetPhysicsManagerPtr())
            physics->PhysicsFixedStep();
    }
}

// A screen of a given size (and the cameras' window) for the test that asks for one, dropped
// after it.
ScreenManager* s_Screen = nullptr;
// Both values belong to the first Screen_SetSize of a test and are put back together by
// Screen_Drop.
ScreenManager* s_PreviousScreen = nullptr;
Rectf s_PreviousWindow;

// Sets the screen and the render window to one size, so that scripts and cameras agree on it.
// After calls with 960 x 640 and then 480 x 320, the window is 480 x 320, and the saved values are
// still those from before the first call.
void Screen_SetSize(int width, int height)
{
    if (s_Screen == nullptr)
    {
        s_PreviousScreen = GetScreenManagerPtr();
        s_PreviousWindow = GetRenderManager().GetWindowRect();
        s_Screen = new ScreenManager();
        SetScreenManager(s_Screen);
    }
    s_Screen->SetScreenSize(width, height);
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, float(width), float(height)));
}

// Undoes Screen_SetSize, and does nothing when the test never asked for a screen. Clearing
// s_Screen at the end lets the next test save its own earlier values.
void Screen_Drop()
{
    if (s_Screen == nullptr)
        return;
    // The global pointer leaves the tests' screen before that screen is deleted.
    SetScreenManager(s_PreviousScreen);
    GetRenderManager().SetWindowRect(s_PreviousWindow);
    delete s_Screen;
    s_Screen = nullptr;
}

// Any object as a resource under a path (the game's pictures and prefabs loaded by name).
void TextAssets_AddResource(MonoString* name, MonoObject* managed)
{
    Object* object = ScriptingObjectToObject<Object>(managed);
    if (object == nullptr || name == nullptr)
        return;
    // Works on the same table as AddTestResource, so whichever of the two runs first makes it, and
    // one TextAssets_DropResources drops the entries of both.
    if (s_Resources == nullptr)
    {
        s_PreviousResources = GetManagerByIndex(kResourceManager);
        s_Resources = static_cast<ResourceManager*>(Object::CreateByClassID(ResourceManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        SetManagerByIndex(kResourceManager, s_Resources);
    }
    char* text = mono_string_to_utf8(name);
    std::string path = text;
    mono_free(text);
    for (char& c : path)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    s_Resources->AddResource(EngineString(path.c_str()), PPtr<Object>(object));
}

// Called by managed tests that want an empty table midway, and by DropTestManagers after each
// test. The second of two calls returns at once, and a later add makes a new table.
void TextAssets_DropResources()
{
    if (s_Resources == nullptr)
        return;
    // The earlier manager goes back into the slot before the table is destroyed, so a lookup can't
    // meet a destroyed one.
    SetManagerByIndex(kResourceManager, s_PreviousResources);
    DestroySingleObject(s_Resources);
    s_Resources = nullptr;
}

// Drops whatever of the three a test caused to be made; each part checks its own pointer, so any
// mix of them will do. TearDown calls it after the game objects are gone, because their scripts
// may still use these while being destroyed.
void DropTestManagers()
{
    TextAssets_DropResources();
    Screen_Drop();
    if (s_Calls != nullptr)
    {
        // Unlike the resource slot, this one is emptied and not given an earlier manager back.
        SetManagerByIndex(kDelayedCallManager, nullptr);
        DestroySingleObject(s_Calls);
        s_Calls = nullptr;
    }
}

// The text entry's tests: characters typed this frame, and the on-screen keyboard's Done and
// secure mode as the user and the platform see them.
void Text_Type(MonoString* text)
{
    InputManager* input = GetInputManagerPtr();
    // The input manager isn't made here: the probe's calls do that. A test that types without one
    // has its text dropped.
    if (input == nullptr || text == nullptr)
        return;
    char* utf8 = mono_string_to_utf8(text);
    input->SetInputString(EngineString(utf8));
    mono_free(utf8);
}

void Keyboard_PressDone()
{
    // Asks for the keyboard that already exists, so pressing Done before a text entry has opened
    // one does nothing and creates nothing.
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->TextInputDone();
}

MonoBoolean Keyboard_IsSecure()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    // Multi-line entry goes through the text view and single-line entry through the text field.
    // Each has a secure flag of its own, so the one in use has to be chosen. No keyboard counts as
    // not secure.
    return keyboard != nullptr && (keyboard->IsMultiline() ? keyboard->GetTextView() : keyboard->GetTextField()).secure;
}

// A dynamic font over the installed DejaVu Sans (the built-in font's face) for the system-font
// tests, its texture on the CPU image path of the recording device.
MonoObject* Fonts_MakeDynamic(int size)
{
    // The font is found by the end of its path, since the folder differs from system to system.
    // The 15 characters compared include the slash, so a file called MyDejaVuSans.ttf doesn't
    // match. If several paths match, the last one is taken.
    dynamic_array<EngineString> paths;
    GetFontFilePaths(paths);
    std::string file;
    for (const EngineString& path : paths)
        if (path.size() > 15 && path.compare(path.size() - 15, 15, "/DejaVuSans.ttf") == 0)
            file = path.c_str();
    // With no match the name is empty, the stream fails to open and the data stays empty. A
    // machine without the font therefore gives the managed test null, not a broken font.
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty())
        return nullptr;
    GetGraphicsCaps().maxTextureSize = 4096;
    GetGraphicsCaps().adrenoFontFlag = true;
    Font* font = static_cast<Font*>(Object::CreateByClassID(Font::GetClassIDStatic(), 0, kMemFont, kRegisterNow));
    Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    if (font == nullptr || texture == nullptr)
        return nullptr;
    font->Reset();
    texture->Reset();
    // The bytes are copied into the font, which doesn't depend on the local string after this
    // function returns.
    font->m_FontData.assign(data.begin(), data.end());
    // What marks the font as dynamic is a value of the case-conversion field; there is no separate
    // flag.
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = size;
    font->m_Ascent = float(size);
    font->m_LineSpacing = float(size);
    // The font carries this name although the data loaded above is the DejaVu Sans file.
    font->m_FontNames.push_back(EngineString("Arial"));
    font->m_Texture = PPtr<Texture>(texture);
    // Comes after all the fields are filled, because waking the font is what makes it act on them.
    font->AwakeAfterLoad(0);
    return ScriptingObjectOfObject(font);
}

// A preferences store that refuses every write, for the persistent entry's failure path.
const PlayerPrefsBackend kRefusingPrefs = {
    [](EngineString& out, const EngineString&, const EngineString& defaultValue) { out = defaultValue; },
    [](const EngineString&, const EngineString&) { return false; },
    [](const EngineString&, int defaultValue) { return defaultValue; },
    [](const EngineString&, int) { return false; },
    [](const EngineString&) { return false; },
    [](const EngineString&) {},
    [] {},
    [] { return false; },
    nullptr,
    nullptr,
};

// While refusing, each read of a value gives the caller's default and each write reports failure.
// The backend is global and the fixture doesn't change it, so a test that turns refusal on must
// turn it off again.
void Prefs_Refuse(MonoBoolean refuse) { SetPlayerPrefsBackend(refuse ? &kRefusingPrefs : nullptr); }

// A symbolic link, for file helpers that meet a device that fails its writes.
MonoBoolean Files_Link(MonoString* target, MonoString* link)
{
    char* t = mono_string_to_utf8(target);
    char* l = mono_string_to_utf8(link);
    // The call returns 0 on success. The target need not exist, but a file already at the link's
    // path makes it fail, and the test then gets false. Both strings are released either way.
    const bool made = symlink(t, l) == 0;
    mono_free(t);
    mono_free(l);
    return made;
}

// Binds the managed declarations to the functions above. A new call needs its function, a line
// here and a managed method of the same class and name. The casts hide the parameter types, so a
// mismatch shows up only when the call is made.
bool RegisterClock()
{
    // The chain stops at the first registration that fails, so the ones after it are not made and
    // the whole result is false.
    return RegisterInternalCall("KestoEngineTests.UIKitClock::Advance", (const void*)&Clock_Advance) &&
        RegisterInternalCall("KestoEngineTests.UIKitTextAssets::Make", (const void*)&TextAssets_Make) &&
        RegisterInternalCall("KestoEngineTests.UIKitTextAssets::DropResources", (const void*)&TextAssets_DropResources) &&
        RegisterInternalCall("KestoEngineTests.GameResources::Add", (const void*)&TextAssets_AddResource) &&
        RegisterInternalCall("KestoEngineTests.UIKitTextAssets::AddObject", (const void*)&TextAssets_AddObject) &&
        RegisterInternalCall("KestoEngineTests.UIKitFrame::KeepDelayedCalls", (const void*)&Frame_KeepDelayedCalls) &&
        RegisterInternalCall("KestoEngineTests.UIKitFrame::RunDelayedCalls", (const void*)&Frame_RunDelayedCalls) &&
        RegisterInternalCall("KestoEngineTests.UIKitFrame::IsKeptOnLoad", (const void*)&Frame_IsKeptOnLoad) &&
        RegisterInternalCall("KestoEngineTests.UIKitTime::Step", (const void*)&Time_Step) &&
        RegisterInternalCall("KestoEngineTests.UIKitFrames::Step", (const void*)&Frame_Step) &&
        RegisterInternalCall("KestoEngineTests.BehaviourFrames::FixedSteps", (const void*)&Frame_FixedSteps) &&
        RegisterInternalCall("KestoEngineTests.UIKitTime::SetScreenSize", (const void*)&Screen_SetSize) &&
        RegisterInternalCall("KestoEngineTests.UIKitKeyboard::Type", (const void*)&Text_Type) &&
        RegisterInternalCall("KestoEngineTests.UIKitKeyboard::PressDone", (const void*)&Keyboard_PressDone) &&
        RegisterInternalCall("KestoEngineTests.UIKitKeyboard::IsSecure", (const void*)&Keyboard_IsSecure) &&
        RegisterInternalCall("KestoEngineTests.UIKitFonts::MakeDynamic", (const void*)&Fonts_MakeDynamic) &&
        RegisterInternalCall("KestoEngineTests.UIKitKeyboard::RefusePrefs", (const void*)&Prefs_Refuse) &&
        RegisterInternalCall("KestoEngineTests.UIKitFiles::Link", (const void*)&Files_Link);
}

// Every binding the player registers, before the runtime starts.
const bool s_Registered = (AddShellInternalCallRegistrations(), AddInternalCallRegistration(RegisterClock), true);

// The first string is the file to read. The second is used both as the shader's name and as its
// key in the mapper, so it has to be the exact name scripts ask for.
const char* const kShaders[][2] = {
    { "VertexColor.shader", "Kesto UI/Vertex Color" },
    { "VertexColorAlphaClip.shader", "Kesto UI/Vertex Color (AlphaClip)" },
    { "VertexColorSoftClip.shader", "Kesto UI/Vertex Color (SoftClip)" },
    { "Depth.shader", "Kesto UI/Depth" },
};

// Returns the whole file byte for byte. A missing file and an empty one both give an empty string,
// which is what the caller tests for.
std::string ReadText(const std::string& path)
{
    std::string text;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        // Appends the count actually read, as the last block is usually short: a file of 10000
        // bytes comes as 4096, 4096 and 1808, and the next read gives 0 and ends the loop.
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            text.append(buffer, n);
        fclose(file);
    }
    return text;
}

// Surrounds each managed test class with new physics, time, animation and audio managers and the
// script assets it looks up by name. The shader mapper and the device live in static storage
// instead, because parsing the shaders again for each case would cost time and bring nothing new.
class UIKit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Checks that the initializer which queued the internal calls has run. It does so before
        // main, ahead of the scripting start below.
        ASSERT_TRUE(s_Registered);
        // The built-in tags: the game's scripts compare with them.
        RegisterDefaultTagsAndLayers();
        // A device for the shaders to parse against: materials then know their properties.
        SetGfxDevice(&Device());
        // Has to precede SharedMapper further down, whose first call parses the shaders.
        ShaderLang::InstallShaderLangServices();
        InstallPhysicsClassImplementations();
        InstallMeshClassImplementation();
        InstallMaterialClassImplementation();
        InstallShaderClassImplementation();
        InstallRendererClassImplementations();
        InstallAudioClassImplementations();
        InstallCameraClassImplementation();
        InstallLightClassImplementation();
        InstallAnimationClassImplementations();
        InstallParticleSystemClassImplementations();
        InstallFontClassImplementation();
        // The code below relies on this: it asks for the current Mono domain and opens assemblies
        // in it.
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
        InstallComponentRequirementHooks();
        // The game's sound manager finds its copies by this user tag.
        RegisterTag(kFirstUserTag, "SoundManager");
        // The viewer removes the objects of this tag.
        RegisterTag(kFirstUserTag + 1, "ViewerObject");
        // The battle counts its tap markers by this one.
        RegisterTag(kFirstUserTag + 2, "TapMarker");
        // The kit's assembly first: the test assembly refers to it. The scripting manager loaded it
        // from the project folder; the same path gives the same assembly.
        std::string kit = ScriptingTests::GetProjectFolder() + "/Managed/Assembly-CSharp-firstpass.dll";
        // A missing assembly ends SetUp here with its path in the message, and the test body is
        // then skipped.
        ASSERT_NE(nullptr, mono_domain_assembly_open(mono_domain_get(), kit.c_str())) << kit;
        // Script assets for the classes the scripts add by name, as the player's data holds them.
        MonoAssembly* game = mono_domain_assembly_open(mono_domain_get(), (ScriptingTests::GetBuildFolder() + "/ManagedTests/Assembly-CSharp.dll").c_str());
        ASSERT_NE(nullptr, game);
        // Pairs each class with the assembly that defines it: MotionTween comes from the kit's,
        // the others from the game's. A script class that is added by name needs an entry here, or
        // the lookup by name has no asset to find.
        const std::pair<const char*, MonoAssembly*> named[] = {
            { "MotionTween", mono_domain_assembly_open(mono_domain_get(), kit.c_str()) },
            { "NamedValueHolder", game },
            { "BattleScene", game }, { "BrowseScene", game }, { "StaticPageScene", game }, { "HelpScene", game },
            { "StaticPanelScene", game }, { "HomeScene", game }, { "QuestScene", game }, { "SettingsScene", game },
            { "ViewerScene", game }, { "PartyScene", game }, { "FirstPlayScene", game },
        };
        for (const auto& entry : named)
        {
            // The empty string stands for the global namespace. A class that was renamed or moved
            // on the managed side stops SetUp here and is named in the message.
            MonoClass* klass = mono_class_from_name(mono_assembly_get_image(entry.second), "", entry.first);
            ASSERT_NE(nullptr, klass) << entry.first;
            MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            script->Init(klass);
            script->SetName(entry.first);
            script->AwakeAfterLoad(4);
            RegisterMonoScript(*script);
            // IDs are kept instead of pointers, so TearDown can ask whether each script still
            // exists before destroying it.
            m_Scripts.push_back(script->GetInstanceID());
        }
        m_Physics = CreateTestPhysicsManager();
        ASSERT_NE(nullptr, m_Physics);
        // A time manager of its own on the manual clock: real time starts at 0.
        TimeManager::SetRealTimeFunction(&ManualClock);
        // Saved before the slot is overwritten, and put back by TearDown before the test's manager
        // is destroyed.
        m_PreviousTime = GetManagerByIndex(kTimeManager);
        m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        ASSERT_NE(nullptr, m_Time);
        SetManagerByIndex(kTimeManager, m_Time);
        // Frame_Step and Frame_FixedSteps are free functions and can't see the fixture's members,
        // so the manager is lent to them here.
        s_FrameTime = m_Time;
        m_Animations = static_cast<AnimationManager*>(Object::CreateByClassID(AnimationManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        SetManagerByIndex(kAnimationManager, m_Animations);
        // An audio manager whose kit mixes only when asked: sources with clips play.
        m_Audio = CreateTestAudioManager();
        ASSERT_NE(nullptr, m_Audio);
        // The mapper in the slot changes for the length of the test, while the shared one itself
        // goes on living between tests.
        m_PreviousMapper = GetManagerByIndex(kScriptMapper);
        SetManagerByIndex(kScriptMapper, SharedMapper());
        // SharedMapper gives null when it can't create the mapper. Reading the slot back turns
        // that into a clear failure here, not a puzzling one in a shader lookup.
        ASSERT_NE(nullptr, GetManagerByIndex(kScriptMapper));
    }

    // The UI shaders of the sample data, parsed once for the whole program.
    static ScriptMapper* SharedMapper()
    {
        // Filled by the first call and handed out by later ones. If creation fails it stays null,
        // so the next test tries again.
        static ScriptMapper* mapper = nullptr;
        if (mapper != nullptr)
            return mapper;
        mapper = static_cast<ScriptMapper*>(Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        if (mapper == nullptr)
            return nullptr;
        mapper->Reset();
        for (const auto& entry : kShaders)
        {
            // The folder comes from the build as a macro, and only the file name comes from the
            // table.
            std::string text = ReadText(std::string(KESTO_UI_SHADER_DIR) + "/" + entry[0]);
            Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            // A non-fatal check, since a fatal one can't be used in a function that returns a
            // value. A missing file fails the test that builds the mapper, and the other shaders
            // are still loaded. Later tests reuse that mapper and don't report the file again.
            EXPECT_FALSE(text.empty()) << entry[0];
            if (shader == nullptr || text.empty())
                continue;
            shader->Reset();
            shader->SetName(entry[1]);
            shader->SetScript(EngineString(text.c_str(), text.size()), false);
            // Added after the script is set, so the mapper receives a shader that has already been
            // given its source.
            mapper->AddShader(shader, EngineString(entry[1]));
        }
        return mapper;
    }

    // Goes from users to what they use: game objects, script assets, the tests' own managers, then
    // the fixture's. A script's destroy code can still reach time, physics and audio while it
    // runs.
    void TearDown() override
    {
        // Collects IDs first because destroying a parent also destroys its children. For a parent
        // and one child the list has two IDs; when the child's turn comes, the lookup returns null
        // and it is skipped.
        dynamic_array<Object*> left(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &left, true);
        std::vector<int> ids;
        for (Object* go : left)
            ids.push_back(go->GetInstanceID());
        for (int id : ids)
            if (Object* go = Object::FindByInstanceID(id))
                DestroyObjectImmediate(go);
        // The script assets go after the game objects, whose components were made from them.
        for (int id : m_Scripts)
            if (Object* script = Object::FindByInstanceID(id))
                DestroySingleObject(script);
        m_Scripts.clear();
        // These two remove what managed tests made through internal calls: first the resource
        // table, screen and delayed calls of this program, then the input manager and screen
        // installed by the input probe.
        DropTestManagers();
        DropUIKitTestInput();
        // Withdrawn before m_Time is destroyed, so the frame calls aren't left with a dangling
        // pointer.
        s_FrameTime = nullptr;
        // The slot is emptied first, then the object destroyed; nothing earlier is put back for
        // animation.
        SetManagerByIndex(kAnimationManager, nullptr);
        DestroySingleObject(m_Animations);
        // Takes the shared mapper out of the slot without destroying it, as later tests need it.
        SetManagerByIndex(kScriptMapper, m_PreviousMapper);
        SetManagerByIndex(kTimeManager, m_PreviousTime);
        DestroySingleObject(m_Time);
        TimeManager::SetRealTimeFunction(nullptr);
        // Physics and audio can go now that the colliders and sound sources on the game objects
        // are gone.
        DestroyTestPhysicsManager(m_Physics);
        DestroyTestAudioManager(m_Audio);
        SetGfxDevice(nullptr);
    }

    // One device for the whole process, since the shared shaders are parsed while it is set and
    // outlive the test that parsed them. TearDown clears the global pointer, and the next SetUp
    // sets it to this same device.
    static RecordingGfxDevice& Device()
    {
        static RecordingGfxDevice device;
        return device;
    }

    PhysicsManager* m_Physics = nullptr;
    AudioManager* m_Audio = nullptr;
    // Borrowed: the fixture puts it back into the slot but doesn't destroy it. The same holds for
    // m_PreviousMapper.
    Object* m_PreviousTime = nullptr;
    TimeManager* m_Time = nullptr;
    AnimationManager* m_Animations = nullptr;
    Object* m_PreviousMapper = nullptr;
    // Instance IDs of the script assets registered by SetUp, one for each entry of its table.
    std::vector<int> m_Scripts;
};
} // namespace

// Each case builds its own fixture, so managers don't carry over from one managed class to the
// next, whereas the clock's value and the parsed shaders do. A managed class runs only if a case
// here names it.
TEST_F(UIKit, ListTests) { ScriptingTests::RunManagedTestClass("UIListTests"); }
TEST_F(UIKit, WidgetGeometryTests) { ScriptingTests::RunManagedTestClass("UIWidgetGeometryTests"); }
TEST_F(UIKit, WidgetTests) { ScriptingTests::RunManagedTestClass("UIWidgetTests"); }
TEST_F(UIKit, MathTests) { ScriptingTests::RunManagedTestClass("UIMathTests"); }
TEST_F(UIKit, ToolsTests) { ScriptingTests::RunManagedTestClass("UIToolsTests"); }
TEST_F(UIKit, DrawBatchTests) { ScriptingTests::RunManagedTestClass("UIDrawBatchTests"); }
TEST_F(UIKit, DebugLogTests) { ScriptingTests::RunManagedTestClass("UIDebugLogTests"); }
// The string has to be the managed class's exact name. Most kit classes add UI in front of the
// case's name, but this one doesn't, and neither do ActiveAnimationTests and SpringPositionTests.
TEST_F(UIKit, RealTimeBehaviourTests) { ScriptingTests::RunManagedTestClass("RealTimeBehaviourTests"); }
TEST_F(UIKit, SpriteAtlasTests) { ScriptingTests::RunManagedTestClass("UISpriteAtlasTests"); }
TEST_F(UIKit, ScreenRootTests) { ScriptingTests::RunManagedTestClass("UIScreenRootTests"); }
TEST_F(UIKit, SpriteWidgetTests) { ScriptingTests::RunManagedTestClass("UISpriteWidgetTests"); }
TEST_F(UIKit, TextureWidgetTests) { ScriptingTests::RunManagedTestClass("UITextureWidgetTests"); }
TEST_F(UIKit, WidgetPanelTests) { ScriptingTests::RunManagedTestClass("UIWidgetPanelTests"); }
// Here the managed prefix is BM, as it is for InlineSymbolTests below.
TEST_F(UIKit, GlyphTests) { ScriptingTests::RunManagedTestClass("BMGlyphTests"); }
TEST_F(UIKit, TextReaderTests) { ScriptingTests::RunManagedTestClass("UITextReaderTests"); }
TEST_F(UIKit, InlineSymbolTests) { ScriptingTests::RunManagedTestClass("BMInlineSymbolTests"); }
TEST_F(UIKit, TextCatalogTests) { ScriptingTests::RunManagedTestClass("UITextCatalogTests"); }
TEST_F(UIKit, TextFontTests) { ScriptingTests::RunManagedTestClass("UITextFontTests"); }
TEST_F(UIKit, LabelWidgetTests) { ScriptingTests::RunManagedTestClass("UILabelWidgetTests"); }
// Case and class differ in more than the prefix: EventCameraTests runs UICameraTests. A failure
// seen in one name has to be looked up under the other.
TEST_F(UIKit, EventCameraTests) { ScriptingTests::RunManagedTestClass("UICameraTests"); }
TEST_F(UIKit, TweenerTests) { ScriptingTests::RunManagedTestClass("UITweenerTests"); }
TEST_F(UIKit, TweenComponentTests) { ScriptingTests::RunManagedTestClass("UITweenComponentTests"); }
TEST_F(UIKit, EventCallbacksTests) { ScriptingTests::RunManagedTestClass("UIEventCallbacksTests"); }
TEST_F(UIKit, EventNamesTests) { ScriptingTests::RunManagedTestClass("UIEventNamesTests"); }
TEST_F(UIKit, ActiveAnimationTests) { ScriptingTests::RunManagedTestClass("ActiveAnimationTests"); }
TEST_F(UIKit, HoverTintTests) { ScriptingTests::RunManagedTestClass("UIHoverTintTests"); }
TEST_F(UIKit, EventActionTests) { ScriptingTests::RunManagedTestClass("UIEventActionTests"); }
TEST_F(UIKit, TransformFeedbackTests) { ScriptingTests::RunManagedTestClass("UITransformFeedbackTests"); }
TEST_F(UIKit, TriggerTests) { ScriptingTests::RunManagedTestClass("UITriggerTests"); }
TEST_F(UIKit, ToggleSwitchTests) { ScriptingTests::RunManagedTestClass("UIToggleSwitchTests"); }
TEST_F(UIKit, KeyNavigationTests) { ScriptingTests::RunManagedTestClass("UIKeyNavigationTests"); }
TEST_F(UIKit, SliderControlTests) { ScriptingTests::RunManagedTestClass("UISliderControlTests"); }
TEST_F(UIKit, DropDownListTests) { ScriptingTests::RunManagedTestClass("UIDropDownListTests"); }
TEST_F(UIKit, RememberedChoiceTests) { ScriptingTests::RunManagedTestClass("UIRememberedChoiceTests"); }
TEST_F(UIKit, InputFilterTests) { ScriptingTests::RunManagedTestClass("UIInputFilterTests"); }
TEST_F(UIKit, LanguagePickerTests) { ScriptingTests::RunManagedTestClass("UILanguagePickerTests"); }
TEST_F(UIKit, SpriteSwapButtonTests) { ScriptingTests::RunManagedTestClass("UISpriteSwapButtonTests"); }
TEST_F(UIKit, WidgetsAtTests) { ScriptingTests::RunManagedTestClass("UIWidgetsAtTests"); }
TEST_F(UIKit, SpringPositionTests) { ScriptingTests::RunManagedTestClass("SpringPositionTests"); }
TEST_F(UIKit, ScreenAnchorTests) { ScriptingTests::RunManagedTestClass("UIScreenAnchorTests"); }
TEST_F(UIKit, ScreenStretchTests) { ScriptingTests::RunManagedTestClass("UIScreenStretchTests"); }
TEST_F(UIKit, AlphaColorDriverTests) { ScriptingTests::RunManagedTestClass("UIAlphaColorDriverTests"); }
TEST_F(UIKit, SpriteFrameAnimationTests) { ScriptingTests::RunManagedTestClass("UISpriteFrameAnimationTests"); }
TEST_F(UIKit, TextEntryTests) { ScriptingTests::RunManagedTestClass("UITextEntryTests"); }
TEST_F(UIKit, MessageLogTests) { ScriptingTests::RunManagedTestClass("UIMessageLogTests"); }
TEST_F(UIKit, LanguageBindingTests) { ScriptingTests::RunManagedTestClass("UILanguageBindingTests"); }
TEST_F(UIKit, ScrollAreaTests) { ScriptingTests::RunManagedTestClass("UIScrollAreaTests"); }
TEST_F(UIKit, ScrollBarTests) { ScriptingTests::RunManagedTestClass("UIScrollBarTests"); }
TEST_F(UIKit, LayoutTests) { ScriptingTests::RunManagedTestClass("UILayoutTests"); }
TEST_F(UIKit, DragMoverTests) { ScriptingTests::RunManagedTestClass("UIDragMoverTests"); }
TEST_F(UIKit, SnapToChildTests) { ScriptingTests::RunManagedTestClass("UISnapToChildTests"); }
// The game's scripts: utilities, data tables and their records.
TEST_F(UIKit, GameScriptUtilitiesTests) { ScriptingTests::RunManagedTestClass("ScriptUtilitiesTests"); }
// From here on each case's name starts with Game and the managed class usually lacks it. The
// filter UIKit.Game* thus runs the game's tests alone, and UIKit.*-UIKit.Game* runs those of the
// kit.
TEST_F(UIKit, GameDataTableLoaderTests) { ScriptingTests::RunManagedTestClass("DataTableLoaderTests"); }
TEST_F(UIKit, GameDataTableRecordsTests) { ScriptingTests::RunManagedTestClass("DataTableRecordsTests"); }
TEST_F(UIKit, GameSceneSwitcherTests) { ScriptingTests::RunManagedTestClass("SceneSwitcherTests"); }
// The game's state: JSON codec, save store, party and collections, manager, sounds and fader.
TEST_F(UIKit, GameJsonCodecTests) { ScriptingTests::RunManagedTestClass("JsonCodecTests"); }
TEST_F(UIKit, GameSaveFileStoreTests) { ScriptingTests::RunManagedTestClass("SaveFileStoreTests"); }
TEST_F(UIKit, GamePartyTests) { ScriptingTests::RunManagedTestClass("PartyTests"); }
// The managed class itself is called GameControllerTests, so the prefix is part of its name here
// and isn't doubled.
TEST_F(UIKit, GameControllerTests) { ScriptingTests::RunManagedTestClass("GameControllerTests"); }
TEST_F(UIKit, GameSoundManagerTests) { ScriptingTests::RunManagedTestClass("SoundManagerTests"); }
TEST_F(UIKit, GameScreenFaderTests) { ScriptingTests::RunManagedTestClass("ScreenFaderTests"); }
TEST_F(UIKit, GameSaveDataTests) { ScriptingTests::RunManagedTestClass("SaveDataTests"); }
// The game's shared screen machinery.
TEST_F(UIKit, GameLayoutUtilTests) { ScriptingTests::RunManagedTestClass("LayoutUtilTests"); }
TEST_F(UIKit, GameMenuDialTests) { ScriptingTests::RunManagedTestClass("MenuDialTests"); }
TEST_F(UIKit, GameSceneBehavioursTests) { ScriptingTests::RunManagedTestClass("SceneBehavioursTests"); }
TEST_F(UIKit, GameScreenHelperTests) { ScriptingTests::RunManagedTestClass("ScreenHelperTests"); }
TEST_F(UIKit, GameSceneScriptTests) { ScriptingTests::RunManagedTestClass("SceneScriptTests"); }
// The logo, home menu and quest screens.
TEST_F(UIKit, GameHomeMenuScreenTests) { ScriptingTests::RunManagedTestClass("HomeMenuScreenTests"); }
TEST_F(UIKit, GameQuestListScreensTests) { ScriptingTests::RunManagedTestClass("QuestListScreensTests"); }
TEST_F(UIKit, GameStageScreensTests) { ScriptingTests::RunManagedTestClass("StageScreensTests"); }
TEST_F(UIKit, GameLogoScreenTests) { ScriptingTests::RunManagedTestClass("LogoScreenTests"); }
// The game's small scene behaviours: update manager, followers, spinners, screen fit, UI
// behaviours, downloads and detail.
TEST_F(UIKit, GameUpdateManagerTests) { ScriptingTests::RunManagedTestClass("UpdateManagerTests"); }
TEST_F(UIKit, GameFollowerTests) { ScriptingTests::RunManagedTestClass("FollowerTests"); }
TEST_F(UIKit, GameWindowTiltTests) { ScriptingTests::RunManagedTestClass("WindowTiltTests"); }
TEST_F(UIKit, GameSpinTests) { ScriptingTests::RunManagedTestClass("SpinTests"); }
TEST_F(UIKit, GameScreenFitTests) { ScriptingTests::RunManagedTestClass("ScreenFitTests"); }
TEST_F(UIKit, GameSmallUIBehavioursTests) { ScriptingTests::RunManagedTestClass("SmallUIBehavioursTests"); }
// With the six default quality levels, for the shader detail that follows them.
TEST_F(UIKit, GameDetailBehavioursTests)
{
    // Kept so the slot can be handed back at the end. The fixture doesn't manage quality settings,
    // so this case has to clean up after itself.
    Object* previous = GetManagerByIndex(kQualitySettings);
    QualitySettings* quality = static_cast<QualitySettings*>(
        Object::CreateByClassID(QualitySettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    // Stands before the slot is changed, so giving up here leaves nothing to put back.
    ASSERT_NE(nullptr, quality);
    // Emptied first so that the list holds exactly the six levels made by the loop, with indices 0
    // to 5, and none that the object was created with.
    quality->GetLevelsForEditing().clear();
    for (int i = 0; i < 6; ++i)
        quality->GetLevelsForEditing().push_back(QualitySettings::MakeDefaultLevel(i));
    // Selected after the levels exist, so that index 0 refers to a real entry, and before the
    // settings go into the slot where scripts can see them.
    quality->SetCurrentLevel(0, false);
    SetManagerByIndex(kQualitySettings, quality);
    ScriptingTests::RunManagedTestClass("DetailBehavioursTests");
    // Reached even when the managed tests fail: a fatal check inside the called function leaves
    // that function only, not this one. The earlier settings are back in the slot before the
    // test's object is destroyed.
    SetManagerByIndex(kQualitySettings, previous);
    DestroySingleObject(quality);
}
TEST_F(UIKit, GameLoadingBehavioursTests) { ScriptingTests::RunManagedTestClass("LoadingBehavioursTests"); }
// The game's items: catalogs and records, equipment, slots and storage, tooltip and viewport, drag and drop.
TEST_F(UIKit, GameItemCatalogTests) { ScriptingTests::RunManagedTestClass("ItemCatalogTests"); }
TEST_F(UIKit, GameEquipmentSetTests) { ScriptingTests::RunManagedTestClass("EquipmentSetTests"); }
TEST_F(UIKit, GameItemSlotViewTests) { ScriptingTests::RunManagedTestClass("ItemSlotViewTests"); }
TEST_F(UIKit, GameTooltipDisplayTests) { ScriptingTests::RunManagedTestClass("TooltipDisplayTests"); }
TEST_F(UIKit, GameDragDropTests) { ScriptingTests::RunManagedTestClass("DragDropTests"); }
// The party and collection screens.
TEST_F(UIKit, GamePartyScreenTests) { ScriptingTests::RunManagedTestClass("PartyScreenTests"); }
TEST_F(UIKit, GameMemberSelectScreenTests) { ScriptingTests::RunManagedTestClass("MemberSelectScreenTests"); }
TEST_F(UIKit, GameCreatureDetailScreensTests) { ScriptingTests::RunManagedTestClass("CreatureDetailScreensTests"); }
TEST_F(UIKit, GameCollectionScreensTests) { ScriptingTests::RunManagedTestClass("CollectionScreensTests"); }
// The battle's helpers: records, tap markers, the play-log upload, the result and fusion panels.
TEST_F(UIKit, GameBattleRecordsTests) { ScriptingTests::RunManagedTestClass("BattleRecordsTests"); }
TEST_F(UIKit, GameTapMarkerTests) { ScriptingTests::RunManagedTestClass("TapMarkerTests"); }
TEST_F(UIKit, GamePlayLogUploaderTests) { ScriptingTests::RunManagedTestClass("PlayLogUploaderTests"); }
TEST_F(UIKit, GameResultPanelTests) { ScriptingTests::RunManagedTestClass("ResultPanelTests"); }
TEST_F(UIKit, GameFusionListPanelTests) { ScriptingTests::RunManagedTestClass("FusionListPanelTests"); }
// The settings, help and debug screens.
TEST_F(UIKit, GameSoundSettingsScreenTests) { ScriptingTests::RunManagedTestClass("SoundSettingsScreenTests"); }
TEST_F(UIKit, GameHelpScreensTests) { ScriptingTests::RunManagedTestClass("HelpScreensTests"); }
TEST_F(UIKit, GameDebugScreensTests) { ScriptingTests::RunManagedTestClass("DebugScreensTests"); }
// The creature viewer, the code scan panel and scanner, and the first-play introduction.
TEST_F(UIKit, GameCodeScanPanelTests) { ScriptingTests::RunManagedTestClass("CodeScanPanelTests"); }
TEST_F(UIKit, GameIntroScreenTests) { ScriptingTests::RunManagedTestClass("IntroScreenTests"); }
TEST_F(UIKit, GameCreatureViewerScreenTests) { ScriptingTests::RunManagedTestClass("CreatureViewerScreenTests"); }
TEST_F(UIKit, GameTextJoinTests) { ScriptingTests::RunManagedTestClass("TextJoinTests"); }
TEST_F(UIKit, GameCodeScannerTests) { ScriptingTests::RunManagedTestClass("CodeScannerTests"); }
// The battle screen.
TEST_F(UIKit, GameBattleScreenTests) { ScriptingTests::RunManagedTestClass("BattleScreenTests"); }
TEST_F(UIKit, GameGeneratedPartsTests) { ScriptingTests::RunManagedTestClass("GeneratedPartsTests"); }
