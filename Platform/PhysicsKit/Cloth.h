#pragma once

#include "Platform/PhysicsKit/Descriptors.h"

// Cloth over Bullet's soft bodies: a cooked cloth mesh (particles and triangles) becomes a
// cloth in a scene. Links along the triangle edges carry the stretching stiffness, links across
// pairs of triangles the bending stiffness; the thickness is the collision margin. After each
// step the layer applies the skinned constraints (maximum distances, collision spheres) and
// tears links stretched past the tear factor; the fetch writes the particles into the caller's
// result buffers.
namespace PhysicsKit
{
    class Scene;
    class Shape;
    class Stream;
    struct ClothMeshImpl;
    struct ClothImpl;

    enum ClothMeshFlags
    {
        kClothMesh16BitIndices = 2,
        kClothMeshTearable = 0x100,
    };

    enum ClothFlags
    {
        kClothPressure = 1,
        kClothStatic = 2,
        kClothDisableCollision = 4,
        kClothSelfCollision = 8,
        kClothGravity = 0x20,
        kClothBending = 0x40,
        kClothDamping = 0x100,
        kClothCollisionTwoWay = 0x200,
        kClothTearable = 0x1000,
    };

    enum ClothAttachmentFlags
    {
        kClothAttachmentTwoWay = 1,
        kClothAttachmentTearable = 2,
    };

    enum MeshDataFlags
    {
        kMeshData16BitIndices = 1,
    };

    // The most particles and triangles a cloth mesh may have (16-bit indices).
    static const uint32_t kMaxClothVertices = 65535;
    static const uint32_t kMaxClothTriangles = 1u << 20;

    // Points (stride at least 12) and triangles (16- or 32-bit indices) of a cloth mesh.
    struct ClothMeshDesc : SimpleTriangleMesh
    {
        bool isValid() const;
    };

    // False for an invalid description, an index past the points or a point that is not finite.
    bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream);

    class ClothMesh
    {
    public:
        uint32_t getNbVertices() const;
        uint32_t getNbTriangles() const;
        uint32_t getFlags() const;
        ClothMeshImpl* impl() const { return m_Impl; }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend class PhysicsSDK;
        ClothMesh() = default;
        ~ClothMesh() = default;
        ClothMeshImpl* m_Impl = nullptr;
    };

    // Where the fetch writes a cloth's results. The counts are written through the pointers;
    // the buffers are never written past their maximums.
    struct MeshData
    {
        void* verticesPosBegin = nullptr;
        void* verticesNormalBegin = nullptr;
        uint32_t verticesPosByteStride = 12;
        uint32_t verticesNormalByteStride = 12;
        uint32_t maxVertices = 0;
        uint32_t* numVerticesPtr = nullptr;
        void* indicesBegin = nullptr;
        uint32_t indicesByteStride = 4;
        uint32_t maxIndices = 0;
        uint32_t* numIndicesPtr = nullptr;
        void* parentIndicesBegin = nullptr;
        uint32_t parentIndicesByteStride = 4;
        uint32_t maxParentIndices = 0;
        uint32_t* numParentIndicesPtr = nullptr;
        uint32_t flags = 0;
    };

    struct ClothDesc
    {
        ClothMesh* clothMesh = nullptr;
        Mat34 globalPose;
        float thickness = 0.01f;
        float selfCollisionThickness = 0.01f;
        float density = 1.0f;
        float bendingStiffness = 1.0f;
        float stretchingStiffness = 1.0f;
        float dampingCoefficient = 0.5f;
        float friction = 0.5f;
        float pressure = 1.0f;
        float tearFactor = 1.5f;
        float collisionResponseCoefficient = 0.2f;
        float attachmentResponseCoefficient = 0.2f;
        float attachmentTearFactor = 1.5f;
        uint32_t solverIterations = 5;
        Vec3 externalAcceleration;
        float wakeUpCounter = 0.39999998f;
        uint16_t collisionGroup = 0;
        uint32_t flags = kClothGravity;
        MeshData meshData;
        void* userData = nullptr;

        bool isValid() const;
    };

    // One skinned-cloth constraint per particle (16 bytes, as stored in files).
    struct ClothConstrainCoefficients
    {
        float maxDistance;
        float maxDistanceBias;
        float collisionSphereRadius;
        float collisionSphereDistance;
    };
    static_assert(sizeof(ClothConstrainCoefficients) == 16, "constraint coefficients are copied as blocks");

    class Cloth
    {
    public:
        Scene& getScene() const;
        ClothMesh* getClothMesh() const;
        bool isReleased() const { return m_Impl == nullptr; }

        uint32_t getFlags() const;
        void setFlags(uint32_t flags);
        void setBendingStiffness(float stiffness);
        float getBendingStiffness() const;
        void setStretchingStiffness(float stiffness);
        float getStretchingStiffness() const;
        void setDampingCoefficient(float coefficient);
        float getDampingCoefficient() const;
        void setThickness(float thickness);
        float getThickness() const;
        void setSelfCollisionThickness(float thickness);
        float getSelfCollisionThickness() const;
        void setFriction(float friction);
        float getFriction() const;
        void setPressure(float pressure);
        float getPressure() const;
        void setTearFactor(float factor);
        float getTearFactor() const;
        void setCollisionResponseCoefficient(float coefficient);
        float getCollisionResponseCoefficient() const;
        void setAttachmentResponseCoefficient(float coefficient);
        float getAttachmentResponseCoefficient() const;
        void setAttachmentTearFactor(float factor);
        float getAttachmentTearFactor() const;
        float getDensity() const;
        void setExternalAcceleration(const Vec3& acceleration);
        Vec3 getExternalAcceleration() const;
        void setGroup(uint16_t group);
        uint16_t getGroup() const;

        void wakeUp(float wakeCounter = 0.39999998f);
        void putToSleep();
        bool isSleeping() const;

        // Pins the particles that lie within the shape (its actor's body takes them along);
        // flags are ClothAttachmentFlags. Detaching frees them again.
        void attachToShape(const Shape* shape, uint32_t flags);
        void detachFromShape(const Shape* shape);
        uint32_t getNbAttachedParticles() const;

        // A force on the particles within radius of the position, falling off linearly.
        void addDirectedForceAtPos(const Vec3& position, const Vec3& force, float radius, ForceMode mode);

        // Particle positions (particle count of them, read at the stride).
        void setPositions(const void* buffer, uint32_t byteStride);
        void getPositions(void* buffer, uint32_t byteStride) const;
        // Skinned constraints, one per particle; enforced after every step.
        void setConstrainPositions(const void* buffer, uint32_t byteStride);
        void setConstrainNormals(const void* buffer, uint32_t byteStride);
        void setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride);

        uint32_t getNbParticles() const;
        // The work one step of this cloth costs: its particles and links.
        uint32_t getLoad() const;

        void* userData = nullptr;
        ClothImpl* impl() const { return m_Impl; }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend class Scene;
        Cloth() = default;
        ~Cloth() = default;
        ClothImpl* m_Impl = nullptr;
    };
}
