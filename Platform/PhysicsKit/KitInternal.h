#pragma once

// Inner working of the kit over Bullet; included by the kit's own sources only.

#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/HeightField.h"
#include "Platform/PhysicsKit/CookedMesh.h"
#include "Platform/PhysicsKit/Joint.h"
#include "Platform/PhysicsKit/Material.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Platform/PhysicsKit/Stream.h"

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btHashMap.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

// Debian's Bullet is built in single precision; our objects must match its layout.
static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be used in single precision");

namespace PhysicsKit
{
    // Memory: everything goes through Bullet's aligned allocator, whose hook is the SDK's
    // user allocator.
    void* KitAlloc(size_t size, int alignment = 16);
    void KitFree(void* memory);
    void InstallKitAllocator(UserAllocator* allocator);

    template <class T, class... A>
    T* KitNew(A&&... args)
    {
        void* memory = KitAlloc(sizeof(T));
        return new (memory) T(std::forward<A>(args)...);
    }

    template <class T>
    void KitDelete(T* object)
    {
        if (object == nullptr)
            return;
        object->~T();
        KitFree(object);
    }

    // Made in (and ended in) memory that belongs to a larger block.
    template <class T, class... A>
    T* KitNewIn(void* memory, A&&... args)
    {
        return new (memory) T(std::forward<A>(args)...);
    }

    template <class T>
    void KitDestroy(T* object)
    {
        object->~T();
    }

    // Reports through the SDK's output stream.
    void KitReport(ErrorCode code, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void KitAssert(const char* message, const char* file, int line);
#define KIT_ERROR(...) ::PhysicsKit::KitReport(::PhysicsKit::kErrorInvalidOperation, __FILE__, __LINE__, __VA_ARGS__)
#define KIT_BAD_PARAM(...) ::PhysicsKit::KitReport(::PhysicsKit::kErrorInvalidParameter, __FILE__, __LINE__, __VA_ARGS__)
#define KIT_ASSERT(cond) ((cond) ? (void)0 : ::PhysicsKit::KitAssert(#cond, __FILE__, __LINE__))

    inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
    inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
    inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
    inline Quat FromBt(const btQuaternion& q) { return Quat(q.x(), q.y(), q.z(), q.w()); }
    inline btMatrix3x3 ToBt(const Mat33& m)
    {
        return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]);
    }
    inline Mat33 FromBt(const btMatrix3x3& b)
    {
        Mat33 m;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m.m[r][c] = b[r][c];
        return m;
    }
    inline btTransform ToBt(const Mat34& p) { return btTransform(ToBt(p.M), ToBt(p.t)); }
    inline Mat34 FromBt(const btTransform& t) { return Mat34(FromBt(t.getBasis()), FromBt(t.getOrigin())); }
    bool IsFinite(float v);

    // Key of an unordered pair of 32-bit ids.
    struct PairKey
    {
        uint32_t a = 0, b = 0;
        PairKey() = default;
        PairKey(uint32_t x, uint32_t y) : a(x < y ? x : y), b(x < y ? y : x) {}
        unsigned int getHash() const
        {
            uint64_t k = (uint64_t(a) << 32) | b;
            k ^= k >> 33;
            k *= 0xff51afd7ed558ccdULL;
            k ^= k >> 33;
            return unsigned(k);
        }
        bool equals(const PairKey& o) const { return a == o.a && b == o.b; }
    };

    // Ordered pair: (trigger shape, other shape).
    struct OrderedKey
    {
        uint32_t a = 0, b = 0;
        OrderedKey() = default;
        OrderedKey(uint32_t x, uint32_t y) : a(x), b(y) {}
        unsigned int getHash() const { return PairKey(a, b).getHash() ^ (a * 0x9e3779b9u); }
        bool equals(const OrderedKey& o) const { return a == o.a && b == o.b; }
    };

    // btHashMap has no working assignment.
    template <class K, class V>
    void CopyMap(btHashMap<K, V>& to, const btHashMap<K, V>& from)
    {
        to.clear();
        for (int i = 0; i < from.size(); ++i)
            to.insert(from.getKeyAtIndex(i), *from.getAtIndex(i));
    }

    struct SDKImpl
    {
        PhysicsSDK* owner = nullptr;
        UserAllocator* allocator = nullptr;
        UserOutputStream* output = nullptr;
        float skinWidth = 0.025f;
        float sleepLinVelSquared = 0.15f * 0.15f;
        float sleepAngVelSquared = 0.14f * 0.14f;
        float bounceThreshold = -2.0f;
        float maxAngularVelocity = 7.0f;
        float continuousCD = 0.0f;
        float ccdEpsilon = 0.01f;
        float adaptiveForce = 1.0f;
        btAlignedObjectArray<Scene*> scenes;
        btAlignedObjectArray<Scene*> releasedScenes;
        btAlignedObjectArray<CCDSkeleton*> skeletons;
        btAlignedObjectArray<HeightField*> heightFields;
        // Released while shapes still used them: kept until the SDK goes.
        btAlignedObjectArray<HeightField*> orphanedHeightFields;
        btAlignedObjectArray<CookedMesh*> meshes;
        btAlignedObjectArray<ClothMesh*> clothMeshes;
    };

    struct ShapeImpl;

    struct HeightFieldImpl
    {
        HeightField* owner = nullptr;
        uint32_t rows = 0;
        uint32_t columns = 0;
        // The samples as given, row by row.
        btAlignedObjectArray<HeightFieldSample> samples;
        // The heights in Bullet's order (columns slow, rows fast), which its shapes read in place.
        btAlignedObjectArray<short> bulletHeights;
        short minHeight = 0;
        short maxHeight = 0;
        float verticalExtent = 0;
        float thickness = 0;
        float convexEdgeThreshold = 0;
        uint32_t flags = 0;
        btAlignedObjectArray<ShapeImpl*> users;

        bool Load(const HeightFieldDesc& desc);
        void RefreshRange();
        // The shapes over it take the new samples.
        void RebuildUsers();
    };

    // A mesh object's points, triangles and Bullet shape: a tree over the triangles, or the hull.
    struct CookedMeshImpl
    {
        bool convex = false;
        btAlignedObjectArray<Vec3> vertices;
        btAlignedObjectArray<uint32_t> triangles;
        btTriangleIndexVertexArray* meshInterface = nullptr;
        btBvhTriangleMeshShape* triangleShape = nullptr;
        btConvexHullShape* hullShape = nullptr;
        Bounds3 bounds;
        // Volume and inertia per unit mass about the origin's axes (convex meshes).
        float volume = 0;
        btVector3 unitInertia{0, 0, 0};
        // Shapes over it: the SDK refuses to release it while there are any.
        int users = 0;

        ~CookedMeshImpl();
        bool Build();
    };

    // Frees a mesh object with its inner working.
    void DeleteCookedMesh(CookedMesh* mesh);

    // Reads a stream written by the cooking; false (and nothing kept) for a stream that is not
    // of that kind, is cut short, does not match its hash or names points that are not there.
    bool ReadCookedStream(const Stream& stream, bool convex, btAlignedObjectArray<Vec3>& vertices,
        btAlignedObjectArray<uint32_t>& triangles);

    // A wheel's settings and its state between steps.
    struct WheelImpl
    {
        explicit WheelImpl(const WheelShapeDesc& d) : desc(d) {}
        WheelShapeDesc desc;
        float axleSpeed = 0;
        bool touching = false;
        WheelContactData contact;
        uint32_t contactShapeId = 0;
    };

    struct ShapeImpl
    {
        // What a release reads comes first: one cache line.
        Shape* owner = nullptr;
        ActorImpl* actor = nullptr;
        btCollisionShape* bullet = nullptr;
        HeightField* heightField = nullptr;
        CookedMesh* cookedMesh = nullptr; // convex and triangle-mesh shapes
        WheelImpl* wheel = nullptr;
        // Room in the actor's block for a box, sphere or capsule's Bullet shape (null: none);
        // a shape rebuilt while the room is taken gets a block of its own.
        void* bulletRoom = nullptr;
        uint32_t id = 0;
        uint32_t overlapStamp = 0; // trigger pass that last found the shape in an overlapping pair
        bool bulletInRoom = false;
        bool fieldHasHoles = false; // some triangle of the height field has the hole material
        uint16_t group = 0;
        uint32_t flags = 0;
        uint16_t material = 0;
        uint16_t materialIndexHighBits = 0;
        uint16_t holeMaterial = 0;
        uint32_t meshFlags = 0;
        CCDSkeleton* skeleton = nullptr;
        // Dimensions as given: box half extents, or (radius, height, capsule flags), or the
        // height field's (row scale, height scale, column scale).
        Vec3 dimensions;
        btTransform localPose = btTransform::getIdentity();
        // From the shape's frame to Bullet's (height fields are centred on their range there).
        btTransform bulletOffset = btTransform::getIdentity();

        // Null for a height field.
        btConvexShape* Convex() const { return bullet && bullet->isConvex() ? static_cast<btConvexShape*>(bullet) : nullptr; }

        bool IsTrigger() const { return (flags & kShapeTriggerEnable) != 0; }
        // Bullet shape for the current dimensions.
        bool Build();
        template <class T, class... A>
        T* NewBullet(A&&... args);
        // Ends a Bullet shape this shape made (the current one or one it replaced).
        void FreeBullet(btCollisionShape* shape);
        btTransform WorldTransform() const;
        // The world pose of the Bullet shape.
        btTransform BulletTransform() const { return WorldTransform() * bulletOffset; }
        void WorldAabb(btVector3& min, btVector3& max) const;
    };

    // The last rotation read of an actor, with the bits of the two bases it was computed from.
    struct RotationRead
    {
        uint32_t world[9] = {};
        uint32_t mass[9] = {};
        btQuaternion rotation = btQuaternion::getIdentity();
        bool valid = false;

        static void Bits(const btMatrix3x3& m, uint32_t out[9])
        {
            for (int row = 0; row < 3; ++row)
                std::memcpy(out + row * 3, &m[row][0], 3 * sizeof(uint32_t));
        }
        static bool Same(const btMatrix3x3& m, const uint32_t bits[9])
        {
            for (int row = 0; row < 3; ++row)
                if (std::memcmp(&m[row][0], bits + row * 3, 3 * sizeof(uint32_t)) != 0)
                    return false;
            return true;
        }
        bool Matches(const btMatrix3x3& w, const btMatrix3x3& m) const { return valid && Same(w, world) && Same(m, mass); }
        void Keep(const btMatrix3x3& w, const btMatrix3x3& m, const btQuaternion& q)
        {
            Bits(w, world);
            Bits(m, mass);
            rotation = q;
            valid = true;
        }
    };

    // Sizes rounded up to a power of two.
    constexpr size_t KitRoundUp(size_t size, size_t to = 16) { return (size + to - 1) & ~(to - 1); }
    constexpr size_t kKitCacheLine = 64;
    // Room for the shell of any kind of shape, and for the Bullet shape of a box, sphere or capsule.
    constexpr size_t kShapeShellRoom = KitRoundUp(std::max({sizeof(BoxShape), sizeof(SphereShape), sizeof(CapsuleShape),
        sizeof(HeightFieldShape), sizeof(ConvexShape), sizeof(TriangleMeshShape), sizeof(WheelShape)}));
    constexpr size_t kPrimitiveRoom = KitRoundUp(std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape)}));

    template <class T, class... A>
    T* ShapeImpl::NewBullet(A&&... args)
    {
        static_assert(sizeof(T) <= kPrimitiveRoom && alignof(T) <= 16, "the Bullet shape must fit its room");
        if (bulletRoom != nullptr && !bulletInRoom)
        {
            bulletInRoom = true;
            return KitNewIn<T>(bulletRoom, std::forward<A>(args)...);
        }
        return KitNew<T>(std::forward<A>(args)...);
    }

    // Where the parts of a new actor go in its block (null: a block of their own).
    struct ActorRooms
    {
        void* object = nullptr;   // the btRigidBody or btCollisionObject
        void* compound = nullptr;
        void* shell = nullptr;    // the first shape's
        void* shape = nullptr;    // its ShapeImpl
        void* bullet = nullptr;   // its Bullet shape, for a box, sphere or capsule
    };

    // Blocks of one size in chunks from the allocator: a freed block is kept for the next, and
    // chunks none of whose blocks is in use go back a few at a time (a few stay until the end).
    class BlockPool
    {
    public:
        // Blocks start on cache lines.
        explicit BlockPool(size_t blockSize) : m_BlockSize(KitRoundUp(blockSize, kKitCacheLine)) {}
        ~BlockPool();
        BlockPool(const BlockPool&) = delete;
        BlockPool& operator=(const BlockPool&) = delete;
        size_t BlockSize() const { return m_BlockSize; }
        // Null when out of memory; `chunk` is what Free needs back with the block.
        void* Alloc(void*& chunk);
        void Free(void* block, void* chunk);

    private:
        struct Chunk;
        Chunk* NewChunk();
        void Link(Chunk* chunk);
        void LinkLast(Chunk* chunk);
        void Unlink(Chunk* chunk);
        void FreeEmptyChunks();
        size_t m_BlockSize;
        Chunk* m_Open = nullptr; // chunks with a free block: in use first, empty ones last
        Chunk* m_OpenLast = nullptr;
        int m_Chunks = 0;
        int m_Empty = 0;
    };

    // A compound whose first child is kept in it; more move the children to a block of their own.
    class KitCompoundShape : public btCompoundShape
    {
    public:
        KitCompoundShape() : btCompoundShape(false) { m_children.initializeFromBuffer(&m_FirstChild, 0, 1); }

    private:
        btCompoundShapeChild m_FirstChild;
    };

    // Stamps of pose changes from one counter for the whole kit, so that no two changes (of any
    // actor or scene) share one: each is above every stamp given before. Never 0.
    uint64_t NextPoseStamp();

    struct ActorImpl
    {
        ActorImpl() { shapes.initializeFromBuffer(firstShape, 0, 1); }
        ActorImpl(const ActorImpl&) = delete;
        ActorImpl& operator=(const ActorImpl&) = delete;

        // An actor with its Bullet object, its compound and its first shape in one block from
        // the scene's pools, the ActorImpl at its start: a release frees no memory of its own.
        static ActorImpl* Make(SceneImpl& scene, bool withBody, bool withShape, ActorRooms& rooms);
        // Ends the actor and gives its block back.
        static void Delete(ActorImpl* actor);
        // What a release reads comes first: two cache lines.
        // The pool and chunk of the block this ActorImpl starts.
        BlockPool* pool = nullptr;
        void* poolChunk = nullptr;
        uint32_t id = 0;
        int listIndex = -1; // in the scene's actor list
        uint32_t touchingStamp = 0; // contact pass that last found the actor in a touching pair
        btCollisionObject* object = nullptr;
        btRigidBody* body = nullptr; // dynamic and kinematic actors
        btCompoundShape* compound = nullptr;
        // The first shape's place is in the actor; more move the list to a block of its own.
        btAlignedObjectArray<Shape*> shapes;
        Shape* firstShape[1] = {};
        btAlignedObjectArray<Shape*> releasedShapes;
        SceneImpl* scene = nullptr;
        Actor* owner = nullptr;
        bool InBlock(const void* p) const
        {
            const uintptr_t at = reinterpret_cast<uintptr_t>(p);
            const uintptr_t start = reinterpret_cast<uintptr_t>(this);
            return at >= start && at < start + pool->BlockSize();
        }
        // Ends a part of the actor, freeing it unless it lives in the block.
        template <class T>
        void Destroy(T* part)
        {
            if (part == nullptr)
                return;
            if (InBlock(part))
                KitDestroy(part);
            else
                KitDelete(part);
        }

        uint16_t group = 0;
        uint32_t actorFlags = 0;
        uint32_t bodyFlags = 0;
        // The body frame (centre of mass, inertia axes) in the actor's frame.
        // Set through SetMassLocalPose, which keeps its inverse beside it.
        btTransform massLocalPose = btTransform::getIdentity();
        btTransform massLocalInverse = btTransform::getIdentity().inverse();
        float mass = 1;
        btVector3 inertia{1, 1, 1};
        float linearDamping = 0;
        float angularDamping = 0.05f;
        float maxAngularVelocity = 7;
        float sleepLinearVelocity = 0.15f;
        float sleepAngularVelocity = 0.14f;
        float ccdMotionThreshold = 0;
        uint32_t solverIterations = 4;
        bool hasTarget = false;
        btTransform target = btTransform::getIdentity(); // actor frame
        // Bodies only, kept at the end of the actor's block: the last rotation read.
        RotationRead* rotationRead = nullptr;

        bool IsKinematic() const { return (bodyFlags & kBodyKinematic) != 0; }
        // What the near callback asks of a pair of actors (SceneImpl::ActorsMayTouch), kept in the
        // Bullet object beside the fields Bullet reads there itself; set again whenever the actor
        // or body flags change.
        static constexpr int kTouchMoves = 1; // a body that is not kinematic
        static constexpr int kTouchOff = 2;   // collisions switched off
        void KeepTouchBits()
        {
            object->setUserIndex2((body != nullptr && !IsKinematic() ? kTouchMoves : 0) |
                ((actorFlags & kActorDisableCollision) ? kTouchOff : 0));
        }
        void SetMassLocalPose(const btTransform& pose)
        {
            massLocalPose = pose;
            massLocalInverse = pose.inverse();
            poseStamp = NextPoseStamp();
        }
        // Stamp of the last change of the actor's pose outside a step (made, teleported, a new
        // mass frame); the scene's step stamp covers the steps (Actor::getPoseStamp).
        uint64_t poseStamp = NextPoseStamp();
        btTransform ActorPose() const { return object->getWorldTransform() * massLocalInverse; }
        // The parts of ActorPose, each computed as ActorPose computes it.
        btVector3 ActorPosition() const { return object->getWorldTransform()(massLocalInverse.getOrigin()); }
        // The conversion to a quaternion is a pure function of the two bases: while their bits are
        // the ones it last read (the step, write-back and interpolation read each pose in turn),
        // the rotation it gave then is the answer.
        btQuaternion ActorRotation() const
        {
            const btMatrix3x3& world = object->getWorldTransform().getBasis();
            const btMatrix3x3& mass = massLocalInverse.getBasis();
            if (rotationRead != nullptr && rotationRead->Matches(world, mass))
                return rotationRead->rotation;
            btQuaternion rotation;
            (world * mass).getRotation(rotation);
            if (rotationRead != nullptr)
                rotationRead->Keep(world, mass, rotation);
            return rotation;
        }
        void SetActorPose(const btTransform& pose);
        // Changes the body frame while the actor and its shapes stay where they are.
        void SetMassFrame(const btTransform& frame);
        // Rebuilds the compound from the shapes, in shape order.
        void RebuildCompound();
        void ApplyMassProperties();
        void ApplyBodyFlags();
        // Rooms given: the shape is made in them.
        Shape* CreateShape(const ShapeDesc& desc, const ActorRooms* rooms = nullptr);
        void ReleaseShape(Shape& shape);
        void ReleaseAll();
    };

    struct JointImpl
    {
        Joint* owner = nullptr;
        SceneImpl* scene = nullptr;
        btTypedConstraint* constraint = nullptr;
        btJointFeedback feedback;
        JointState state = kJointUnbound;
        RevoluteJointDesc revolute;
        DistanceJointDesc distance;
        D6JointDesc d6;

        JointDesc& Desc();
        const JointDesc& Desc() const { return const_cast<JointImpl*>(this)->Desc(); }
        // The Bullet constraint for the stored description, added to the world.
        void Build();
        void Destroy();
        // Frames, thresholds and the forces the layer applies itself, before a step of dt.
        void Prepare(float dt);
        // True when the step broke the joint; impulse is what broke it.
        bool Broke(float dt, float& impulse);
        // World anchor of one side and the body behind it (null for the world or a static actor).
        btVector3 WorldAnchor(int side) const;
        btRigidBody* MovingBody(int side) const;
        float breakImpulse = 0;
    };

    // A cooked cloth mesh: its particles and triangles; cloths over it count as users.
    struct ClothMeshImpl
    {
        btAlignedObjectArray<Vec3> vertices;
        btAlignedObjectArray<uint32_t> triangles;
        uint32_t flags = 0;
        int users = 0;
    };

    bool ReadClothStream(const Stream& stream, btAlignedObjectArray<Vec3>& vertices, btAlignedObjectArray<uint32_t>& triangles,
        uint32_t& flags);

    struct ClothImpl
    {
        Cloth* owner = nullptr;
        SceneImpl* scene = nullptr;
        ClothMesh* mesh = nullptr;
        btSoftBody* body = nullptr;
        btSoftBody::Material* stretch = nullptr;
        btSoftBody::Material* bend = nullptr;
        uint32_t flags = 0;
        uint16_t group = 0;
        float bendingStiffness = 1, stretchingStiffness = 1, damping = 0, thickness = 0.01f, selfThickness = 0.01f;
        float friction = 0.5f, pressure = 1, tearFactor = 1.5f, collisionResponse = 0.2f;
        float attachmentResponse = 0.2f, attachmentTearFactor = 1.5f, density = 1;
        Vec3 externalAcceleration;
        bool sleeping = false;
        float pressureSign = 1;
        MeshData meshData;
        // For every particle, the particle it was split from (itself for the mesh's own).
        btAlignedObjectArray<uint32_t> parents;
        // Skinned constraints, one per particle while set.
        btAlignedObjectArray<btVector3> constrainPositions;
        btAlignedObjectArray<btVector3> constrainNormals;
        btAlignedObjectArray<ClothConstrainCoefficients> coefficients;
        struct Attachment
        {
            const Shape* shape;
            int node;
            uint32_t flags;
            btVector3 local; // in the shape's frame
            btScalar mass;   // the particle's mass before it was pinned
            bool anchored;   // a Bullet anchor (two-way, on a moving body); otherwise the layer pins it
        };
        btAlignedObjectArray<Attachment> attachments;
        // Particle positions at the last self-collision pass (empty: none yet, or teleported).
        btAlignedObjectArray<btVector3> selfPrevious;
        bool selfDue = false; // a sub-step ran since the last pass

        // The particle state Bullet reads for the current settings.
        void ApplySettings();
        void ApplyLinkStiffness();
        // Before every sub-step: gravity, external acceleration and pinned particles.
        void Prepare(float dt);
        // After the step: skinned constraints, attachment and link tearing.
        void Finish(float dt);
        void Tear();
        // With the self-collision flag: keeps every particle on its side of the triangles it
        // does not belong to, at least the self-collision thickness away.
        void CollideSelf();
        void WriteResults();
        void Release();
    };

    struct SceneImpl
    {
        Scene* owner = nullptr;
        SDKImpl* sdk = nullptr;
        btSoftBodyRigidBodyCollisionConfiguration* configuration = nullptr;
        btCollisionDispatcher* dispatcher = nullptr;
        btDbvtBroadphase* broadphase = nullptr;
        btSequentialImpulseConstraintSolver* solver = nullptr;
        btSoftRigidDynamicsWorld* world = nullptr;
        btOverlapFilterCallback* filter = nullptr;
        Vec3 gravity;
        float maxTimestep = 1.0f / 60.0f;
        uint32_t maxIter = 8;
        int timeStepMethod = 0;
        btAlignedObjectArray<Material*> materials; // by index; null for a released index
        btAlignedObjectArray<Material*> releasedMaterials;
        // The live actors in the order they were made (getActors). A release leaves a hole that
        // the next look at the list closes, so a run of releases stays linear.
        btAlignedObjectArray<Actor*>& Actors()
        {
            if (actorHoles > 0)
                CloseActorHoles();
            return actorSlots;
        }
        void AddActor(Actor* actor);
        bool HoldsActor(const Actor& actor) const;
        void RemoveActor(Actor& actor);
        void CloseActorHoles();
        btAlignedObjectArray<Actor*> actorSlots;
        int actorHoles = 0;
        btAlignedObjectArray<Actor*> releasedActors;
        btAlignedObjectArray<Joint*> joints;
        // The world side of joints; Bullet's shared one would keep kit memory past the SDK.
        btRigidBody* fixedBody = nullptr;
        btAlignedObjectArray<Joint*> releasedJoints;
        btAlignedObjectArray<Joint*> brokenJoints; // broken by the last step, reported by the fetch
        btAlignedObjectArray<Cloth*> cloths;
        btAlignedObjectArray<Cloth*> releasedCloths;
        uint32_t groupCollision[32];
        btHashMap<PairKey, uint32_t> shapePairFlags;
        btHashMap<PairKey, uint32_t> actorGroupPairFlags;
        UserContactReport* contactReport = nullptr;
        UserTriggerReport* triggerReport = nullptr;
        UserNotify* notify = nullptr;
        uint32_t nextId = 1;
        bool resultsPending = false;
        float stepTime = 0;
        uint32_t steps = 0; // counts simulate calls: a report that steps the scene ends the pass it came from
        uint64_t stepStamp = 0; // stamp of the last simulate (NextPoseStamp)

        // Touching actor pairs and overlapping trigger pairs of the previous step; the touching
        // pairs sorted by key.
        struct TouchingPair
        {
            PairKey key;
            Actor* actors[2];
        };
        btAlignedObjectArray<TouchingPair> touching;
        uint32_t touchingEdits = 0; // counts every change of the list
        // The contact pass's working lists, kept between steps so that a step allocates nothing;
        // a pass started from inside a report uses lists of its own.
        struct ManifoldEntry
        {
            PairKey key;
            int manifold;
        };
        // A report of the pass, built before any is delivered: the reports may release actors
        // or shapes, which changes Bullet's manifolds.
        struct PendingContact
        {
            ContactPair pair;
            uint32_t events;
            int firstShapePair;
        };
        struct ContactPassLists
        {
            btAlignedObjectArray<ManifoldEntry> entries;
            btAlignedObjectArray<TouchingPair> now;
            uint32_t nowEdits = 0;
            btAlignedObjectArray<PendingContact> pending;
            btAlignedObjectArray<ContactPoint> points;
            btAlignedObjectArray<ContactPatch> patches;
            btAlignedObjectArray<ContactShapePair> shapePairs;
        };
        ContactPassLists contactLists;
        bool contactListsInUse = false;
        struct TriggerPair
        {
            Shape* trigger;
            Shape* other;
        };
        btHashMap<OrderedKey, TriggerPair> overlapping;
        // Trigger events of a pass, delivered after all are found; while they are delivered, a
        // released shape takes its events still to come out (the innermost pass first).
        struct TriggerEvent
        {
            Shape* trigger;
            Shape* other;
            TriggerFlag status;
        };
        struct DeliveringTriggers
        {
            btAlignedObjectArray<TriggerEvent>* events;
            DeliveringTriggers* outer;
        };
        DeliveringTriggers* deliveringTriggers = nullptr;
        // The actors' blocks, by kind: static or with a body, with a first shape or none.
        BlockPool* actorBlocks[2][2] = {};
        // Wheel shapes alive in the scene: a released shape looks only at these for wheels
        // standing on it.
        btAlignedObjectArray<ShapeImpl*> wheels;
        // Passes of the contact and trigger reports. An actor (shape) stamped with the last pass,
        // or the one running, may be in a touching (overlapping) pair; one stamped earlier is in
        // none, and its release need not look for its pairs.
        uint32_t contactPass = 0;
        uint32_t triggerPass = 0;
        static bool StampedIn(uint32_t stamp, uint32_t pass) { return stamp == pass || stamp == pass + 1; }

        bool ShapesCollide(const ShapeImpl& a, const ShapeImpl& b) const;
        bool ActorsMayTouch(const ActorImpl& a, const ActorImpl& b) const;
        void ForgetActor(const ActorImpl& actor);
        void ForgetShape(const ShapeImpl& shape);
        void PrepareStep(float dt);
        void FinishStep(float dt);
        void ReportContacts();
        void ReportContacts(ContactPassLists& lists);
        // The report flags of a pair of actor groups.
        uint32_t GroupPairFlags(uint16_t group0, uint16_t group1) const
        {
            const uint32_t* flags = actorGroupPairFlags.find(PairKey(group0, group1));
            return flags ? *flags : 0;
        }
        void ReportTriggers();
        void ReportJointBreaks();
        // Every wheel of every moving body, once per sub-step.
        void StepWheels(float dt);
        void StepCloths(float dt);
        // A shape the cloth may touch (its actor collides and a shape's group meets the cloth's).
        bool ClothMayTouch(const ClothImpl& cloth, const ActorImpl& actor) const;
        // The nearest solid shape on the segment that may touch the wheel, leaving out its actor.
        const ShapeImpl* WheelRay(const ShapeImpl& wheel, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal) const;
        void PrepareJoints(float dt);
        void FinishJoints(float dt);
        // Joints of a released actor break without a report.
        void BreakJointsOf(const ActorImpl& actor);
        void ReleaseAll();
    };

    // The material of a height-field cell's triangle (0: the one of (r + 1, c), 1: the one of
    // (r, c + 1)), with the shape's high bits; holes are triangles of the shape's hole material.
    uint16_t TriangleMaterial(const ShapeImpl& shape, uint32_t row, uint32_t column, int triangle);
    bool IsHoleTriangle(const ShapeImpl& shape, uint32_t row, uint32_t column, int triangle);

    // Shapes whose actors take part in a query of the given shapes type and groups.
    bool QueryAccepts(const ShapeImpl& shape, ShapesType shapesType, uint32_t groups);
    // Every hit of a convex shape swept by motion, leaving out the excluded actor.
    void SweepConvexShape(const SceneImpl& scene, const btConvexShape& cast, const btTransform& from, const btVector3& motion,
        uint32_t flags, uint32_t groups, const ActorImpl* exclude, btAlignedObjectArray<SweepQueryHit>& hits);
    // Exact test of two convex shapes.
    bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);
    // Exact test of a convex shape against a kit shape of any kind (a height field by its triangles).
    bool ShapeOverlap(const btConvexShape& query, const btTransform& pose, const ShapeImpl& shape);

    // Null also for a cloth's soft body, whose user pointer is its ClothImpl.
    inline ActorImpl* ActorOf(const btCollisionObject* object)
    {
        return object && object->getInternalType() != btCollisionObject::CO_SOFT_BODY
            ? static_cast<ActorImpl*>(object->getUserPointer()) : nullptr;
    }
    inline ClothImpl* ClothOf(const btCollisionObject* object)
    {
        return object && object->getInternalType() == btCollisionObject::CO_SOFT_BODY
            ? static_cast<ClothImpl*>(object->getUserPointer()) : nullptr;
    }
    inline ShapeImpl* ShapeOf(const btCollisionShape* shape)
    {
        return shape ? static_cast<ShapeImpl*>(shape->getUserPointer()) : nullptr;
    }

    // Calls every candidate object whose broad-phase bounds overlap the box.
    template <class F>
    void ForEachObjectInBox(btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max, F&& visit)
    {
        struct Callback : btBroadphaseAabbCallback
        {
            F* visit;
            bool process(const btBroadphaseProxy* proxy) override
            {
                (*visit)(static_cast<btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } callback;
        callback.visit = &visit;
        broadphase.aabbTest(min, max, callback);
    }
}
