#pragma once

// Shared by the animation tests: the engine classes registered with the animation classes in
// place, clips and animated objects made for a test (destroyed with it), and the stored form of
// an object.
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinder/AnimationBinder.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace AnimationTests
{
inline dynamic_array<uint8_t> Write(Object& object)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

inline void Read(Object& object, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualTransferRead(reader);
}

// A float curve through (time, value) pairs with straight slopes.
inline AnimationCurve Line(float t0, float v0, float t1, float v1)
{
    AnimationCurve curve;
    Keyframe keys[2] = { Keyframe(t0, v0), Keyframe(t1, v1) };
    keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = (v1 - v0) / (t1 - t0);
    curve.SetKeys(keys, 2);
    return curve;
}

class AnimationFixture : public ScriptingTests::ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        InstallAnimationClassImplementations();
        InstallRendererClassImplementations();
        ScriptingTests::ScriptComponentFixture::SetUp();
    }

    AnimationClip& NewClip(const char* name, int wrapMode = kScriptingWrapDefault)
    {
        AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        m_Made.push_back(clip->GetInstanceID());
        clip->SetName(name);
        clip->SetWrapMode(wrapMode);
        return *clip;
    }

    // A clip moving x of the transform at path from v0 to v1 over [t0, t1].
    AnimationClip& MovingClip(const char* name, const char* path, float t0, float v0, float t1, float v1, int wrapMode = kScriptingWrapDefault)
    {
        AnimationClip& clip = NewClip(name, wrapMode);
        const AnimationCurve curve = Line(t0, v0, t1, v1);
        clip.SetCurve(EngineString(path), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.x"), &curve);
        return clip;
    }

    Kesto::GameObject& Animated(const char* name = "Animated")
    {
        Kesto::GameObject& go = MakeGameObject();
        go.SetName(name);
        AddComponentsByName(go, "Transform", "Animation", nullptr);
        return go;
    }

    // A child transform named name under parent.
    Transform& Child(Kesto::GameObject& parent, const char* name)
    {
        Kesto::GameObject& go = MakeGameObject();
        go.SetName(name);
        AddComponentsByName(go, "Transform", nullptr);
        QueryTransform(go)->SetParent(QueryTransform(parent));
        return *QueryTransform(go);
    }

    static Animation& AnimationOf(Kesto::GameObject& go)
    {
        return *static_cast<Animation*>(go.QueryComponentExactClass(Animation::GetClassIDStatic()));
    }
};

// The same, with the curve binder the tests make when the process has none yet.
class BinderAnimationFixture : public AnimationFixture
{
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        if (GetAnimationBinder() == nullptr)
        {
            CreateAnimationBinder();
            m_OwnBinder = true;
        }
    }
    void TearDown() override
    {
        AnimationFixture::TearDown();
        if (m_OwnBinder)
            DestroyAnimationBinder();
    }

private:
    bool m_OwnBinder = false;
};
}
