/*
 * Builds a small engine around each GUI drawing test: graphics caps, a test device, registered
 * classes, a scene, built-in textures, shaders read from the source tree and a font with known
 * metrics. SetUp creates these in dependency order and TearDown takes them down again, because
 * nearly all of it is global state that would leak into the next test. The helpers then make
 * textures, styles and content, open and close a GUI pass, and read back the vertices the device
 * received.
 */
#include "Runtime/IMGUI/IMGUITestSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace IMGUITests
{
namespace
{
    // Points at the running test's m_Made, so shaders loaded on demand are destroyed with its
    // other objects; null between tests.
    std::vector<int>* s_Shaders = nullptr;

    std::string SourceFolder()
    {
        if (const char* folder = getenv("KESTO_SOURCE_DIR"))
            return folder;
        const std::string file = __FILE__;
        // Cuts the compiled path down to the root: "/src/Runtime/IMGUI/IMGUITestSupport.cpp" gives
        // "/src". The environment variable above takes precedence, for when the tests run away
        // from the tree they were built in.
        return file.substr(0, file.rfind("/Runtime/IMGUI/"));
    }

    // The built-in shader of that file name, parsed from the sample data's copy once per test.
    Shader* ShaderFromSampleData(const char* name)
    {
        std::ifstream in(SourceFolder() + "/tools/data-builder/Shaders/" + name);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that cannot be opened reads as empty text and ends in the
        // null return below.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.empty())
            return nullptr;
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        shader->Reset();
        shader->SetScriptText(EngineString(text.c_str(), text.size()));
        if (s_Shaders != nullptr)
            s_Shaders->push_back(shader->GetInstanceID());
        return shader;
    }
}

void InstallGUIDrawingClassImplementations()
{
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallFontClassImplementation();
    InstallTextMeshClassImplementation();
    InstallOverlayClassImplementations();
    InstallMaterialClassImplementation();
    InstallShaderClassImplementation();
}

void GUIDrawingTest::SetUp()
{
    ResetGraphicsCaps();
    GetGraphicsCaps().maxTextureSize = 4096;
    SetGfxDevice(&m_Device);
    ShaderLang::InstallShaderLangServices();
    ShaderLang::InitShaderLang();
    // Class registration lasts for the whole process, so only the first test does it. The
    // implementations are installed before RegisterAllClasses, and the rest of SetUp relies on
    // both.
    if (Object::FindClassInfo(Font::GetClassIDStatic()) == nullptr)
    {
        InstallGUIDrawingClassImplementations();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
        InstallComponentRequirementHooks();
    }
    // The message handler is rebuilt for every test, and its tables are built only after the two
    // classes have been initialised.
    CleanupMessageHandler();
    InitializeMessageHandler();
    MeshRenderer::InitializeClass();
    TextMesh::InitializeClass();
    BuildMessageHandlerTables();
    DestroyScene();
    CreateScene();
    InitializeBuiltinTextures();

    // Set before the shader lookup is installed, so that every shader it loads is recorded.
    s_Shaders = &m_Made;
    SetGUIShaderLookup(&ShaderFromSampleData);
    CleanupGUIState();
    GetGUIControlState() = GUIControlState();
    m_Font = MakeBitmapFont();
    GUIStyle::SetDefaultFont(m_Font);
    // Comes last, so a test counts only its own device calls and not those made during set-up.
    m_Device.ClearCalls();
}

void GUIDrawingTest::TearDown()
{
    CleanupGUIState();
    CleanupGUIMaterials();
    SetGUIShaderLookup(nullptr);
    GUIStyle::SetDefaultFont(nullptr);
    GetGUIControlState() = GUIControlState();
    CachedTextMesh::Flush();
    // Newest first, so an object goes before the older ones it may refer to. Looking each one up
    // by ID skips those already destroyed.
    for (size_t i = m_Made.size(); i-- > 0;)
        if (Object* object = Object::FindByInstanceID(m_Made[i]))
            DestroyObjectImmediate(object);
    m_Made.clear();
    // The vector belongs to the fixture, which is about to go away; a pointer left here would
    // dangle.
    s_Shaders = nullptr;
    Renderer::FlushPendingSceneUpdates();
    DestroyScene();
    ResetBuiltinTextures();
    ShaderLang::CleanupShaderLang();
    // The device outlives the objects, scene and textures, whose destruction may still need it.
    SetGfxDevice(nullptr);
    ResetGraphicsCaps();
}

// Only the size matters to the measuring tests; no pixels are written here.
Texture2D* GUIDrawingTest::MakeTexture(int width, int height)
{
    Texture2D* texture = Make<Texture2D>();
    texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0);
    return texture;
}

// Gives ASCII a metric that is easy to add up by hand: "ab cd" is 10 + 10 + 4 + 10 + 10 = 44 wide.
// Digits and punctuation get an entry with width 0, which lets tests cover characters without an
// advance.
Font* GUIDrawingTest::MakeBitmapFont()
{
    Font* font = Make<Font>();
    font->m_LineSpacing = 12.0f;
    for (int c = 0; c < 128; ++c)
    {
        CharacterInfo info;
        info.index = uint32_t(c);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        info.width = c == ' ' ? 4.0f : letter ? 10.0f : 0.0f;
        if (letter)
        {
            info.vert = Rectf(0, 0, 10, -10);
            // Each letter has its own column, 1/128 of the texture wide: 'a' is 97 and starts at
            // 97/128, so a vertex's u coordinate tells which letter it belongs to.
            info.uv = Rectf(float(c) / 128.0f, 0, 1.0f / 128.0f, 1);
        }
        font->m_CharacterRects.push_back(info);
    }
    // Runs after the metrics are filled in, as loading a font asset would do.
    font->AwakeAfterLoad(0);
    return font;
}

// The background texture makes every draw of this style submit a background, which tests must
// include in their counts.
GUIStyle GUIDrawingTest::MakeStyle()
{
    GUIStyle style;
    style.m_Normal.background = PPtr<Texture2D>(MakeTexture(32, 32));
    style.m_Normal.textColor = ColorRGBA(1, 1, 1, 1);
    return style;
}

// The event is filled in before the clip stack reads it, and the delta is cleared so no movement
// carries over from an earlier pass. Each call needs a matching EndPass.
void GUIDrawingTest::BeginPass(int type, const Vector2f& mouse)
{
    InputEvent& event = Event();
    event.type = type;
    event.mousePosition = mouse;
    event.delta = Vector2f();
    State().m_ClipState.BeginOnGUI(event);
}

void GUIDrawingTest::EndPass()
{
    State().m_ClipState.EndOnGUI(Event());
}

// Returns the one shared content object, so the next call overwrites it; use the result at once
// and never hold two.
GUIContent& GUIDrawingTest::Content(const char* text, Texture2D* image, const char* tooltip)
{
    GUIContent& content = GetSharedGUIContent();
    content.m_Text = UTF16String(text);
    content.m_Tooltip = UTF16String(tooltip);
    content.m_Image = image != nullptr ? image->GetInstanceID() : 0;
    return content;
}

// Sees only the last chunk sent to the device, so clear or draw accordingly before reading. The
// bytes are copied into real vertices instead of being cast, which avoids alignment trouble, and
// an empty chunk skips the copy.
std::vector<ColoredTexturedVertex> GUIDrawingTest::LastVertices() const
{
    const dynamic_array<uint8_t>& bytes = m_Device.GetLastChunkVertices();
    std::vector<ColoredTexturedVertex> vertices(bytes.size() / sizeof(ColoredTexturedVertex));
    if (!vertices.empty())
        memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(ColoredTexturedVertex));
    return vertices;
}
}
