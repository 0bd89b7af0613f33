/*
 * Draws the same style twice into a small render target, once whole and once cut by a group's
 * clip, and reads the pixels back. They are checked first against colours worked out from the
 * style and then, channel by channel, against a stored PNG. The fixture registers the classes and
 * installs the GUI services before any object is made, and TearDown takes them down again before
 * the base fixture's own. Objects made by the helpers and by the shader lookup are noted in
 * s_Made, which is how TearDown finds them.
 */
#include "Classes/CameraPixelTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <png.h>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/GetFonts.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIInstall.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// A button drawn by its style on the OpenGL ES 2.0 device over Mesa, against a reference image
// made once with this test (KESTO_WRITE_GUI_REFERENCE=1) and checked by eye.
namespace
{
    const int kWidth = 96, kHeight = 48;

    // The environment variable wins. Otherwise the folder is cut from this file's compiled path at
    // the last "/Classes/", so "/src/Classes/A.cpp" gives "/src".
    std::string SourceFolder()
    {
        if (const char* folder = getenv("KESTO_SOURCE_DIR"))
            return folder;
        const std::string file = __FILE__;
        return file.substr(0, file.rfind("/Classes/"));
    }

    std::string ReferencePath() { return SourceFolder() + "/Classes/TestData/GUIButtonReference.png"; }

    // Instance IDs, not pointers: an object that is already gone by TearDown is simply not found,
    // where a pointer to it would dangle.
    std::vector<int> s_Made;

    // Installed as the GUI's shader lookup, which takes a plain function, so it can't reach the
    // fixture and notes its shaders in the file-level list.
    Shader* ShaderFromSampleData(const char* name)
    {
        std::ifstream in(SourceFolder() + "/tools/data-builder/Shaders/" + name);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        shader->Reset();
        shader->SetScriptText(EngineString(text.c_str(), text.size()));
        s_Made.push_back(shader->GetInstanceID());
        return shader;
    }

    // Gives the first font path that ends in the name, or an empty string when none does. The
    // length test comes first so that the subtraction can't wrap below zero for a path shorter
    // than the name.
    std::string InstalledFontFile(const char* fileName)
    {
        dynamic_array<EngineString> paths;
        GetFontFilePaths(paths);
        for (const EngineString& path : paths)
            if (path.size() > strlen(fileName) && path.compare(path.size() - strlen(fileName), strlen(fileName), fileName) == 0)
                return std::string(path.c_str());
        return std::string();
    }

    class GUIStylePixels : public PlayerCameraPixels
    {
    protected:
        void SetUp() override
        {
            // The start-up registers the classes: fonts, meshes, shaders and materials with theirs.
            InstallMeshClassImplementation();
            InstallFontClassImplementation();
            InstallShaderClassImplementation();
            InstallMaterialClassImplementation();
            PlayerCameraPixels::SetUp();
            ShaderLang::InstallShaderLangServices();
            InstallIMGUI();
            InitializeBuiltinTextures();
            SetGUIShaderLookup(&ShaderFromSampleData);
            // The GUI state is shared by the whole process, so the case starts by clearing what an
            // earlier one may have left.
            CleanupGUIState();
        }
        void TearDown() override
        {
            // The GUI state, GUI materials, default font and cached text meshes are cleared before
            // the loop destroys the fonts, textures and shaders of this test. The base TearDown
            // comes last, as the base SetUp came before the GUI services.
            CleanupGUIState();
            CleanupGUIMaterials();
            SetGUIShaderLookup(nullptr);
            GUIStyle::SetDefaultFont(nullptr);
            CachedTextMesh::Flush();
            for (int id : s_Made)
                if (Object* object = Object::FindByInstanceID(id))
                    DestroyObjectImmediate(object);
            s_Made.clear();
            // The default shader made on the way belongs to this test's device.
            CleanupShaders();
            ResetBuiltinTextures();
            SetScriptGUIServices(ScriptGUIServices());
            SetGUIClipDeviceHooks(nullptr);
            PlayerCameraPixels::TearDown();
        }

        template<class T>
        T* MakeObject()
        {
            // T needs its class registered, which SetUp does first. Reset runs before the caller
            // fills anything in, so it can't undo the caller's values.
            T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            object->Reset();
            s_Made.push_back(object->GetInstanceID());
            return object;
        }

        // An 8 x 8 background: a two-texel dark border around a light blue face.
        Texture2D* MakeBackground()
        {
            Texture2D* texture = MakeObject<Texture2D>();
            texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0);
            ColorRGBA texels[64];
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    // Columns and rows 0, 1, 6 and 7 are border, which leaves a 4 x 4 face at 2 to
                    // 5. The two texels match the style's border of 2.
                    const bool border = x < 2 || y < 2 || x > 5 || y > 5;
                    texels[y * 8 + x] = border ? ColorRGBA(0.1f, 0.1f, 0.3f, 1) : ColorRGBA(0.4f, 0.6f, 1.0f, 1);
                }
            texture->SetPixels(0, 0, 8, 8, 64, texels, 0);
            texture->SetFilterMode(0);
            texture->UpdateImageData();
            return texture;
        }

        // Builds a dynamic font that carries the file's bytes. No glyph table is filled in here,
        // because a dynamic font makes its glyphs as text needs them; the texture is there to hold
        // them.
        Font* MakeFont()
        {
            Font* font = MakeObject<Font>();
            Texture2D* texture = MakeObject<Texture2D>();
            std::ifstream in(InstalledFontFile("DejaVuSans.ttf"), std::ios::binary);
            const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            font->m_FontData.assign(data.begin(), data.end());
            font->m_ConvertCase = Font::kDynamicFont;
            font->m_FontSize = 16;
            font->m_Ascent = 16.0f;
            font->m_LineSpacing = 16.0f;
            font->m_FontNames.push_back(EngineString("Arial"));
            font->m_Texture = PPtr<Texture>(texture);
            // Comes after every field is set, so that the font wakes with its data, size and
            // texture in place.
            font->AwakeAfterLoad(0);
            return font;
        }
    };
}

TEST_F(GUIStylePixels, AButtonDrawnByItsStyleMatchesItsReference)
{
    // The reference's text was drawn with this font, and another one would give other glyph
    // pixels, so the case is skipped where the font isn't installed.
    if (InstalledFontFile("DejaVuSans.ttf").empty())
        GTEST_SKIP() << "no DejaVu Sans";
    RenderTexture* target = static_cast<RenderTexture*>(
        Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    // The target goes on the base fixture's list, not on s_Made.
    made.push_back(target->GetInstanceID());
    target->SetWidth(kWidth);
    target->SetHeight(kHeight);
    target->SetColorFormat(kRTFormatARGB32);
    target->SetDepthFormat(0);
    ASSERT_TRUE(target->Create());
    // This colour is the later background check: 0.2, 0.6 and 0.4 times 255 give 51, 153 and 102.
    Fill(target, ColorRGBA(0.2f, 0.6f, 0.4f, 1), 1.0f);

    GUIStyle style;
    style.m_Normal.background = PPtr<Texture2D>(MakeBackground());
    style.m_Normal.textColor = ColorRGBA(1, 1, 1, 1);
    // Equal to the texture's dark frame, so the frame keeps its two pixels while the face
    // stretches: a 48 x 24 button has a 44 x 20 face.
    style.m_Border = RectOffset(2, 2, 2, 2);
    // Leaves 40 x 16 for the text, just the font's line height of 16.
    style.m_Padding = RectOffset(4, 4, 4, 4);
    style.m_Alignment = 4;
    style.m_Font = PPtr<Font>(MakeFont());
    GUIContent& content = GetSharedGUIContent();
    content.m_Text = UTF16String("OK");
    // The content object is shared, so the tooltip and image are cleared too and nothing left by
    // an earlier user gets drawn.
    content.m_Tooltip.Clear();
    content.m_Image = 0;

    // One repaint: the root clip sets the device up for the target, then the button and a
    // second one that the clip of a group cuts in half.
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetEvent();
    event.type = kGUIEventRepaint;
    // Outside every rectangle drawn, so no button counts as under the mouse and the normal state,
    // the only one filled in, is used.
    event.mousePosition = Vector2f(-100, -100);
    state.m_ClipState.BeginOnGUI(event);
    style.Draw(state, Rectf(8, 8, 48, 24), content, false, false, false, false);
    // Drawing inside the group is relative to its corner, so the rectangle at (0, 0) lands at (64,
    // 8). It would reach x 96, but the group ends at 80 and the right 16 of its 32 pixels are
    // lost. Its height of 24 fits in the group's 32.
    state.m_ClipState.Push(event, Rectf(64, 8, 16, 32), Vector2f(), Vector2f(), false);
    style.Draw(state, Rectf(0, 0, 32, 24), content, false, false, false, false);
    state.m_ClipState.Pop(event);
    state.m_ClipState.EndOnGUI(event);

    // Rows from the top, as the reference is stored.
    std::vector<uint8_t> rgb(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // Read counts rows from the bottom, so y 0 takes row 47 and y 47 takes row 0.
            const Pixel p = Read(*target, x, kHeight - 1 - y);
            uint8_t* out = &rgb[(y * kWidth + x) * 3];
            out[0] = uint8_t(p.r);
            out[1] = uint8_t(p.g);
            out[2] = uint8_t(p.b);
        }

    // Such a run replaces the reference and then compares against the file it has just written, so
    // only the colour checks below can still catch a wrong drawing.
    if (getenv("KESTO_WRITE_GUI_REFERENCE") != nullptr)
    {
        png_image image;
        memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGB;
        // A row stride of 0 tells libpng that the rows are tightly packed, as they are in rgb.
        ASSERT_TRUE(png_image_write_to_file(&image, ReferencePath().c_str(), 0, rgb.data(), 0, nullptr));
    }

    // Pixels that follow from the style: the clear colour outside, the border's texel
    // (0.1, 0.1, 0.3) at the button's edge, the face (0.4, 0.6, 1.0) inside it away from the text,
    // and the second button's right half cut by the group's clip (x 64 to 80).
    const auto at = [&](int x, int y) { return Pixel { rgb[(y * kWidth + x) * 3], rgb[(y * kWidth + x) * 3 + 1], rgb[(y * kWidth + x) * 3 + 2], 255 }; };
    ExpectNear(Pixel { 51, 153, 102, 255 }, at(2, 2), "background");
    // 0.1 and 0.3 times 255 are 25.5 and 76.5, rounded to 26 and 77. The button starts at x 8, so
    // this is its outermost column, at a height clear of the corners.
    ExpectNear(Pixel { 26, 26, 77, 255 }, at(8, 20), "the left border");
    // The border covers x and y 8 and 9, so (12, 12) is in the face, at the corner of the padded
    // area and away from the centred text.
    ExpectNear(Pixel { 102, 153, 255, 255 }, at(12, 12), "the face");
    ExpectNear(Pixel { 26, 26, 77, 255 }, at(64, 20), "the clipped button's left border");
    // Inside the 64 to 96 that the second button would cover unclipped, but past the clip's edge
    // at 80, so the clear colour must still be there.
    ExpectNear(Pixel { 51, 153, 102, 255 }, at(84, 20), "cut by the group's clip");

    const RGBFile reference = ReadPNGFileAsRGB(ReferencePath());
    ASSERT_TRUE(reference.ok) << ReferencePath();
    // The sizes must agree before the loop, which indexes the reference with positions in rgb.
    ASSERT_EQ(unsigned(kWidth), reference.width);
    ASSERT_EQ(unsigned(kHeight), reference.height);
    // Counts channels, not pixels. A difference of up to 2 is let through as rounding, but not one
    // channel may be further off.
    int differing = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
        if (std::abs(int(rgb[i]) - int(reference.pixels[i])) > 2)
            ++differing;
    EXPECT_LE(differing, 0) << "channels differing from the reference by more than 2";
}
