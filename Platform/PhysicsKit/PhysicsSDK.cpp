/*
 * Creates and tears down the one SDK object of the process and serves its parameters and
 * continuous-collision skeletons. CreatePhysicsSDK installs Bullet's callbacks and the kit
 * allocator before it makes any kit object, then publishes the SDK in a static pointer that the
 * rest of the kit reaches through CurrentSDK and CurrentOutputStream. Release runs the other way:
 * scenes first, then the meshes and skeletons their shapes may use, and the allocator last.
 * Parameters are plain floats in SDKImpl, which scenes read when they make actors and when they
 * step.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cmath>

namespace PhysicsKit
{
    void ReleaseAllHeightFields(SDKImpl& sdk);
    bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b);
    bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
        const btCollisionObjectWrapper* wrap1, int part1, int index1);

    namespace
    {
        PhysicsSDK* s_SDK = nullptr;

        // Both setParameter and getParameter go through this one table, so they cannot disagree
        // about where a value lives. There is no default case: a number outside the enumeration
        // falls out of the switch and gives null, which both callers report.
        float* ParameterSlot(SDKImpl& sdk, Parameter parameter)
        {
            switch (parameter)
            {
                case kParamSkinWidth: return &sdk.skinWidth;
                case kParamDefaultSleepLinVelSquared: return &sdk.sleepLinVelSquared;
                case kParamDefaultSleepAngVelSquared: return &sdk.sleepAngVelSquared;
                case kParamBounceThreshold: return &sdk.bounceThreshold;
                case kParamMaxAngularVelocity: return &sdk.maxAngularVelocity;
                case kParamContinuousCD: return &sdk.continuousCD;
                case kParamCCDEpsilon: return &sdk.ccdEpsilon;
                case kParamAdaptiveForce: return &sdk.adaptiveForce;
            }
            return nullptr;
        }
    }

    void InstallBulletCallbacks()
    {
        // The flag outlives any SDK, so a second SDK made after a release does not install the
        // callbacks again.
        static bool installed = false;
        if (installed)
            return;
        installed = true;
        gCompoundChildShapePairCallback = ChildShapesMayCollide;
        gCompoundCompoundChildShapePairCallback = ChildShapesMayCollide;
        gContactAddedCallback = ContactAdded;
        // A body woken without a counter sleeps after this long at rest.
        gDeactivationTime = 0.4f;
    }

    UserOutputStream* CurrentOutputStream()
    {
        return s_SDK ? s_SDK->impl()->output : nullptr;
    }

    SDKImpl* CurrentSDK()
    {
        return s_SDK ? s_SDK->impl() : nullptr;
    }

    PhysicsSDK* CreatePhysicsSDK(uint32_t sdkVersion, UserAllocator* allocator, UserOutputStream* outputStream)
    {
        // Without a stream there is nowhere to report to, so this one refusal is silent.
        if (outputStream == nullptr)
            return nullptr;
        const char* refusal = nullptr;
        if (sdkVersion != kSDKVersion)
            refusal = "CreatePhysicsSDK: unknown SDK version";
        else if (allocator == nullptr)
            refusal = "CreatePhysicsSDK: no allocator";
        else if (s_SDK != nullptr)
            refusal = "CreatePhysicsSDK: an SDK exists already";
        if (refusal)
        {
            // The report goes straight to the caller's stream, because the kit may have no current
            // SDK, or one that belongs to somebody else.
            outputStream->reportError(kErrorInvalidParameter, refusal, __FILE__, __LINE__);
            return nullptr;
        }
        InstallBulletCallbacks();
        // Must come before the first KitNew, which draws its memory from the installed allocator.
        InstallKitAllocator(allocator);
        PhysicsSDK* sdk = KitNew<PhysicsSDK>();
        sdk->m_Impl = KitNew<SDKImpl>();
        sdk->m_Impl->owner = sdk;
        sdk->m_Impl->allocator = allocator;
        sdk->m_Impl->output = outputStream;
        s_SDK = sdk;
        return sdk;
    }

    void PhysicsSDK::release()
    {
        if (s_SDK != this)
            return;
        SDKImpl* impl = m_Impl;
        // releaseScene takes the scene out of this list, which is what ends the loop. Going from
        // the back means no later entries have to be shifted.
        while (impl->scenes.size() > 0)
            releaseScene(*impl->scenes[impl->scenes.size() - 1]);
        for (int i = 0; i < impl->releasedScenes.size(); ++i)
            KitDelete(impl->releasedScenes[i]);
        for (int i = 0; i < impl->skeletons.size(); ++i)
            KitDelete(impl->skeletons[i]);
        // Height fields and meshes go only after the scenes, since shapes in those scenes may
        // still use them.
        ReleaseAllHeightFields(*impl);
        for (int i = 0; i < impl->meshes.size(); ++i)
            DeleteCookedMesh(impl->meshes[i]);
        impl->meshes.clear();
        for (int i = 0; i < impl->clothMeshes.size(); ++i)
        {
            KitDelete(impl->clothMeshes[i]->impl());
            KitDelete(impl->clothMeshes[i]);
        }
        impl->clothMeshes.clear();
        impl->releasedScenes.clear();
        impl->skeletons.clear();
        impl->scenes.clear();
        // The arrays and the impl must give back their memory while the kit allocator is still
        // installed.
        KitDelete(impl);
        KitDelete(this);
        s_SDK = nullptr;
        InstallKitAllocator(nullptr);
    }

    bool PhysicsSDK::setParameter(Parameter parameter, float value)
    {
        float* slot = ParameterSlot(*m_Impl, parameter);
        if (slot == nullptr)
        {
            KIT_BAD_PARAM("setParameter: unknown parameter %d", int(parameter));
            return false;
        }
        // A NaN stored here would spread into solver settings and new actors, so the old value
        // stays and the call returns false.
        if (!std::isfinite(value))
        {
            KIT_BAD_PARAM("setParameter: value of parameter %d is not finite", int(parameter));
            return false;
        }
        *slot = value;
        return true;
    }

    float PhysicsSDK::getParameter(Parameter parameter) const
    {
        float* slot = ParameterSlot(*m_Impl, parameter);
        if (slot == nullptr)
        {
            KIT_BAD_PARAM("getParameter: unknown parameter %d", int(parameter));
            return 0;
        }
        return *slot;
    }

    uint32_t PhysicsSDK::getNbScenes() const
    {
        return uint32_t(m_Impl->scenes.size());
    }

    CCDSkeleton* PhysicsSDK::createCCDSkeleton(const SimpleTriangleMesh& mesh)
    {
        if (!mesh.isValid())
        {
            KIT_BAD_PARAM("createCCDSkeleton: invalid mesh");
            return nullptr;
        }
        // The skeleton becomes the largest sphere about its centre that stays inside its box.
        btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), max = -min;
        // Points may sit inside larger vertex records, so the walk advances by the stride in bytes
        // and not by the size of Vec3.
        const uint8_t* p = static_cast<const uint8_t*>(mesh.points);
        for (uint32_t i = 0; i < mesh.numVertices; ++i, p += mesh.pointStrideBytes)
        {
            btVector3 v = ToBt(*reinterpret_cast<const Vec3*>(p));
            min.setMin(v);
            max.setMax(v);
        }
        CCDSkeleton* skeleton = KitNew<CCDSkeleton>();
        btVector3 half = (max - min) * 0.5f;
        skeleton->m_Center = FromBt((max + min) * 0.5f);
        // Points spanning 2 x 1 x 4 have half extents 1, 0.5 and 2, which gives radius 0.5. The
        // lower bound keeps a flat mesh from getting a radius of zero.
        skeleton->m_Radius = btMax(half[half.minAxis()], 1e-4f);
        m_Impl->skeletons.push_back(skeleton);
        return skeleton;
    }

    void PhysicsSDK::releaseCCDSkeleton(CCDSkeleton& skeleton)
    {
        const int index = m_Impl->skeletons.findLinearSearch(&skeleton);
        // Bullet's linear search returns the array's size when it finds nothing.
        if (index == m_Impl->skeletons.size())
        {
            KIT_ERROR("releaseCCDSkeleton: not a skeleton of this SDK");
            return;
        }
        // Shapes still naming it keep a dangling pointer otherwise.
        for (int s = 0; s < m_Impl->scenes.size(); ++s)
        {
            SceneImpl& scene = *m_Impl->scenes[s]->impl();
            for (int a = 0; a < scene.Actors().size(); ++a)
            {
                ActorImpl& actor = *scene.Actors()[a]->impl();
                for (int i = 0; i < actor.shapes.size(); ++i)
                    if (actor.shapes[i]->impl()->skeleton == &skeleton)
                        actor.shapes[i]->setCCDSkeleton(nullptr);
            }
        }
        // Bullet moves the last element into the gap, so the order of the skeletons is not kept.
        m_Impl->skeletons.removeAtIndex(index);
        KitDelete(&skeleton);
    }

    uint32_t PhysicsSDK::getNbCCDSkeletons() const
    {
        return uint32_t(m_Impl->skeletons.size());
    }

    UserAllocator& PhysicsSDK::getAllocator() const
    {
        return *m_Impl->allocator;
    }

    UserOutputStream& PhysicsSDK::getOutputStream() const
    {
        return *m_Impl->output;
    }
}
