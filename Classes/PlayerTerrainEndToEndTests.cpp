/*
 * Follows the sample terrain in a child player from its data through physics to drawing, at frame
 * 3. One function checks the heightmap, splat maps, collider and the managed component, whose
 * renderer records it reads through Mono. It gets the height of the terrain's middle from the
 * heightmap, the terrain manager and a ray cast, and the three must agree. The frame hook then
 * searches the log for known errors and for two script lines. The first problem ends the child
 * with code 1; otherwise the hook prints the pass line and the player runs on to its normal end.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// The sample terrain as the player's real start-up loads it with the first scene: the terrain
// manager's slot, the base map, the physics height field under the collider, the height query
// and the terrain component's renderers per camera, checked on the main run loop of a child process between frames.

namespace
{
    // The frame hook receives only the frame number, so the log's path reaches it through this
    // static.
    std::string s_LogPath;

    // Gives the first loaded object whose name matches exactly, or null. The search is limited to
    // T and the classes derived from it, which is what makes the static cast valid.
    template<class T>
    T* FindNamed(const char* name)
    {
        dynamic_array<Object*> objects;
        Object::FindAllDerivedObjectPointers(T::GetClassIDStatic(), &objects, false);
        for (Object* object : objects)
            if (strcmp(object->GetName(), name) == 0)
                return static_cast<T*>(object);
        return nullptr;
    }

    // The records of the game object's managed terrain component, one per camera drawing it;
    // -1 without the component.
    int TerrainComponentRecordCount(Kesto::GameObject& go)
    {
        for (int i = 0; i < go.GetComponentCount(); ++i)
        {
            Kesto::Component& component = go.GetComponentAtIndex(i);
            // The class has to match before the cast to MonoBehaviour below.
            if (component.GetClassID() != MonoBehaviour::GetClassIDStatic())
                continue;
            // A behaviour without a managed instance leaves the class null and is passed over.
            MonoObject* instance = static_cast<MonoBehaviour&>(component).GetInstance();
            MonoClass* klass = instance != nullptr ? mono_object_get_class(instance) : nullptr;
            if (klass == nullptr || strcmp(mono_class_get_name(klass), "Terrain") != 0)
                continue;
            // The records live in a managed list in this field. Each lookup from here on runs only
            // if the one before it gave a result, so a missing field, an unset list or a missing
            // property all end in -1.
            MonoClassField* field = mono_class_get_field_from_name(klass, "m_CameraRenderers");
            MonoObject* list = nullptr;
            if (field != nullptr)
                mono_field_get_value(instance, field, &list);
            // The number is taken from the list's public property, so nothing here depends on how
            // the list is laid out in memory.
            MonoProperty* count = list != nullptr ? mono_class_get_property_from_name(mono_object_get_class(list), "Count") : nullptr;
            MonoObject* boxed = count != nullptr ? mono_property_get_value(count, list, nullptr, nullptr) : nullptr;
            // The property's value comes back as a boxed object, so the int has to be unboxed. The
            // first matching component decides the result; later ones are not looked at.
            return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
        }
        return -1;
    }

    std::string CheckTerrain()
    {
        const ITerrainManager* manager = GetTerrainManager();
        if (manager == nullptr)
            return "the terrain manager's slot is empty";
        TerrainData* terrain = FindNamed<TerrainData>("Sample Terrain Data");
        if (terrain == nullptr)
            return "the sample terrain data was not loaded with the first scene";
        const Heightmap& heightmap = terrain->GetHeightmap();
        // 129 samples along a side make 128 cells: 16 / 128 = 0.125 units in x and 14 / 128 =
        // 0.109375 in z.
        if (heightmap.GetWidth() != 129 || heightmap.GetHeight() != 129 || heightmap.GetSize() != Vector3f(16, 8, 14))
            return "the heightmap is not 129 x 129 samples over 16 x 8 x 14";
        SplatDatabase& splats = terrain->GetSplatDatabase();
        if (splats.GetDepth() != 2 || splats.GetAlphamapTexture(0) == nullptr)
            return "the terrain does not have its two splat layers and their alpha map";
        Texture2D* basemap = splats.GetBasemap();
        // Having the texture object is not enough: it must also carry an instance id, not be
        // waiting for a rebuild and already be uploaded.
        if (basemap == nullptr || basemap->GetInstanceID() == 0 || splats.IsBasemapDirty() || !basemap->IsUploaded())
            return "the base map was not built and uploaded at the load";
        if (heightmap.GetPhysicsHeightField() == nullptr)
            return "the heightmap has no physics height field";

        Kesto::GameObject* go = FindNamed<Kesto::GameObject>("Sample Terrain");
        // The lookup by exact class allows the static cast, and a missing game object simply gives
        // a null collider for the next check.
        TerrainCollider* collider = go != nullptr ? static_cast<TerrainCollider*>(go->QueryComponentExactClass(TerrainCollider::GetClassIDStatic())) : nullptr;
        if (collider == nullptr || collider->GetShape() == nullptr || collider->GetShape()->isHeightField() == nullptr)
            return "the terrain collider has no height-field shape";
        // The middle of the terrain, at (-26, -2, 22) + (8, 0, 7).
        const Vector3f middle(-18, 0, 29);
        float height = 0;
        if (!manager->GetInterpolatedHeight(terrain, Vector3f(-26, -2, 22), middle, height))
            return "the terrain manager finds no height in the terrain's middle";
        // The point lies halfway along both sides: (-18 + 26) / 16 = 0.5 and (29 - 22) / 14 = 0.5.
        // The heightmap knows nothing of the terrain's position, so its y of -2 is added: a height
        // of 3 in the map becomes 1 in the world.
        const float expected = -2 + heightmap.GetInterpolatedHeight(0.5f, 0.5f);
        if (std::fabs(height - expected) > 1e-4f)
            return "the terrain manager's height is not the heightmap's";
        RaycastHit hit;
        // The ray runs from y = 50 down to -50, past the terrain's whole range of -2 to 6, with
        // every layer bit set. Another collider above the middle would be hit first and fail the
        // comparison. The hit point comes from the physics shape and is allowed 0.01 where the
        // manager's height is allowed 0.0001.
        if (!GetPhysicsManager().Raycast(Ray(Vector3f(middle.x, 50, middle.z), Vector3f(0, -1, 0)), 100, hit, 0xffffffffu) ||
            hit.collider != collider || std::fabs(hit.point.y - expected) > 0.01f)
            return "a ray down the terrain's middle does not meet its collider at the heightmap's height";
        if (!terrain->HasUser(go))
            return "the terrain component is not a user of its data";
        // Asks for records of at least two cameras; the -1 for a missing component or list fails
        // here too.
        if (TerrainComponentRecordCount(*go) < 2)
            return "the cameras do not draw the terrain through the terrain component's renderers";
        return "";
    }

    // After the load and two frames: the terrain as the player has it, and a log without terrain
    // errors. A failure ends the child at once.
    void CheckAtTheThirdFrame(unsigned long long frame)
    {
        // The hook is called for other frames as well, but the check and its pass line belong to
        // this one alone.
        if (frame != 3)
            return;
        std::string problem = CheckTerrain();
        // Once a problem is known the log is no longer searched, so the message printed is that of
        // the first failure.
        for (const char* error : { "Terrain splat", "splatdatabase alphamap", "Unable to find shaders used for the terrain engine",
                 "Failed to get pixels of splat texture", "heightmap does not match" })
            if (problem.empty() && CountInTextFile(s_LogPath, error) != 0)
                problem = std::string("the log reports a terrain error: ") + error;
        // The sample terrain's script through the component: a density of 2 kept at 1, and the
        // hill's height (the heightmap's, without the terrain's own height).
        if (problem.empty() && CountInTextFile(s_LogPath, "terrain detailDensity=1 ") != 1)
            problem = "the terrain script did not log a detail density of 1 once";
        if (problem.empty() && CountInTextFile(s_LogPath, "terrain InterpolatedHeightAt hill=5.750 ") != 1)
            problem = "the terrain script did not log the hill's height once";
        if (!problem.empty())
        {
            fprintf(stderr, "e2e failed: %s\n", problem.c_str());
            // Needed before _exit, which ends the process without flushing the C streams or
            // running exit handlers.
            fflush(stderr);
            _exit(1);
        }
        fprintf(stderr, "e2e: the sample terrain is loaded, collides and is drawn in the player\n");
    }

    void RunPlayerAndCheckTheTerrain()
    {
        // Has to be set before the player starts, because the hook reads it while the player runs.
        s_LogPath = ::testing::TempDir() + "e2e-terrain.log";
        RunSamplePlayerWithFrameHookAndExit(s_LogPath, 5, &CheckAtTheThirdFrame);
    }
}

TEST(PlayerTerrainEndToEnd, TheSampleTerrainIsLoadedCollidesAndIsDrawnByThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pass line alone is not enough: the player must also get from frame 3 to its end and exit
    // with 0.
    EXPECT_EXIT(RunPlayerAndCheckTheTerrain(), ::testing::ExitedWithCode(0), "e2e: the sample terrain is loaded, collides and is drawn in the player");
}
