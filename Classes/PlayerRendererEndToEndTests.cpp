/*
 * Loads the sample scene in a child process, looks up its mesh renderers by object name and checks
 * how they are registered, ordered and culled. The expected node count is worked out from the
 * loaded renderers themselves, while the named ones are tested individually for handle, material,
 * visibility and mesh. The checks build on each other: the first failure returns its text at once,
 * so later lines can use the pointers tested before them. An empty string means that everything
 * held.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

// The sample scene's mesh renderers in the player's real start-up (KestoMain on the sample
// data), checked on the main run loop of a child process after two frames.

namespace
{
    MeshRenderer* FindRenderer(const char* objectName)
    {
        return FindLoadedObject<MeshRenderer>(objectName);
    }

    std::string CheckRenderers()
    {
        MeshRenderer* sample = FindRenderer("Sample Object");
        MeshRenderer* wide = FindRenderer("Sample Wide Cube");
        MeshRenderer* disabled = FindRenderer("Sample Disabled Cube");
        MeshRenderer* behind = FindRenderer("Sample Cube Behind The Camera");
        MeshRenderer* quad = FindRenderer("Sample Transparent Quad");
        if (sample == nullptr || wide == nullptr || disabled == nullptr || behind == nullptr || quad == nullptr)
            return "the sample scene's five mesh renderers were not loaded";
        CullingScene* scene = GetScenePtr();
        if (scene == nullptr)
            return "the player has no culling scene";
        // Each enabled, renderable renderer once (the quad, the lit cube, the sample box, the text and
        // the particles among them), the disabled one not at all.
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(Renderer::GetClassIDStatic(), &ids, false);
        size_t enabled = 0;
        // An id that no longer resolves to a renderer is skipped. The game object's pointer is
        // tested before its active state is read, so a renderer without one counts as 0.
        for (int32_t id : ids)
            if (Renderer* renderer = dynamic_cast<Renderer*>(Object::FindByInstanceID(id)))
                enabled += renderer->GetEnabled() && renderer->IsRenderable() && renderer->GetGameObjectPtr() != nullptr &&
                        renderer->GetGameObject().IsActive() ? 1 : 0;
        // The box is looked up by name as well, because matching counts alone would not reveal
        // that it failed to load: it would be absent from both sides.
        if (FindRenderer("Sample Box") == nullptr || size_t(scene->GetNodeCount()) != enabled)
            return "the culling scene holds " + std::to_string(scene->GetNodeCount()) + " nodes, expected " + std::to_string(enabled);
        // Goes from renderer to handle to node and back to the renderer, which catches a stale or
        // swapped handle that the node count would miss.
        for (MeshRenderer* renderer : { sample, wide, behind, quad })
            if (!renderer->IsInScene() || scene->GetNode(renderer->GetSceneHandle()).renderer != renderer)
                return "an enabled renderer is not registered under its handle";
        // A pending update could still add the renderer later, so being absent from the scene now
        // is not enough.
        if (disabled->IsInScene() || disabled->IsSceneUpdatePending())
            return "the disabled renderer is registered";
        if (sample->GetCachedMesh() == nullptr || sample->GetMaterialCount() != 1 || sample->GetMaterial(0).IsNull())
            return "the sample object's renderer has no mesh or material";
        if (!sample->IsVisibleInScene() || !wide->IsVisibleInScene())
            return "the cubes in front of the main camera are not visible in the scene";
        // The quad's material takes the transparent subshader's queue: drawn after the cubes.
        Kesto::Material* tint = nullptr;
        // The material is read only when there is exactly one. With any other count the pointer
        // stays null and the next check reports it.
        if (quad->GetMaterialCount() == 1)
            tint = quad->GetMaterial(0);
        if (tint == nullptr || tint->GetActualRenderQueue() != 3000)
            return "the quad's material is not in the transparent queue";
        Texture* checker = tint->GetTexture(ShaderPropertyID("_MainTex"));
        if (checker == nullptr || strcmp(checker->GetName(), "Sample Checker") != 0)
            return "the quad's material does not have the shared assets' checker";
        Kesto::Material* cubes = sample->GetMaterial(0);
        // Lower queues draw first. The quad's is known to be 3000 here, so the cubes' has to be
        // 2999 or less.
        if (cubes == nullptr || cubes->GetActualRenderQueue() >= tint->GetActualRenderQueue())
            return "the cubes' material does not come before the quad's";
        if (!quad->IsVisibleInScene())
            return "the quad in front of the main camera is not visible in the scene";
        // This renderer was found registered above, so its being invisible comes from culling and
        // not from a missing node.
        if (behind->IsVisibleInScene())
            return "the cube behind the camera is visible";
        // Tested both ways: the wide cube must have a scaled copy of its mesh, and the sample
        // object must do without one.
        if (wide->GetScaledMesh() == nullptr || sample->GetScaledMesh() != nullptr)
            return "the scaled cube was not drawn through its private copy";
        return "";
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheRenderers()
    {
        // The pass line is also the pattern that the test below searches for, so the two texts
        // have to change together.
        RunCheckedSamplePlayer({ .name = "e2e-renderers", .frames = 5, .steps = { { 3, &CheckRenderers } },
            .passLine = "e2e: the sample scene's renderers are registered, culled and drawn" });
    }
}

TEST(PlayerRendererEndToEnd, TheSampleSceneRenderersAreRegisteredCulledAndDrawn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheRenderers(), ::testing::ExitedWithCode(0),
        "e2e: the sample scene's renderers are registered, culled and drawn");
}
