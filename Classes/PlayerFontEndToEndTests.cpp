#include "Classes/KestoAppController.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Fonts on the player's real start-up (KestoMain on the sample data): FreeType and the device's
// font map, the built-in default font and the sample text mesh, checked between frames in a
// child process.

namespace
{
    unsigned long long s_LastTick = 0;

    TextMesh* FindSampleText()
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(TextMesh::GetClassIDStatic(), &ids, false);
        for (int32_t id : ids)
            if (TextMesh* text = static_cast<TextMesh*>(Object::FindByInstanceID(id)))
                if (text->GetText() == "Kesto")
                    return text;
        return nullptr;
    }

    std::string CheckFonts()
    {
        if (GetFreeTypeLibrary() == nullptr)
            return "FreeType was not initialised";
        const OSFontMap* map = GetOSFontMap();
        if (map == nullptr || map->count(FontRef(EngineString("DejaVu Sans"), 0)) == 0)
            return "the font map does not hold DejaVu Sans";
        Font* font = GetBuiltinFont();
        if (font == nullptr || !font->IsDynamic())
            return "the default font did not load from the built-in resources";
        if (font->m_FontNames.empty() || font->m_FontNames[0] != "DejaVu Sans")
            return "the default font's data did not open as DejaVu Sans";
        TextMesh* text = FindSampleText();
        if (text == nullptr)
            return "the sample text is not loaded";
        Mesh* mesh = text->GetMesh();
        if (mesh == nullptr || mesh->GetVertexCount() != 4 * 5 + 4 || mesh->GetIndexBuffer().size() != 5 * 6 * 2)
            return "the sample text's mesh does not have five quads";
        const AABB& box = mesh->GetLocalAABB();
        if (std::abs(box.GetCenter().x) > 0.01f || box.GetExtent().x < 1.5f || box.GetExtent().x > 2.2f)
            return "the sample text is not centred and about half the frame wide";
        for (const char* c = "Kesto"; *c != 0; ++c)
            if (!font->HasCharacterInTexture(*c, 0, 0))
                return std::string("the glyph ") + *c + " is not in the font texture";
        const MeshRenderer* renderer = static_cast<const MeshRenderer*>(
            text->GetGameObject().QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
        if (renderer == nullptr || renderer->GetSharedMesh() != PPtr<Mesh>(mesh))
            return "the mesh renderer does not draw the text's mesh";
        return "";
    }

    bool LogReports(const char* text)
    {
        std::ifstream in(::testing::TempDir() + "e2e-fonts.log");
        std::stringstream all;
        all << in.rdbuf();
        return all.str().find(text) != std::string::npos;
    }

    int s_Result = 1;

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheFonts()
    {
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick != 3)
                return;
            std::string problem = CheckFonts();
            for (const char* error : { "Could not initialize FreeType", "Failed to load font from memory" })
                if (problem.empty() && LogReports(error))
                    problem = std::string("the log reports \"") + error + "\"";
            s_Result = problem.empty() ? 0 : 1;
            if (problem.empty())
                fprintf(stderr, "e2e: fonts and the sample text are ready in the player\n");
            else
                fprintf(stderr, "e2e failed: %s\n", problem.c_str());
        });
        RunSamplePlayerAndExit("e2e-fonts", 5, &s_Result);
    }
}

TEST(PlayerFontEndToEnd, FreeTypeTheFontMapAndTheSampleTextAreReadyInThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheFonts(), ::testing::ExitedWithCode(0), "e2e: fonts and the sample text are ready in the player");
}
