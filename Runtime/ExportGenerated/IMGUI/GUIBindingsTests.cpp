// The GUI classes' bindings through their managed tests, each check inside real GUI passes: the
// test host queues an event to the GUI manager, which runs it through a driver behaviour's OnGUI
// (a layout step, then the event) with the body a managed test hands over; drawing goes to the
// recording device.
#include <gtest/gtest.h>
#include "Runtime/Camera/ColoredTexturedVertex.h"
#include "Runtime/ExportGenerated/IMGUI/GUIBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUILayoutUtilityBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUISettingsBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIStyleDrawBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIUtilityBindings.h"
#include "Runtime/ExportGenerated/Rendering/GraphicsBindings.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/IMGUI/IMGUIInstall.h"
#include "Runtime/IMGUI/IMGUITestSupport.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/iPhone/InputBindings.h"
#include "Runtime/iPhone/iPhoneBindings.h"
#include "Classes/UI/Keyboard.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Filters/Misc/Font.h"

using namespace ScriptingTests;

namespace
{
// The screen the layout fits script trees into; the shell's screen bindings are not registered
// in this program. 640 x 960 unless a test sets another size.
int s_ScreenWidth = 640;
int s_ScreenHeight = 960;

int Screen_width()
{
    return s_ScreenWidth;
}

int Screen_height()
{
    return s_ScreenHeight;
}

bool RegisterTestScreen()
{
    return RegisterInternalCall("KestoEngine.Screen::get_width", (const void*)&Screen_width)
        && RegisterInternalCall("KestoEngine.Screen::get_height", (const void*)&Screen_height);
}

// Added before the runtime starts.
const bool s_Registered = (AddInternalCallRegistration(RegisterTestScreen), AddGUIBindingsRegistration(), AddGUILayoutUtilityBindingsRegistration(), AddGUIUtilityBindingsRegistration(),
    AddGUISettingsBindingsRegistration(), AddGUIStyleDrawBindingsRegistration(), AddGraphicsBindingsRegistration(),
    AddInternalCallRegistration(RegisterKeyboardBindings), AddInputBindingsRegistration(), true);

RecordingGfxDevice* s_Device = nullptr;
Font* s_BitmapFont = nullptr;

MonoClassField* DriverField(const char* name, MonoVTable** vtable)
{
    MonoClass* driver = GetTestClass("KestoScripts", "GUIBindingsDriver");
    if (driver == nullptr)
        return nullptr;
    *vtable = mono_class_vtable(mono_domain_get(), driver);
    return mono_class_get_field_from_name(driver, name);
}

void SetDriverField(const char* name, MonoObject* value)
{
    MonoVTable* vtable = nullptr;
    if (MonoClassField* field = DriverField(name, &vtable))
        mono_field_static_set_value(vtable, field, value);
}

MonoObject* GetDriverField(const char* name)
{
    MonoVTable* vtable = nullptr;
    MonoObject* value = nullptr;
    if (MonoClassField* field = DriverField(name, &vtable))
        mono_field_static_get_value(vtable, field, &value);
    return value;
}

// A repaint takes the last event's pointer: a mouse move only sets it.
MonoObject* GUIPass_DispatchWithDelta(int type, float x, float y, float dx, float dy, MonoObject* body)
{
    SetDriverField("failure", nullptr);
    SetDriverField("body", body);
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.delta = Vector2f(dx, dy);
    GUIManager& manager = GetGUIManager();
    if (type == kGUIEventRepaint)
    {
        event.type = kGUIEventMouseMove;
        manager.QueueEvent(event);
        manager.Repaint();
    }
    else
    {
        manager.QueueEvent(event);
        manager.DispatchQueuedEvents();
    }
    SetDriverField("body", nullptr);
    return GetDriverField("failure");
}

MonoObject* GUIPass_Dispatch(int type, float x, float y, MonoObject* body)
{
    return GUIPass_DispatchWithDelta(type, x, y, 0.0f, 0.0f, body);
}

// For a style with a left border of one pixel, the width of the texture the last draw since the
// last call used, from its vertices: the border's column starts at u = 1 / width. Empty when
// nothing was drawn.
MonoArray* GUIPass_TakeDrawnTextureWidths()
{
    std::vector<int> widths;
    const dynamic_array<uint8_t>& bytes = s_Device->GetLastChunkVertices();
    if (s_Device->CountCalls("DynamicVBO::DrawChunk") > 0 && bytes.size() >= 16 * sizeof(ColoredTexturedVertex))
    {
        const ColoredTexturedVertex* grid = reinterpret_cast<const ColoredTexturedVertex*>(bytes.data());
        widths.push_back(grid[1].u > 0.0f ? int(1.0f / grid[1].u + 0.5f) : 0);
    }
    s_Device->ClearCalls();
    MonoArray* result = mono_array_new(mono_domain_get(), mono_get_int32_class(), widths.size());
    for (size_t i = 0; i < widths.size(); ++i)
        mono_array_set(result, int32_t, i, widths[i]);
    return result;
}

int GUIPass_FocusedWindow()
{
    GUIWindowSet* windows = GetGUIState().m_Windows;
    return windows != nullptr ? windows->m_FocusedWindow : -2;
}

// The simulated on-screen keyboard, driven as its user would.
void GUIPass_ResetKeyboard() { ResetKeyboardState(); }
void GUIPass_TypeOnKeyboard(MonoString* text)
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->SetText(ScriptingStringToStdString(text).c_str());
}
void GUIPass_PressKeyboardDone()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->TextFieldShouldReturn();
}
// "type autocorrection multiline secure" of the shown keyboard, "none" without one.
MonoString* GUIPass_KeyboardSettings()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr || !keyboard->IsActive())
        return CreateScriptingStringOrEmpty("none");
    const KeyboardInputControl& input = keyboard->IsMultiline() ? keyboard->GetTextView() : keyboard->GetTextField();
    std::string text = std::to_string(input.keyboardType) + " " + std::to_string(input.autocorrectionType) + " "
        + (keyboard->IsMultiline() ? "1" : "0") + " " + (input.secure ? "1" : "0");
    return CreateScriptingStringOrEmpty(text.c_str());
}

void GUIPass_SetScreenSize(int width, int height)
{
    s_ScreenWidth = width;
    s_ScreenHeight = height;
}

// The authorization manager with only these grants and nothing pending (-1: the grants at start).
void GUIPass_ResetAuthorizations(int modes)
{
    GetUserAuthorizationManager().Reset(modes < 0 ? UserAuthorizationManager::kAuthorizedAtStart : modes);
}

// The fixture's bitmap font: letters 10 pixels wide, a space of 4, lines of 12.
MonoObject* GUIPass_BitmapFont() { return s_BitmapFont != nullptr ? ScriptingObjectOfObject(s_BitmapFont) : nullptr; }

MonoString* GUIPass_KeyboardText()
{
    std::string text;
    KeyboardGetText(text);
    return CreateScriptingStringOrEmpty(text.c_str());
}

bool RegisterHostCalls()
{
    static const bool registered = RegisterInternalCall("KestoEngineTests.GUIPass::Dispatch", (const void*)&GUIPass_Dispatch)
        && RegisterInternalCall("KestoEngineTests.GUIPass::TakeDrawnTextureWidths", (const void*)&GUIPass_TakeDrawnTextureWidths)
        && RegisterInternalCall("KestoEngineTests.GUIPass::FocusedWindow", (const void*)&GUIPass_FocusedWindow)
        && RegisterInternalCall("KestoEngineTests.GUIPass::DispatchWithDelta", (const void*)&GUIPass_DispatchWithDelta)
        && RegisterInternalCall("KestoEngineTests.GUIPass::ResetKeyboard", (const void*)&GUIPass_ResetKeyboard)
        && RegisterInternalCall("KestoEngineTests.GUIPass::TypeOnKeyboard", (const void*)&GUIPass_TypeOnKeyboard)
        && RegisterInternalCall("KestoEngineTests.GUIPass::PressKeyboardDone", (const void*)&GUIPass_PressKeyboardDone)
        && RegisterInternalCall("KestoEngineTests.GUIPass::KeyboardSettings", (const void*)&GUIPass_KeyboardSettings)
        && RegisterInternalCall("KestoEngineTests.GUIPass::KeyboardText", (const void*)&GUIPass_KeyboardText)
        && RegisterInternalCall("KestoEngineTests.GUIPass::BitmapFont", (const void*)&GUIPass_BitmapFont)
        && RegisterInternalCall("KestoEngineTests.GUIPass::SetScreenSize", (const void*)&GUIPass_SetScreenSize)
        && RegisterInternalCall("KestoEngineTests.GUIPass::ResetAuthorizations", (const void*)&GUIPass_ResetAuthorizations);
    return registered;
}

// GUI drawing on the recording device, the GUI manager, a driver behaviour with OnGUI and the
// game skin in the built-in resources.
class GUIBindingsPasses : public IMGUITests::GUIDrawingTest
{
protected:
    void SetUp() override
    {
        // The drawing classes and the script classes, registered together once per suite.
        if (Object::FindClassInfo(114) == nullptr)
            IMGUITests::InstallGUIDrawingClassImplementations();
        ASSERT_TRUE(s_Registered);
        ASSERT_TRUE(EnsureScriptComponentsReady());
        GUIDrawingTest::SetUp();
        ASSERT_TRUE(RegisterHostCalls());
        s_Device = &m_Device;
        s_BitmapFont = m_Font;
        InstallIMGUI();
        CleanupGUIManager();
        InitGUIManager();
        GUIStyle::SetDefaultFont(m_Font);
        GetGUIControlState() = GUIControlState();

        m_Persistent = new PathNamePersistentManager(2);
        BuiltinResourceTable& table = GetDefaultResourceTable();
        table.Clear();
        table.SetResourcePath("gui test resources");
        table.SetEnabled(true);
        table.RegisterResource(11000, "GameSkin/GameSkin.guiskin", 114);
        table.Sort();
        const BuiltinResourceTable::Resource* skin = table.Find(114, "GameSkin/GameSkin.guiskin");
        ASSERT_NE(nullptr, skin);
        MonoScript* skinScript = Script("GUISkin", "KestoEngine", "KestoEngine.dll");
        // ScriptableObject.CreateInstance finds the skin class's script through the manager.
        RegisterMonoScript(*skinScript);
        MonoBehaviour* gameSkin = AddBehaviour(nullptr, skinScript, skin->instanceID);
        ASSERT_NE(nullptr, gameSkin);
        gameSkin->SetName("GameSkin");

        Kesto::GameObject& driver = *Make<Kesto::GameObject>();
        driver.SetName("GUI Bindings Driver");
        driver.SetSelfActiveInternal(false);
        driver.AwakeAfterLoad(4);
        driver.Activate();
        ASSERT_NE(nullptr, AddBehaviour(&driver, Script("GUIBindingsDriver", "KestoScripts", "KestoTestScripts.dll"), 0));
        m_Device.ClearCalls();
    }

    void TearDown() override
    {
        CleanupGUIManager();
        SetScriptGUIServices(ScriptGUIServices());
        SetGUIClipDeviceHooks(nullptr);
        s_Device = nullptr;
        s_BitmapFont = nullptr;
        GUIDrawingTest::TearDown();
        DestroyDefaultResourceTable();
        delete m_Persistent;
        m_Persistent = nullptr;
    }

    MonoScript* Script(const char* className, const char* nameSpace, const char* assembly)
    {
        MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
        script->SetNames(className, nameSpace, assembly);
        script->SetName(className);
        script->AwakeAfterLoad(4);
        m_Made.push_back(script->GetInstanceID());
        return script;
    }

    // A script component of the game object, or a loose one (a script object) without one.
    MonoBehaviour* AddBehaviour(Kesto::GameObject* gameObject, MonoScript* script, int32_t instanceID)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, instanceID, kMemBaseObject, kRegisterNow));
        behaviour->Reset();
        m_Made.push_back(behaviour->GetInstanceID());
        if (gameObject != nullptr)
            gameObject->AddComponentInternal(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script));
        behaviour->AwakeAfterLoad(4);
        return behaviour->GetInstance() != nullptr ? behaviour : nullptr;
    }

    PathNamePersistentManager* m_Persistent = nullptr;
};
} // namespace

TEST_F(GUIBindingsPasses, ManagedGUIBindingsTests)
{
    RunManagedTestClass("GUIBindingsTests");
}

TEST_F(GUIBindingsPasses, ManagedGUICoreTests)
{
    RunManagedTestClass("GUICoreTests");
}

TEST_F(GUIBindingsPasses, ManagedGUILayoutTests)
{
    RunManagedTestClass("GUILayoutTests");
}

TEST_F(GUIBindingsPasses, ManagedGUILayoutUtilityTests)
{
    RunManagedTestClass("GUILayoutUtilityTests");
}

TEST_F(GUIBindingsPasses, ManagedGUISlidersTests)
{
    RunManagedTestClass("GUISlidersTests");
}

TEST_F(GUIBindingsPasses, ManagedGUIButtonGridTests)
{
    RunManagedTestClass("GUIButtonGridTests");
}

TEST_F(GUIBindingsPasses, ManagedGUIWindowsTests)
{
    RunManagedTestClass("GUIWindowsTests");
}

TEST_F(GUIBindingsPasses, ManagedTextEditorTests)
{
    RunManagedTestClass("TextEditorTests");
}

TEST_F(GUIBindingsPasses, ManagedGUITextFieldTests)
{
    RunManagedTestClass("GUITextFieldTests");
    ResetKeyboardState();
}

TEST_F(GUIBindingsPasses, ManagedGUILayoutControlsTests)
{
    RunManagedTestClass("GUILayoutControlsTests");
}

TEST_F(GUIBindingsPasses, ManagedUserAuthorizationDialogTests)
{
    RunManagedTestClass("UserAuthorizationDialogTests");
    GUIPass_SetScreenSize(640, 960);
    GUIPass_ResetAuthorizations(-1);
}
