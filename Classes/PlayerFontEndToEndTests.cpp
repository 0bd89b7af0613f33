/*
 * Runs the player in a child process and, at a step between its frames, inspects the live font
 * objects from inside it. Each check hands back a string, empty for success or else the first
 * problem found. The font checks come first and the log is searched only if they pass. The parent
 * test sees just the exit code and the text on stderr.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include <gtest/gtest.h>
#include <string>

// Fonts on the player's real start-up (KestoMain on the sample data): FreeType and the device's
// font map, the built-in default font and the sample text mesh, checked between frames in a
// child process.

namespace
{
    // Names the run and also locates its log, so the launch and the log search must share it.
    const char* const kRunName = "e2e-fonts";

    // Picks the text mesh by its exact content; null if no loaded one reads "Kesto".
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

    // The order matters: each pointer is tested before a later check dereferences it.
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
        // Five letters at four vertices each make 20, and the mesh carries four more, so 24; the
        // index buffer size must be 5 * 6 * 2 = 60.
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

    // The fonts, and a log without font errors so far.
    std::string CheckFontsAndTheLog()
    {
        std::string problem = CheckFonts();
        // An earlier problem is kept, since the empty test short-circuits before the log is read.
        for (const char* error : { "Could not initialize FreeType", "Failed to load font from memory" })
            if (problem.empty() && CountInTextFile(SamplePlayerLogPath(kRunName), error) != 0)
                problem = std::string("the log reports \"") + error + "\"";
        return problem;
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheFonts()
    {
        // The check is set for step 3 of a 5-frame run, so the player is still running when it
        // looks at the objects.
        RunCheckedSamplePlayer({ .name = kRunName, .frames = 5, .steps = { { 3, &CheckFontsAndTheLog } },
            .passLine = "e2e: fonts and the sample text are ready in the player" });
    }
}

TEST(PlayerFontEndToEnd, FreeTypeTheFontMapAndTheSampleTextAreReadyInThePlayer)
{
    // The threadsafe style re-executes the test binary for the child, so the player starts in a
    // fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's stderr and must stay in step with passLine above.
    EXPECT_EXIT(RunPlayerAndCheckTheFonts(), ::testing::ExitedWithCode(0), "e2e: fonts and the sample text are ready in the player");
}
