/*
 * Builds two animated cubes for the sample scene and appends them to the list of objects to write,
 * each with a local ID counted up from its own base. The first cube plays a clip made here from a
 * rotation curve, a position curve and an event; the second leaves its clip to a script. Both look
 * up the mesh and the material by name in that same list, so those must have been added before. A
 * game object is listed after its components are attached, because the closing loop takes what is
 * attached at that moment.
 */
#include "tools/sample-data/SampleAnimation.h"

#include <cmath>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Shaders/Material.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    // The two ranges lie 200 apart, so the animated cube may use 3500 to 3699 before it would run
    // into the IDs of the bindings object.
    const int32_t kFirstAnimationLocalID = 3500;
    const int32_t kFirstAnimationBindingsLocalID = 3700;
    // Length in seconds of both curves. They share it so that spin and bob end together and the
    // clip repeats as one motion.
    const float kLoop = 0.4f;
    const float kBindingsCubeSize = 0.4f;
    const Vector3f kCentre(-1.2f, 2.5f, 0.0f);

    template<class T>
    T* Component(Kesto::GameObject& go)
    {
        // The cast needs no check of its own because the lookup is by the exact class of T.
        // Callers test the result for null before they use it.
        return static_cast<T*>(go.QueryComponentExactClass(T::GetClassIDStatic()));
    }

    // A quarter turn about z, straight in each component, so every loop starts where the last
    // one ended (the cube looks the same after a quarter turn).
    void AddSpin(AnimationClip& clip)
    {
        // A turn by 90 degrees has sine and cosine of the half angle, 45 degrees, in z and w, and
        // both are sqrt(0.5), about 0.7071.
        const float s = std::sqrt(0.5f);
        const Quaternionf from(0, 0, 0, 1), to(0, 0, s, s);
        // Change per second between the two keys: z rises by 0.7071 / 0.4 = 1.768 and w falls by
        // 0.2929 / 0.4 = 0.732. With this slope on both sides of both keys, a curve through them
        // has no bend.
        const Quaternionf slope((to.x - from.x) / kLoop, (to.y - from.y) / kLoop, (to.z - from.z) / kLoop, (to.w - from.w) / kLoop);
        QuaternionCurve record;
        KeyframeTpl<Quaternionf> keys[2] = { KeyframeTpl<Quaternionf>(0.0f, from), KeyframeTpl<Quaternionf>(kLoop, to) };
        for (KeyframeTpl<Quaternionf>& key : keys)
            key.inSlope = key.outSlope = slope;
        record.curve.SetKeys(keys, 2);
        clip.GetRotationCurves().push_back(record);
    }

    // Up 0.1 and back, flat at both ends.
    void AddBob(AnimationClip& clip)
    {
        // The keys hold whole positions, not offsets from the object: y is 2.5 at 0 s, 2.6 at 0.2
        // s and 2.5 again at 0.4 s. Moving the cube therefore means changing kCentre, which also
        // places its Transform.
        Vector3Curve record;
        KeyframeTpl<Vector3f> keys[3] = { KeyframeTpl<Vector3f>(0.0f, kCentre),
            KeyframeTpl<Vector3f>(kLoop * 0.5f, kCentre + Vector3f(0, 0.1f, 0)), KeyframeTpl<Vector3f>(kLoop, kCentre) };
        record.curve.SetKeys(keys, 3);
        clip.GetPositionCurves().push_back(record);
    }
}

void AddSampleAnimation(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstAnimationLocalID;
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    // Without a clip nothing is added at all, not even a still cube.
    if (clip == nullptr)
        return;
    clip->Reset();
    clip->SetName("Animated Cube Spin");
    clip->SetWrapMode(kScriptingWrapLoop);
    AddSpin(*clip);
    AddBob(*clip);
    AnimationEvent event;
    // The time has to stay below kLoop (0.4 s), or the event would lie beyond the last keys of the
    // curves.
    event.time = 0.11f;
    event.functionName = "OnCubeSpin";
    event.data = "spin";
    clip->AddEvent(event);
    objects.push_back({ clip, localID++ });

    Kesto::GameObject& cube = CreateGameObjectWithComponents("Animated Cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    if (Transform* transform = Component<Transform>(cube))
        transform->SetPosition(kCentre);
    if (MeshFilter* filter = Component<MeshFilter>(cube))
        filter->SetSharedMesh(FindNamedSampleObject<Mesh>(objects, "Sample Cube"));
    if (MeshRenderer* renderer = Component<MeshRenderer>(cube))
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(FindNamedSampleObject<Kesto::Material>(objects, "Sample Material")), 0);
    }
    AddComponentsByName(cube, "Animation", nullptr);
    if (Animation* animation = Component<Animation>(cube))
    {
        // The same clip is set as the Animation's own clip and also entered in its list of clips.
        animation->SetClip(clip);
        animation->GetClips().push_back(PPtr<AnimationClip>(clip));
    }
    AddSampleScript(cube, "SampleAnimatedCube", scripting, objects, localID);
    objects.push_back({ &cube, localID++ });
    for (int i = 0; i < cube.GetComponentCount(); ++i)
        objects.push_back({ &cube.GetComponentAtIndex(i), localID++ });
}

void AddSampleAnimationBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstAnimationBindingsLocalID;
    // A small cube, so the frame shows where the script's clip puts the object.
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Animation Bindings", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    // Without its script the object has no purpose, so it is left out of the list; this return
    // comes before the pushes below.
    if (AddSampleScript(go, "SampleAnimationBindings", scripting, objects, localID) == nullptr)
        return;
    if (Transform* transform = Component<Transform>(go))
        transform->SetLocalScale(Vector3f(kBindingsCubeSize, kBindingsCubeSize, kBindingsCubeSize));
    if (MeshFilter* filter = Component<MeshFilter>(go))
        filter->SetSharedMesh(FindNamedSampleObject<Mesh>(objects, "Sample Cube"));
    if (MeshRenderer* renderer = Component<MeshRenderer>(go))
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(FindNamedSampleObject<Kesto::Material>(objects, "Sample Material")), 0);
    }
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
