/*
 * Adds the scripted object, a quad that inverts the colours behind it, a trail and a parented pair
 * of particle systems to the scene's object list. One running local ID is passed by reference
 * through the helpers, so IDs follow the order of the calls, and a part that is skipped shifts the
 * IDs of those after it. The quad mesh and the vertex colour shader are looked up by name in the
 * list and have to be there already, while the grab shader is made here.
 */
#include "tools/sample-data/SampleSceneApi.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleScripts.h"
#include "tools/sample-data/SampleShaders.h"

namespace
{
    const int32_t kFirstSceneApiLocalID = 9700;

    // Lists the object and then its components in index order. Call it once all components are on
    // the object, since one added later would get no entry and no ID.
    void AddObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }

    // Returns the first match in list order, or null. The qualified GetName reads the name stored
    // in the object, because a shader's own GetName gives its declared name only once it is
    // parsed.
    Shader* FindShaderNamed(const std::vector<ObjectToWrite>& objects, const char* name)
    {
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->IsDerivedFrom(Shader::GetClassIDStatic()) &&
                strcmp(static_cast<Shader*>(entry.object)->NamedObject::GetName(), name) == 0)
                return static_cast<Shader*>(entry.object);
        return nullptr;
    }

    // Lists the material at once, so its ID comes before those of the object that uses it. On
    // failure it returns null and uses up no ID.
    Kesto::Material* NewMaterial(const char* name, Shader* shader, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        Kesto::Material* material = static_cast<Kesto::Material*>(
            Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (material == nullptr)
            return nullptr;
        material->Reset();
        material->SetName(name);
        material->SetShader(shader);
        objects.push_back({ material, localID++ });
        return material;
    }

    // Over the main camera's background (51, 153, 102): the grabbed colour inverted, (204, 102, 153).
    void AddGrabQuad(int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        Mesh* quad = FindNamedSampleObject<Mesh>(objects, "Sample Quad");
        Shader* grab = MakeSampleShaderFromFile(std::string("Shaders/GrabInvert.shader"), "Sample/Grab Invert");
        // Checked before anything is listed, so a missing mesh or shader uses up no local ID.
        if (quad == nullptr || grab == nullptr)
        {
            fprintf(stderr, "KestoSampleData: no \"Sample Quad\" or grab shader; the scene has no grab quad\n");
            return;
        }
        objects.push_back({ grab, localID++ });
        // The shader is listed first and then entered in the mapper under the name it was made
        // with; the mapper call takes no local ID.
        AddSampleShaderToMapper(grab, "Sample/Grab Invert", objects);
        Kesto::Material* material = NewMaterial("Sample Grab Material", grab, localID, objects);
        Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Grab Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        if (Transform* transform = QueryTransform(go))
        {
            // With the scale of 0.4 the quad covers x from -2.6 to -2.2 and y from -2.72 to -2.32.
            transform->SetPosition(Vector3f(-2.4f, -2.52f, 0.0f));
            transform->SetLocalScale(Vector3f(0.4f, 0.4f, 0.4f));
        }
        if (MeshFilter* filter = static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic())))
            filter->SetSharedMesh(quad);
        if (MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic())))
        {
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
        }
        AddObject(go, localID, objects);
    }

    // 1 s long, 0.2 wide at its head and 0.05 at its tail; white at the head, (230, 90, 40) over
    // the middle half of its length, (40, 40, 200) at the tail. A point every frame the script
    // moves it (0.05 at 50 frames a second).
    void AddTrail(int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        // Depends on an earlier step having listed this shader; without it no trail, material or
        // ID is added.
        Shader* vertexColor = FindShaderNamed(objects, "Sample/Vertex Color");
        if (vertexColor == nullptr)
        {
            fprintf(stderr, "KestoSampleData: no \"Sample/Vertex Color\"; the scene has no trail\n");
            return;
        }
        Kesto::Material* material = NewMaterial("Sample Trail Material", vertexColor, localID, objects);
        Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Trail", "Transform", "TrailRenderer", nullptr);
        if (Transform* transform = QueryTransform(go))
            transform->SetPosition(Vector3f(-2.85f, -0.3f, 0.0f));
        if (TrailRenderer* trail = static_cast<TrailRenderer*>(go.QueryComponentExactClass(TrailRenderer::GetClassIDStatic())))
        {
            trail->SetTime(1.0f);
            trail->SetStartWidth(0.2f);
            trail->SetEndWidth(0.05f);
            // Below the 0.05 the script moves the trail each frame, so no step is too short to
            // leave a point. At 50 frames a second that is 2.5 units, or about 50 points, in the
            // trail's 1 s of life.
            trail->SetMinVertexDistance(0.01f);
            // Five colours spaced evenly from head to tail, written straight through the returned
            // pointer. Entries 1 to 3 sit at a quarter, a half and three quarters of the length;
            // being equal, they hold the colour constant between 25% and 75%, and it blends to the
            // end colours outside that.
            ColorRGBA32* colors = trail->GetColors();
            colors[0] = ColorRGBA32(255, 255, 255, 255);
            for (int i = 1; i < 4; ++i)
                colors[i] = ColorRGBA32(230, 90, 40, 255);
            colors[4] = ColorRGBA32(40, 40, 200, 255);
            trail->SetMaterialCount(1);
            trail->SetMaterial(PPtr<Kesto::Material>(material), 0);
        }
        AddObject(go, localID, objects);
    }

    // Only creates and sets up the object: unlike the helpers above it lists nothing, so the
    // caller has to pass the result to AddObject. Returns null when the particle system or the
    // transform is missing. rate is a constant number of particles a second.
    Kesto::GameObject* AddParticleSystem(const char* name, const Vector3f& position, float rate)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "ParticleSystem", nullptr);
        ParticleSystem* system = static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
        Transform* transform = QueryTransform(go);
        if (system == nullptr || transform == nullptr)
            return nullptr;
        transform->SetPosition(position);
        system->GetEmissionModule().GetRate().SetScalar(rate);
        return &go;
    }
}

void AddSampleSceneApi(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    // Starts at 9700 and is advanced by each helper that lists something.
    int32_t localID = kFirstSceneApiLocalID;
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Scene Api", "Transform", nullptr);
    AddSampleScript(go, "SampleSceneApi", scripting, objects, localID);
    AddObject(go, localID, objects);

    AddGrabQuad(localID, objects);
    AddTrail(localID, objects);

    // Far out of every camera's view: never drawn, no renderer.
    const Vector3f away(-40.0f, -40.0f, -30.0f);
    Kesto::GameObject* parent = AddParticleSystem("Sample Simulated Particles", away, 10.0f);
    Kesto::GameObject* child = AddParticleSystem("Sample Simulated Particles Child", away, 20.0f);
    // Both are created before either is listed, so the list gets the whole pair or neither.
    if (parent == nullptr || child == nullptr)
        return;
    // Both stand at the same world position, so keeping the world values leaves the child with a
    // zero offset from its parent.
    if (Transform* transform = QueryTransform(*child))
        transform->SetParent(QueryTransform(*parent), kWorldValuesStay);
    AddObject(*parent, localID, objects);
    AddObject(*child, localID, objects);
}
