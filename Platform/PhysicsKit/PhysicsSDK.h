#pragma once

#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/CookedMesh.h"
#include "Platform/PhysicsKit/Descriptors.h"
#include "Platform/PhysicsKit/UserCallbacks.h"

// The physics kit: our own interface over Bullet. One SDK exists at a time; it owns scenes, a
// scene owns materials and actors, an actor owns shapes. Released objects stay as empty shells
// until their owner goes, so a call on one is refused with a report instead of touching freed
// memory.
//
// Threads: a scene is used by one thread at a time. Box queries and one-shape ray casts from
// other threads must be serialised by the caller and never overlap a step (Bullet's trees keep
// scratch stacks of their own).
namespace PhysicsKit
{
    class Scene;
    class CCDSkeleton;
    class HeightField;
    class Stream;
    struct SDKImpl;

    static const uint32_t kSDKVersion = 0x02080300;

    class PhysicsSDK
    {
    public:
        void release();

        bool setParameter(Parameter parameter, float value);
        float getParameter(Parameter parameter) const;

        Scene* createScene(const SceneDesc& desc);
        void releaseScene(Scene& scene);
        uint32_t getNbScenes() const;

        // A swept-sphere continuous-collision stand-in for the given hull.
        CCDSkeleton* createCCDSkeleton(const SimpleTriangleMesh& mesh);
        void releaseCCDSkeleton(CCDSkeleton& skeleton);
        uint32_t getNbCCDSkeletons() const;

        // Null with a report for an invalid description.
        HeightField* createHeightField(const HeightFieldDesc& desc);
        // Refused with a report while shapes still use it; the SDK frees it then at its release.
        bool releaseHeightField(HeightField& heightField);
        uint32_t getNbHeightFields() const;
        // Mesh objects from cooked streams (Cooking.h); null, reported, for a stream that does
        // not read back. The SDK frees the ones still held when it is released. A mesh that
        // shapes still use is not freed by its release (reported): the SDK keeps it until it goes.
        TriangleMesh* createTriangleMesh(const Stream& stream);
        ConvexMesh* createConvexMesh(const Stream& stream);
        void releaseTriangleMesh(TriangleMesh& mesh);
        void releaseConvexMesh(ConvexMesh& mesh);
        uint32_t getNbTriangleMeshes() const;
        uint32_t getNbConvexMeshes() const;

        // Cloth meshes from cloth-cooked streams; released meshes that cloths still use are kept
        // until those cloths go.
        ClothMesh* createClothMesh(const Stream& stream);
        void releaseClothMesh(ClothMesh& mesh);
        uint32_t getNbClothMeshes() const;

        UserAllocator& getAllocator() const;
        UserOutputStream& getOutputStream() const;

        SDKImpl* impl() const { return m_Impl; }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend PhysicsSDK* CreatePhysicsSDK(uint32_t, UserAllocator*, UserOutputStream*);
        PhysicsSDK() = default;
        ~PhysicsSDK() = default;
        template <class T>
        T* createCookedMesh(const Stream& stream, bool convex);
        bool releaseCookedMesh(CookedMesh& mesh, bool convex);
        uint32_t countCookedMeshes(bool convex) const;
        SDKImpl* m_Impl = nullptr;
    };

    // Sets Bullet's process-wide callbacks (child-shape filters, material callback, sleep
    // timing). Run once at start-up; creating an SDK runs it too.
    void InstallBulletCallbacks();

    // Creates the SDK; null with a report when the version differs, an argument is missing or
    // an SDK exists already.
    PhysicsSDK* CreatePhysicsSDK(uint32_t sdkVersion, UserAllocator* allocator, UserOutputStream* outputStream);

    class CCDSkeleton
    {
    public:
        float getRadius() const { return m_Radius; }
        Vec3 getCenter() const { return m_Center; }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend class PhysicsSDK;
        float m_Radius = 0;
        Vec3 m_Center;
    };
}
