#include "tools/sample-data/SamplePhysics.h"

#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Shaders/Material.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleScripts.h"
#include "tools/sample-data/SampleSkinning.h"

namespace
{
    const int32_t kFirstPhysicsLocalID = 2100;
    const int32_t kFirstRampLocalID = 2150;
    const float kFloorX = -1.5f;
    const Vector3f kRampPosition(14.0f, 0.0f, -20.0f);
    const int32_t kFirstClothLocalID = 2200;
    const int32_t kFirstPhysicsBindingsLocalID = 2250;
    // The controller's own floor, out of every camera's view: its top at y = 0.
    const Vector3f kControllerFloorPosition(30.0f, -0.1f, -20.0f);
    const int32_t kFirstRigLocalID = 9150;
    // The joints' bodies in a row behind the cameras, 3 m apart, each joined to the world.
    const Vector3f kFirstJointPosition(40.0f, 5.0f, -30.0f);
    // The cart's own floor, behind the cameras, its top at y = 0; the cart faces +x.
    const Vector3f kCartFloorPosition(60.0f, -0.5f, -20.0f);
    const Vector3f kCartPosition(50.0f, 0.5f, -20.0f);
    // A kinematic body 2 m short of a trigger zone along +x, and a button-like box, behind the
    // cameras.
    const Vector3f kMoverPosition(40.0f, 1.0f, -36.0f);
    const Vector3f kButtonPosition(50.0f, 1.0f, -36.0f);
    // The interpolated pair's floor behind the cameras, its top at y = 0.
    const Vector3f kInterpolatedFloorPosition(70.0f, -0.5f, -36.0f);

    template<class T>
    T* Component(Kesto::GameObject& go)
    {
        return static_cast<T*>(go.QueryComponentExactClass(T::GetClassIDStatic()));
    }

    void AddObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }

    // A slope 4 m long and 2 m wide falling 1 in 2 towards +x around its origin: two triangles
    // facing up, from (-2, 1) to (2, -1) in x and y.
    Mesh* MakeRampMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (mesh == nullptr)
            return nullptr;
        mesh->Reset();
        mesh->SetName("Sample Ramp Mesh");
        const Vector3f corners[4] = { Vector3f(-2, 1, -1), Vector3f(2, -1, -1), Vector3f(2, -1, 1), Vector3f(-2, 1, 1) };
        const int32_t triangles[6] = { 0, 3, 2, 0, 2, 1 };
        mesh->SetVertices(corners, 4);
        mesh->SetIndices(triangles, 6, 0, 0);
        mesh->RecalculateBounds();
        return mesh;
    }

    // A square sheet of kSampleClothSide by kSampleClothSide vertices 0.25 m apart in the x-z
    // plane, normals up, uv over the sheet.
    Mesh* MakeClothMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (mesh == nullptr)
            return nullptr;
        mesh->Reset();
        mesh->SetName(kSampleClothMeshName);
        const int n = kSampleClothSide;
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uv;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
            {
                positions.push_back(Vector3f(c * 0.25f, 0, r * 0.25f));
                normals.push_back(Vector3f(0, 1, 0));
                uv.push_back(Vector2f(float(c) / float(n - 1), float(r) / float(n - 1)));
            }
        std::vector<int32_t> triangles;
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c)
            {
                const int32_t i = r * n + c;
                const int32_t quad[6] = { i, i + n, i + 1, i + 1, i + n, i + n + 1 };
                triangles.insert(triangles.end(), quad, quad + 6);
            }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetUv(0, uv.data(), uint32_t(uv.size()));
        mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, 0);
        mesh->RecalculateBounds();
        return mesh;
    }

    // A 1 m box body, the index-th of the row, with the joint (joined to the world).
    template<class T>
    T& AddJointBody(const char* name, const char* joint, int index, Kesto::GameObject*& go)
    {
        go = &CreateGameObjectWithComponents(name, "Transform", "Rigidbody", "BoxCollider", joint, nullptr);
        if (Transform* transform = Component<Transform>(*go))
            transform->SetPosition(kFirstJointPosition + Vector3f(3.0f * float(index), 0, 0));
        return *Component<T>(*go);
    }

    // The hinge turns about y (gravity does not turn it); the slider may only move along x;
    // the weight hangs at most 0.5 below where it starts; the character joint stays in place.
    // The sample script gives the hinge its motor and limits and the slider its limit.
    void AddSampleJoints(std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        Kesto::GameObject* go = nullptr;
        Kesto::HingeJoint& hinge = AddJointBody<Kesto::HingeJoint>(kSampleHingeName, "HingeJoint", 0, go);
        hinge.SetAxis(Vector3f(0, 1, 0));
        hinge.SetAnchor(Vector3f(-0.5f, 0, 0));
        AddObject(*go, localID, objects);

        Kesto::ConfigurableJoint& slider = AddJointBody<Kesto::ConfigurableJoint>(kSampleSliderName, "ConfigurableJoint", 1, go);
        const int kLocked = 0, kLimited = 1;
        slider.SetMotion(0, kLimited);
        for (int axis = 1; axis < 6; ++axis)
            slider.SetMotion(axis, kLocked);
        AddObject(*go, localID, objects);

        Kesto::SpringJoint& spring = AddJointBody<Kesto::SpringJoint>(kSampleSpringWeightName, "SpringJoint", 2, go);
        spring.SetSpring(1000.0f);
        spring.SetDamper(60.0f);
        spring.SetMinDistance(0.0f);
        spring.SetMaxDistance(0.5f);
        AddObject(*go, localID, objects);

        AddJointBody<Kesto::CharacterJoint>(kSampleCharacterJointName, "CharacterJoint", 3, go);
        AddObject(*go, localID, objects);
    }

    // Two interpolated 1 m boxes, the second the child of the first, falling onto a floor of
    // their own: nothing in their hierarchy listens to their transforms.
    void AddSampleInterpolatedBodies(std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        Kesto::GameObject& floor = CreateGameObjectWithComponents(kSampleInterpolatedFloorName, "Transform", "BoxCollider", nullptr);
        if (Transform* transform = Component<Transform>(floor))
            transform->SetPosition(kInterpolatedFloorPosition);
        if (BoxCollider* collider = Component<BoxCollider>(floor))
            collider->SetSize(Vector3f(6.0f, 1.0f, 6.0f));
        AddObject(floor, localID, objects);
        Transform* parent = nullptr;
        for (const char* name : { kSampleInterpolatedBodyName, kSampleInterpolatedChildName })
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "Rigidbody", "BoxCollider", nullptr);
            Transform* transform = Component<Transform>(go);
            if (transform == nullptr)
                return;
            transform->SetPosition(kInterpolatedFloorPosition + Vector3f(0, parent == nullptr ? 3.5f : 5.0f, 0));
            if (parent != nullptr)
                transform->SetParent(parent);
            if (Rigidbody* body = Component<Rigidbody>(go))
                body->SetInterpolation(1);
            AddObject(go, localID, objects);
            parent = transform;
        }
    }

    // A 1000 kg box 2 x 0.5 x 4 m on four wheels near its corners (the rear two at -1.5 along
    // its length), settled on its springs at its height on a floor of its own.
    void AddSampleCart(std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        Kesto::GameObject& floor = CreateGameObjectWithComponents(kSampleCartFloorName, "Transform", "BoxCollider", nullptr);
        if (Transform* transform = Component<Transform>(floor))
            transform->SetPosition(kCartFloorPosition);
        if (BoxCollider* collider = Component<BoxCollider>(floor))
            collider->SetSize(Vector3f(40.0f, 1.0f, 10.0f));
        AddObject(floor, localID, objects);

        Kesto::GameObject& cart = CreateGameObjectWithComponents(kSampleCartName, "Transform", "Rigidbody", "BoxCollider", nullptr);
        Transform* cartTransform = Component<Transform>(cart);
        if (cartTransform == nullptr)
            return;
        cartTransform->SetPosition(kCartPosition);
        // A quarter turn about y: the cart's length along world x.
        cartTransform->SetRotation(Quaternionf(0, 0.70710678f, 0, 0.70710678f));
        if (BoxCollider* collider = Component<BoxCollider>(cart))
            collider->SetSize(Vector3f(2.0f, 0.5f, 4.0f));
        if (Rigidbody* body = Component<Rigidbody>(cart))
            body->SetMass(1000.0f);
        AddObject(cart, localID, objects);

        const struct { const char* name; Vector3f corner; } wheels[] = {
            { "Sample Cart Wheel Front Left", Vector3f(-0.9f, 0, 1.5f) }, { "Sample Cart Wheel Front Right", Vector3f(0.9f, 0, 1.5f) },
            { kSampleCartRearLeftWheelName, Vector3f(-0.9f, 0, -1.5f) }, { kSampleCartRearRightWheelName, Vector3f(0.9f, 0, -1.5f) },
        };
        for (const auto& w : wheels)
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents(w.name, "Transform", "WheelCollider", nullptr);
            if (Transform* transform = Component<Transform>(go))
            {
                transform->SetParent(cartTransform, kWorldValuesStay);
                transform->SetLocalPosition(w.corner);
                transform->SetLocalRotation(Quaternionf::identity());
            }
            if (WheelCollider* wheel = Component<WheelCollider>(go))
            {
                wheel->SetRadius(0.4f);
                wheel->SetSuspensionDistance(0.3f);
                JointSpring spring;
                spring.spring = 35000;
                spring.damper = 4500;
                spring.targetPosition = 0.5f;
                wheel->SetSuspensionSpring(spring);
            }
            AddObject(go, localID, objects);
        }
    }
}

namespace
{
// The moves and messages the UI kit and the game use: "Sample Mover", a body the
// SamplePhysicsMover script makes kinematic and moves into "Sample Trigger Zone", a static
// trigger box; and "Sample Button", a static box on layer 5 that the physics-bindings script
// resizes and casts rays at.
void AddSampleTriggerAndButton(std::vector<ObjectToWrite>& objects, MonoManager& scripting, int32_t& localID)
{
    Kesto::GameObject& zone = CreateGameObjectWithComponents(kSampleTriggerZoneName, "Transform", "BoxCollider", nullptr);
    if (Transform* transform = Component<Transform>(zone))
        transform->SetPosition(kMoverPosition + Vector3f(2.5f, 0, 0));
    if (BoxCollider* collider = Component<BoxCollider>(zone))
    {
        collider->SetSize(Vector3f(1.0f, 2.0f, 2.0f));
        collider->SetIsTrigger(true);
    }
    AddObject(zone, localID, objects);

    Kesto::GameObject& mover = CreateGameObjectWithComponents(kSampleMoverName, "Transform", "Rigidbody", "BoxCollider", nullptr);
    if (Transform* transform = Component<Transform>(mover))
        transform->SetPosition(kMoverPosition);
    if (Rigidbody* body = Component<Rigidbody>(mover))
        body->SetUseGravity(false);
    AddSampleScript(mover, "SamplePhysicsMover", scripting, objects, localID);
    AddObject(mover, localID, objects);

    Kesto::GameObject& button = CreateGameObjectWithComponents(kSampleButtonName, "Transform", "BoxCollider", nullptr);
    button.SetLayer(5);
    if (Transform* transform = Component<Transform>(button))
        transform->SetPosition(kButtonPosition);
    AddObject(button, localID, objects);
}
}

void AddSamplePhysics(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstPhysicsLocalID;

    Kesto::GameObject& floor = CreateGameObjectWithComponents("Sample Floor", "Transform", "BoxCollider", nullptr);
    if (Transform* transform = Component<Transform>(floor))
        transform->SetPosition(Vector3f(kFloorX, -0.1f, 0.0f));
    if (BoxCollider* collider = Component<BoxCollider>(floor))
        collider->SetSize(Vector3f(2.0f, 0.2f, 2.0f));
    AddObject(floor, localID, objects);

    Kesto::GameObject& box = CreateGameObjectWithComponents("Sample Box", "Transform", "MeshFilter", "MeshRenderer", "Rigidbody",
        nullptr);
    if (Transform* transform = Component<Transform>(box))
        transform->SetPosition(Vector3f(kFloorX, 0.55f, 0.0f));
    if (MeshFilter* filter = Component<MeshFilter>(box))
        filter->SetSharedMesh(FindNamedSampleObject<Mesh>(objects, "Sample Cube"));
    if (MeshRenderer* renderer = Component<MeshRenderer>(box))
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(FindNamedSampleObject<Kesto::Material>(objects, "Sample Material")), 0);
    }
    // Added once the cube is there, the collider fits itself to the cube's bounds.
    AddComponentsByName(box, "BoxCollider", nullptr);
    AddSampleScript(box, "SampleFallingBox", scripting, objects, localID);
    AddObject(box, localID, objects);

    // A box held to the world by a joint too weak for its weight: it breaks in the first step.
    // No renderer, so the picture does not change.
    Kesto::GameObject& held = CreateGameObjectWithComponents("Sample Held Box", "Transform", "Rigidbody", "BoxCollider", "FixedJoint",
        nullptr);
    if (Transform* transform = Component<Transform>(held))
        transform->SetPosition(Vector3f(3.0f, 3.5f, 0.0f));
    if (Kesto::FixedJoint* joint = Component<Kesto::FixedJoint>(held))
        joint->SetBreakForce(1.0f);
    AddSampleScript(held, "SampleHeldBox", scripting, objects, localID);
    AddObject(held, localID, objects);

    // The ramp: a static mesh collider over the mesh above, and a sphere dropped just above its
    // upper half, which lands on it and rolls down towards +x. No renderers, so the picture does
    // not change.
    localID = kFirstRampLocalID;
    Mesh* rampMesh = MakeRampMesh();
    if (rampMesh == nullptr)
        return;
    objects.push_back({ rampMesh, localID++ });
    Kesto::GameObject& ramp = CreateGameObjectWithComponents("Sample Ramp", "Transform", "MeshCollider", nullptr);
    if (Transform* transform = Component<Transform>(ramp))
        transform->SetPosition(kRampPosition);
    if (MeshCollider* collider = Component<MeshCollider>(ramp))
        collider->SetSharedMesh(PPtr<Mesh>(rampMesh));
    AddObject(ramp, localID, objects);

    Kesto::GameObject& sphere = CreateGameObjectWithComponents("Sample Sphere", "Transform", "Rigidbody", "SphereCollider", nullptr);
    if (Transform* transform = Component<Transform>(sphere))
        transform->SetPosition(kRampPosition + Vector3f(-1.5f, 1.35f, 0.0f));
    if (SphereCollider* collider = Component<SphereCollider>(sphere))
        collider->SetRadius(0.5f);
    AddSampleScript(sphere, "SampleRollingSphere", scripting, objects, localID);
    AddObject(sphere, localID, objects);

    // A free cloth far from the camera with no renderer: it falls under gravity in the fixed
    // steps, colliding with itself, and is never drawn, so the picture does not change.
    localID = kFirstClothLocalID;
    Mesh* clothMesh = MakeClothMesh();
    if (clothMesh == nullptr)
        return;
    objects.push_back({ clothMesh, localID++ });
    Kesto::GameObject& cloth = CreateGameObjectWithComponents(kSampleClothName, "Transform", "InteractiveCloth", nullptr);
    if (Transform* transform = Component<Transform>(cloth))
        transform->SetPosition(kSampleClothPosition);
    if (Kesto::InteractiveCloth* component = Component<Kesto::InteractiveCloth>(cloth))
    {
        component->SetMesh(PPtr<Mesh>(clothMesh));
        component->SetSelfCollision(true);
    }
    AddObject(cloth, localID, objects);
}

void AddSamplePhysicsBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstPhysicsBindingsLocalID;
    Kesto::GameObject& floor = CreateGameObjectWithComponents("Sample Controller Floor", "Transform", "BoxCollider", nullptr);
    if (Transform* transform = Component<Transform>(floor))
        transform->SetPosition(kControllerFloorPosition);
    if (BoxCollider* collider = Component<BoxCollider>(floor))
        collider->SetSize(Vector3f(6.0f, 0.2f, 6.0f));
    AddObject(floor, localID, objects);

    // The native defaults (height 2, radius 0.3, centred; a controller added to an object without
    // a renderer fits itself to no bounds otherwise): the foot 0.1 above the floor.
    Kesto::GameObject& controller = CreateGameObjectWithComponents(kSampleControllerName, "Transform", "CharacterController", nullptr);
    if (Transform* transform = Component<Transform>(controller))
        transform->SetPosition(Vector3f(kControllerFloorPosition.x, 1.1f, kControllerFloorPosition.z));
    if (CharacterController* component = Component<CharacterController>(controller))
    {
        component->SetRadius(0.3f);
        component->SetHeight(2.0f);
    }
    AddSampleScript(controller, "SamplePhysicsBindings", scripting, objects, localID);
    AddObject(controller, localID, objects);

    // A wall across the controller's walk along +x, its face 1 m ahead of where it starts.
    Kesto::GameObject& wall = CreateGameObjectWithComponents(kSampleControllerWallName, "Transform", "BoxCollider", nullptr);
    if (Transform* transform = Component<Transform>(wall))
        transform->SetPosition(Vector3f(kControllerFloorPosition.x + 1.5f, 1.0f, kControllerFloorPosition.z));
    if (BoxCollider* collider = Component<BoxCollider>(wall))
        collider->SetSize(Vector3f(1.0f, 2.0f, 4.0f));
    AddObject(wall, localID, objects);

    // A static sphere on layer 2 ("Ignore Raycast") beside the controller's floor, more than 1 m
    // from anything else.
    Kesto::GameObject& ignored = CreateGameObjectWithComponents(kSampleIgnoredSphereName, "Transform", "SphereCollider", nullptr);
    ignored.SetLayer(2);
    if (Transform* transform = Component<Transform>(ignored))
        transform->SetPosition(kSampleIgnoredSpherePosition);
    if (SphereCollider* collider = Component<SphereCollider>(ignored))
        collider->SetRadius(0.25f);
    AddObject(ignored, localID, objects);

    // The skinned bar behind the camera gets a cloth over its mesh; never drawn, never skinned.
    if (Kesto::GameObject* bar = FindNamedSampleObject<Kesto::GameObject>(objects, kSampleSkinnedBarOutOfViewName))
    {
        const int before = bar->GetComponentCount();
        AddComponentsByName(*bar, "SkinnedCloth", nullptr);
        for (int i = before; i < bar->GetComponentCount(); ++i)
            objects.push_back({ &bar->GetComponentAtIndex(i), localID++ });
    }

    localID = kFirstRigLocalID;
    AddSampleJoints(objects, localID);
    AddSampleCart(objects, localID);
    AddSampleTriggerAndButton(objects, scripting, localID);
    AddSampleInterpolatedBodies(objects, localID);
}
