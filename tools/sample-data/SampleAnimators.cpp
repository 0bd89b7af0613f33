/*
 * Adds four animated game objects to the sample scene, all through one routine that differs only
 * in its arguments. It finds the avatar and the controller by name among the objects added so far,
 * builds one child object per skeleton node, may hang a visible cube on a bone, sets up the
 * Animator, attaches the scripts and finally lists everything with consecutive local IDs. Avatars
 * and controllers must therefore be in the list first. If one object cannot be built, a message is
 * printed and the next one is tried.
 */
#include "tools/sample-data/SampleAnimators.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    // Start of one counter that runs on through all four objects, so a bone or component added to
    // an early object shifts the IDs of those after it.
    const int32_t kFirstAnimatorLocalID = 3800;
    const float kBoneCubeSize = 0.3f;

    Transform* TransformOf(Kesto::GameObject& go)
    {
        return static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
    }

    // Below root, one game object per skeleton node (node 0 is root itself), named as the
    // avatar names the node and placed at its reference pose.
    bool BuildSkeletonHierarchy(Kesto::GameObject& root, const Avatar& avatar, std::vector<Kesto::GameObject*>& created)
    {
        // False may also come halfway, when some nodes already exist. The caller then lists none
        // of them.
        const tarvel::AvatarConstant* constant = avatar.GetAvatarConstant();
        if (constant == nullptr || !constant->HasSkeleton())
            return false;
        const tarvel::Skeleton& skeleton = *constant->m_Skeleton;
        const tarvel::xform* pose = constant->m_SkeletonPose->m_X.Get();
        // Indexed like the skeleton's nodes, so a child finds its parent's Transform by the
        // parent's index.
        std::vector<Transform*> nodes(skeleton.m_Count, nullptr);
        nodes[0] = TransformOf(root);
        // Starts at 1 because node 0 is the given root: it keeps its own name, and its reference
        // pose is not applied.
        for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        {
            const int32_t parent = skeleton.m_Node[i].m_ParentId;
            const Avatar::TOSMap::const_iterator name = avatar.GetTOS().find(skeleton.m_ID[i]);
            // A parent has to come before its children, or its Transform would not exist yet: node
            // 3 may hang below 0, 1 or 2, but a parent index of 3 or 5 is refused. A node whose id
            // has no name in the avatar's table is refused too.
            if (parent < 0 || uint32_t(parent) >= i || nodes[parent] == nullptr || name == avatar.GetTOS().end())
                return false;
            Kesto::GameObject& go = CreateGameObjectWithComponents(name->second.c_str(), "Transform", nullptr);
            Transform* transform = TransformOf(go);
            if (transform == nullptr)
                return false;
            // The pose is relative to the parent, so the node is attached first and then given its
            // local values.
            transform->SetParent(nodes[parent], kLocalValuesStay);
            const tarvel::xform& x = pose[i];
            transform->SetLocalTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), Vector3f(x.s.x, x.s.y, x.s.z));
            nodes[i] = transform;
            // The root is not entered here; the caller puts it in front later.
            created.push_back(&go);
        }
        return true;
    }

    // A small cube below the named bone, so the frame shows where the pose puts that bone. The
    // cube is a child object of its own: the animator writes the bone's scale, not the child's.
    Kesto::GameObject* AddBoneCube(std::vector<ObjectToWrite>& objects, const std::vector<Kesto::GameObject*>& nodes, const char* bone)
    {
        // The root is not among these nodes yet, so a cube can be hung only on a node below it.
        // The first node with the name wins.
        for (Kesto::GameObject* node : nodes)
        {
            // The conversion to std::string makes this a comparison of text and not of pointers.
            if (node->GetName() != std::string(bone))
                continue;
            Kesto::GameObject& cube = CreateGameObjectWithComponents((std::string(bone) + " Cube").c_str(), "Transform", "MeshFilter", "MeshRenderer", nullptr);
            Transform* transform = TransformOf(cube);
            if (transform == nullptr)
                return nullptr;
            transform->SetParent(TransformOf(*node), kLocalValuesStay);
            // No offset and no turn, so the cube sits exactly on the bone. Its 0.3 is a local
            // scale and is multiplied by the scales of the bones above it.
            transform->SetLocalTRS(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(kBoneCubeSize, kBoneCubeSize, kBoneCubeSize));
            if (MeshFilter* filter = static_cast<MeshFilter*>(cube.QueryComponentExactClass(MeshFilter::GetClassIDStatic())))
                filter->SetSharedMesh(FindNamedSampleObject<Mesh>(objects, "Sample Cube"));
            if (MeshRenderer* renderer = static_cast<MeshRenderer*>(cube.QueryComponentExactClass(MeshRenderer::GetClassIDStatic())))
            {
                renderer->SetMaterialCount(1);
                renderer->SetMaterial(PPtr<Kesto::Material>(FindNamedSampleObject<Kesto::Material>(objects, "Sample Material")), 0);
            }
            return &cube;
        }
        return nullptr;
    }

    void AddAnimatedObject(std::vector<ObjectToWrite>& objects, MonoManager& scripting, int32_t& localID, const char* name,
                           const char* avatarName, const char* controllerName, std::initializer_list<const char*> scriptNames,
                           const char* cubeBone, const Vector3f& position)
    {
        // Both are looked up before anything is created, so a missing one costs no game object and
        // uses up no local IDs.
        Avatar* avatar = FindNamedSampleObject<Avatar>(objects, avatarName);
        AnimatorController* controller = FindNamedSampleObject<AnimatorController>(objects, controllerName);
        if (avatar == nullptr || controller == nullptr)
        {
            fprintf(stderr, "KestoSampleData: the avatar or the controller of %s is missing\n", name);
            return;
        }
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "Animator", nullptr);
        Animator* animator = static_cast<Animator*>(go.QueryComponentExactClass(Animator::GetClassIDStatic()));
        std::vector<Kesto::GameObject*> nodes;
        // Tested from left to right: the hierarchy is not built without an Animator and a
        // Transform, and the root's Transform may be used freely below.
        if (animator == nullptr || TransformOf(go) == nullptr || !BuildSkeletonHierarchy(go, *avatar, nodes))
        {
            fprintf(stderr, "KestoSampleData: cannot build the animated object %s\n", name);
            return;
        }
        // Without a cube bone the object shows nothing.
        if (cubeBone != nullptr)
        {
            // The cube joins the nodes so that the loop at the end lists it with them. If it
            // cannot be made, the object is still added, just without anything to see.
            if (Kesto::GameObject* cube = AddBoneCube(objects, nodes, cubeBone))
                nodes.push_back(cube);
            else
                fprintf(stderr, "KestoSampleData: %s has no bone %s\n", name, cubeBone);
        }
        // The nodes below hold local values, so the whole skeleton moves along with its root.
        TransformOf(go)->SetPosition(position);
        // Comes before the setters, since a reset after them would put back the defaults over the
        // culling mode, the avatar and the controller.
        animator->Reset();
        animator->SetCullingMode(kAnimatorCullingAlwaysAnimate);
        animator->SetAvatar(avatar);
        animator->SetRuntimeAnimatorController(controller);
        // Scripts go on before the components are counted below. The shared counter is handed
        // along, as it is to the other helpers that number objects.
        for (const char* scriptName : scriptNames)
            AddSampleScript(go, scriptName, scripting, objects, localID);
        // Puts the root ahead of its nodes, so it is listed first. A plain bone then takes two
        // IDs, for itself and its Transform, while a bone cube takes four, with its MeshFilter and
        // MeshRenderer.
        nodes.insert(nodes.begin(), &go);
        for (Kesto::GameObject* node : nodes)
        {
            objects.push_back({ node, localID++ });
            for (int i = 0; i < node->GetComponentCount(); ++i)
                objects.push_back({ &node->GetComponentAtIndex(i), localID++ });
        }
    }
}

void AddSampleAnimators(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstAnimatorLocalID;
    // The first name is the new object's and the second the avatar's; here they are the same text
    // but name two different objects.
    AddAnimatedObject(objects, scripting, localID, "Sample Animated", "Sample Animated", "Sample Animator Controller", { "SampleAnimated" },
        "Tip", Vector3f(-0.339f, -2.026f, 0));
    AddAnimatedObject(objects, scripting, localID, "Sample Humanoid", "Sample Humanoid", "Sample Humanoid Controller", { "SampleHumanoid" },
        "LeftHand", Vector3f(0.074f, -3.915f, 0));
    // Driven through the Animator's script calls, out of the frame, so that the two above play
    // their clips undisturbed.
    AddAnimatedObject(objects, scripting, localID, "Sample Animator Bindings", "Sample Animated", "Sample Animator Controller",
        { "SampleAnimatorBindings" }, nullptr, Vector3f(10, 0, 12));
    AddAnimatedObject(objects, scripting, localID, "Sample Humanoid Bindings", "Sample Humanoid", "Sample Humanoid Controller",
        { "SampleHumanoidBindings" }, nullptr, Vector3f(-10, 0, 12));
}
