/*
 * Keeps one simulated cloth and the arrays drawn for it in step. A derived class builds the kit
 * cloth in Create; the setters store settings here for the kit cloth, and a real change is marked
 * until the next fixed update. The kit writes particles into the result buffers, and
 * UpdateRenderMesh turns them into what the renderer reads through the active pointers. The kit
 * vertex count links both sides: it is non-zero while a step's data waits, and the renderer resets
 * it. Suspension is a count rather than a flag, so several causes can hold the cloth asleep at
 * once.
 */
#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Mesh/ClothDeformer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;
namespace PhysicsKit
{
    // Only pointers and references to kit types appear below, so declarations are enough and
    // including this header does not pull in the kit's headers. Inside Kesto an unqualified Cloth
    // is the component; the kit's class of the same name must be written PhysicsKit::Cloth.
    class Cloth;
    class ClothMesh;
    class Scene;
    struct ClothDesc;
    struct MeshData;
}

namespace Kesto
{
    // The behaviour shared by the interactive and the skinned cloth: one kit cloth, the common
    // settings, the particle mesh taken from a Mesh (welded, with separate render arrays where
    // the mesh has seams), the kit's result buffers and the bookkeeping of torn vertices.
    //
    // The renderers sit below the physics library: they reach the cloth through its deformer
    // interface only.
    class Cloth : public Behaviour, public ClothDeformer
    {
        KESTO_DECLARE_OBJECT_CLASS(Cloth, Behaviour, 183, true)
    public:
        Cloth(MemoryLabel label, ObjectCreationMode mode);
        ~Cloth() override;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

        void AwakeAfterLoad(int mode) override;
        void Reset() override;
        void Deactivate(int mode) override;
        void FixedUpdate() override;
        void SetEnabled(bool enabled) override;
        void AddToManager() override;
        void RemoveFromManager() override;

        // Takes the vertices and indices the kit created by tearing into the render arrays.
        void UpdateRenderMesh() override;
        ClothRenderMesh GetRenderMesh() const override;
        // Only the skinned cloth is handed skinned vertices.
        void SetSkinnedVertices(void* positions, void* normals, void* tangents, int stride) override {}
        virtual void PauseSimulation();
        virtual void ResumeSimulation();
        virtual void Create() = 0;
        virtual void Cleanup();

        // Outstanding suspensions (disabled, invisible, not skinned); the kit cloth sleeps while
        // there is one.
        void SetSuspended(bool suspend) override
        {
            // Each true needs one matching false. Disabled and then invisible gives 2; enabling
            // again gives 1 and the cloth still sleeps; becoming visible gives 0 and it may wake.
            m_SuspendCount += suspend ? 1 : -1;
            // The count changes before this test, so a suspension made while there is no kit cloth
            // is still remembered.
            if (m_KitCloth == nullptr)
                return;
            // Going from 1 to 2 calls PauseSimulation again, so an override must accept being
            // called on a cloth that is already paused.
            if (m_SuspendCount != 0)
                PauseSimulation();
            else
                ResumeSimulation();
        }
        int GetSuspendCount() const override { return m_SuspendCount; }

        void SetBendingStiffness(float value);
        float GetBendingStiffness() const { return m_BendingStiffness; }
        void SetStretchingStiffness(float value);
        float GetStretchingStiffness() const { return m_StretchingStiffness; }
        void SetDamping(float value);
        float GetDamping() const { return m_Damping; }
        void SetThickness(float value);
        float GetThickness() const { return m_Thickness; }
        void SetUseGravity(bool value);
        bool GetUseGravity() const { return m_UseGravity; }
        void SetSelfCollision(bool value);
        bool GetSelfCollision() const { return m_SelfCollision; }
        void SetExternalAcceleration(const Vector3f& value);
        const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
        void SetRandomAcceleration(const Vector3f& value);
        const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }

        bool SetupMeshData(bool toWorld, bool keepVertexOrder, int copies);
        // The kit writes through what is registered here, so the result buffers must not be
        // resized or freed while a kit cloth uses them.
        void SetMeshDataBuffers(PhysicsKit::MeshData& data);
        PhysicsKit::ClothMesh* CookClothMesh(bool tearable);
        void FillClothDesc(PhysicsKit::ClothDesc& desc, bool tearable);

        PhysicsKit::Cloth* GetKitCloth() const { return m_KitCloth; }
        PhysicsKit::Scene* GetKitScene() const { return m_KitScene; }
        PPtr<Mesh> GetMeshReference() const { return m_Mesh; }
        bool IsPausedByComponent() const { return m_PausedByComponent; }
        bool IsChanged() const { return m_Changed; }

        // The simulated particles, as the kit writes them (script vertices and normals).
        const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
        const dynamic_array<Vector3f>& GetNormals() const { return m_Normals; }
        const dynamic_array<uint16_t>& GetIndices() const { return m_Indices; }
        const dynamic_array<uint16_t>& GetParents() const { return m_Parents; }
        const dynamic_array<uint16_t>& GetVertexRemap() const { return m_VertexRemap; }
        uint32_t GetSimulatedVertexCount() const { return m_SimulatedVertexCount; }
        uint32_t GetSimulatedIndexCount() const { return m_SimulatedIndexCount; }

        // What the cloth renderer draws, after UpdateRenderMesh.
        const Vector3f* GetActivePositions() const { return m_ActivePositions->data(); }
        const Vector3f* GetActiveNormals() const { return m_ActiveNormals->data(); }
        const uint16_t* GetActiveIndices() const { return m_ActiveIndices->data(); }
        // This is the allocated length, not the number of vertices in use. A tearable cloth's
        // arrays have spare room at the end; draw with GetRenderVertexCount instead.
        size_t GetActivePositionCapacity() const { return m_ActivePositions->size(); }
        size_t GetActiveIndexCapacity() const { return m_ActiveIndices->size(); }
        int GetRenderVertexCount() const { return m_RenderVertexCount; }
        uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
        const dynamic_array<Vector2f>& GetUV() const { return m_UV; }
        const dynamic_array<Vector2f>& GetUV2() const { return m_UV2; }
        const dynamic_array<ColorRGBA32>& GetColors() const { return m_Colors; }
        const dynamic_array<Vector4f>& GetTangents() const { return m_Tangents; }
        // Vertices written by the kit since the renderer last took them; the renderer clears it.
        uint32_t GetKitVertexCount() const { return m_KitVertexCount; }
        void ClearKitVertexCount() override { m_KitVertexCount = 0; }
        uint32_t GetKitIndexCount() const { return m_KitIndexCount; }

        // The cloth module's random generator (xorshift128), shared by every cloth.
        static float RandomValue();
        // Puts the generator back to its fixed seed, after which the same sequence of draws
        // repeats. As the state is shared, the values one cloth gets depend on how many the others
        // have drawn.
        static void ResetRandom();

    protected:
        // Per axis external + random * (1 - 2h) with three fresh draws.
        Vector3f DrawAcceleration() const;
        void SetKitFlag(uint32_t flag, bool on);
        void ApplyToKit();

        PPtr<Mesh> m_Mesh;
        float m_BendingStiffness;
        float m_StretchingStiffness;
        float m_Damping;
        float m_Thickness;
        bool m_UseGravity;
        bool m_SelfCollision;
        Vector3f m_ExternalAcceleration;
        Vector3f m_RandomAcceleration;

        // Null while nothing is built, for example without a mesh or after Deactivate. Code that
        // touches the kit has to check it first.
        PhysicsKit::Cloth* m_KitCloth;
        PhysicsKit::Scene* m_KitScene;
        int m_SuspendCount;
        // True only if the component itself put the kit cloth to sleep. A cloth that was already
        // asleep when it was suspended leaves this false and is not woken when the last suspension
        // ends.
        bool m_PausedByComponent;
        // Set by a setter whose value differs from the stored one and cleared by the fixed update,
        // which wakes the kit cloth for it. Setting an equal value must leave it alone, or a
        // sleeping cloth would wake for nothing.
        bool m_Changed;

        // Particles, counted after welding. A 6 by 6 sheet with a seam has 42 mesh vertices but 36
        // particles; tearing raises the number once UpdateRenderMesh has run.
        uint32_t m_SimulatedVertexCount;
        uint32_t m_KitVertexCount;
        // Vertices to draw, seam copies included: 42 for the same sheet. Each vertex made by
        // tearing adds one here as well.
        int m_RenderVertexCount;
        uint32_t m_SimulatedIndexCount;
        uint32_t m_KitIndexCount;
        uint32_t m_RenderIndexCount;
        // Sized for the worst case when the cloth can tear: 16 particles get 32 entries. Entries
        // past the vertex count hold no particle yet.
        dynamic_array<Vector3f> m_Positions;
        dynamic_array<Vector3f> m_Normals;
        dynamic_array<Vector3f> m_RenderPositions;
        dynamic_array<Vector3f> m_RenderNormals;
        // Points at m_Positions when no vertices were welded, which saves a copy, and at separate
        // render positions otherwise. The getters dereference it unchecked, so it has to be set
        // before they are used, and it refers to a member of this same object.
        dynamic_array<Vector3f>* m_ActivePositions;
        dynamic_array<Vector3f>* m_ActiveNormals;
        dynamic_array<uint16_t> m_Indices;
        dynamic_array<uint16_t> m_RenderIndices;
        // The 16-bit entries limit a cloth to vertex numbers up to 65535, torn vertices included.
        dynamic_array<uint16_t>* m_ActiveIndices;
        dynamic_array<Vector4f> m_Tangents;
        dynamic_array<Vector2f> m_UV;
        dynamic_array<Vector2f> m_UV2;
        dynamic_array<ColorRGBA32> m_Colors;
        uint32_t m_ParentCount;
        // For a vertex made by tearing, the vertex it was split from, which has a lower number.
        // Filling attributes in ascending order therefore finds the parent's uv already complete,
        // even if the parent was torn off itself.
        dynamic_array<uint16_t> m_Parents;
        // Maps each render vertex to its particle, so several entries may name the same one. Empty
        // means that both numberings are the same.
        dynamic_array<uint16_t> m_VertexRemap;
        BehaviourListNode m_UpdateNode;
    };

    // The order of the calls is the order of the values in data read by position, so a new field
    // changes the layout. The mesh reference is not transferred here.
    template<class TransferFunction>
    void Cloth::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        // A remap pass is only after object references, and the fields below are plain values.
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
            return;
        transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
        transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
        transfer.Transfer(m_Damping, "m_Damping");
        transfer.Transfer(m_Thickness, "m_Thickness");
        transfer.Transfer(m_UseGravity, "m_UseGravity");
        transfer.Transfer(m_SelfCollision, "m_SelfCollision");
        // Two bools leave the position off a float boundary; the padding keeps the vectors aligned
        // and must match between reading and writing.
        transfer.Align();
        transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration", 0x200000);
        transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration", 0x200000);
    }
}

void RegisterClass_Cloth();
