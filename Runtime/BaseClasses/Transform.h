#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Transform;
class MessageIdentifier;

// A parent or child link: a pointer-sized word holding the transform's pointer or, until first
// use, its instance id with bit 0 set. Stored as a PPtr<Transform>.
class LazyTransformPPtr
{
public:
    LazyTransformPPtr() : m_Word(0) {}
    explicit LazyTransformPPtr(Transform* transform) : m_Word(reinterpret_cast<uintptr_t>(transform)) {}

    void SetPointer(Transform* transform) { m_Word = reinterpret_cast<uintptr_t>(transform); }
    void SetInstanceID(int32_t instanceID) { m_Word = instanceID == 0 ? 0 : (uintptr_t(intptr_t(instanceID)) | 1u); }
    bool IsNull() const { return m_Word == 0; }
    bool IsResolved() const { return (m_Word & 1u) == 0; }
    int32_t GetInstanceID() const;
    // Looks the id up (loading when needed) and keeps the pointer. An id naming nothing, or an
    // object that is not a transform, gives null and the id is kept.
    Transform* Resolve() { return IsResolved() ? reinterpret_cast<Transform*>(m_Word) : ResolveByInstanceID(); }
    // The transform when it is already loaded (never loads); null otherwise.
    Transform* ResolveLoaded();
    bool Refers(const Transform* transform) const;

    static const char* GetTypeString();
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int32_t instanceID = 0;
        if constexpr (!TransferFunction::IsReading())
            instanceID = GetInstanceID();
        TransferPPtrInstanceID(instanceID, transfer);
        if (transfer.ChangesData())
            SetInstanceID(instanceID);
    }

private:
    Transform* ResolveByInstanceID();
    uintptr_t m_Word;
};

// Bits of a transform type (one transform's scale, or a whole chain).
enum TransformType
{
    kNoScaleTransformType = 0,
    kUniformScaleTransformBit = 1,
    kNonUniformScaleTransformBit = 2,
    kOddNegativeScaleTransformBit = 4,
};

// Bits of the "OnTransformChanged" mask.
enum TransformChangeMask
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kParentChanged = 0x20,
    kPositionAndRotationChanged = kPositionChanged | kRotationChanged,
    kAllLocalChanged = kPositionChanged | kRotationChanged | kScaleChanged,
    kEverythingChanged = kAllLocalChanged | kParentChanged,
};

// Transform::SetParent options.
enum SetParentOption
{
    kLocalValuesStay = 0,
    kWorldValuesStay = 1,
};

// Position, rotation and scale of a game object relative to its parent, and the links of the
// scene hierarchy. World values are derived by walking the parent chain; only the
// local-to-world matrix is cached.
class Transform : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(Transform, Kesto::Component, 4, false)
public:
    typedef dynamic_array<LazyTransformPPtr> Children;
    typedef Children::iterator iterator;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    // Object and component overrides
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    // Stored links can form loops (a parent chain leading back here, a child list naming an
    // ancestor, another transform's child or this one): every hierarchy walk would be endless.
    // Cuts each such link with an error, before anything walks the hierarchy. True when one was cut.
    bool CutHierarchyLoops();
    void Reset() override;
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(int mask) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Local values
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // Store without any change notification, for writers off the main thread that send the
    // change afterwards (the animator's write jobs). The rotation is stored as given.
    void SetLocalPositionWithoutNotification(const Vector3f& position) { m_LocalPosition = position; }
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation) { m_LocalRotation = rotation; }
    void SetLocalScaleWithoutNotification(const Vector3f& scale) { m_LocalScale = scale; RecalculateTransformType(); }
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }

    // World reads
    Vector3f GetPosition();
    Quaternionf GetRotation();
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation);
    int GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation);
    Vector3f TransformPoint(const Vector3f& point);
    Vector3f InverseTransformPoint(const Vector3f& point);
    Vector3f TransformDirection(const Vector3f& direction);
    Vector3f InverseTransformDirection(const Vector3f& direction);
    Matrix3x3f GetWorldRotationAndScale();
    Matrix3x3f GetWorldScale();
    Vector3f GetWorldScaleLossy();
    const Matrix4x4f& GetLocalToWorldMatrix();
    // Fills the cache of this transform and of its ancestors on the way; returns the combined type.
    int CalculateLocalToWorldMatrix(Matrix4x4f& matrix);
    Matrix4x4f GetLocalToWorldMatrixNoScale();
    Matrix4x4f CalculateWorldToLocalMatrix();
    Matrix4x4f GetWorldToLocalMatrixNoScale();
    int GetWorldScaleMatrix(Matrix4x4f& scaleMatrix);
    int CalculateTransformMatrixScaleParts(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix, float& uniformScale);
    Vector3f TransformPointWithLocalOffset(const Vector3f& target, const Vector3f& localOffset);

    // World setters
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    // The local values of SetPositionAndRotation, the parent chain walked once; nothing is sent.
    // Returns the top of the chain (this transform when it has no parent), null for a chain too
    // long to keep.
    Transform* SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithLocalOffset(const Vector3f& position, const Vector3f& localOffset);
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    void RotateAroundLocal(const Vector3f& parentSpaceAxis, float radians);
    void RotateAround(const Vector3f& worldAxis, float radians);

    // Hierarchy
    bool SetParent(Transform* newParent, int options = kWorldValuesStay);
    Transform* GetParent() { return m_Father.Resolve(); }
    Transform* GetRoot();
    bool IsChildOf(Transform& other);
    int GetDepth();
    iterator FindChild(const Transform* child);
    iterator begin() { return m_Children.begin(); }
    iterator end() { return m_Children.end(); }
    void RemoveFromParent();
    Transform* FindByPath(const char* path);
    void BroadcastMessageToHierarchy(const MessageIdentifier& message, MessageData& data);
    void MarkHierarchyChanged();
    int GetChildrenCount() const { return int(m_Children.size()); }
    Transform* GetChild(int index);
    Children& GetChildrenInternal() { return m_Children; }
    LazyTransformPPtr& GetParentPtrInternal() { return m_Father; }

    // Change notification: clears the cache, marks the change, tells the listeners and sends
    // mask | 1 to every descendant.
    void SendTransformChanged(int mask);
    // True when a transform-changed message sent here would reach a component of this transform
    // or of a descendant, or when a child link is not resolved yet. While false, and no code runs,
    // MarkHierarchyChanged does all a SendTransformChanged without kParentChanged does.
    bool TransformChangedReachesAListener();

    int GetInternalTransformType() const { return m_InternalTransformType; }
    bool IsCacheValid() const { return m_CacheValid != 0; }
    bool HasListeners() const { return m_HasListeners != 0; }
    void RecalculateTransformType();

    // The bits of a chain with the mirror parity folded in and bit 1 dropped beside bit 2.
    static int CombineTransformType(int accumulated, int type);
    static int FinishTransformType(int type) { return (type & kNonUniformScaleTransformBit) ? (type & ~kUniformScaleTransformBit) : type; }
    static Quaternionf NormalizeSafe(const Quaternionf& q);

    static void InitializeClass();
    static void CleanupClass();

private:
    void CalculateLocalMatrix(Matrix4x4f& matrix) const;
    void UpdateMatrixCache();
    void CalculateLocalToWorldMatrixIterative();
    static void FillMatrixCaches(Transform* const* chain, size_t count, Transform* start);
    // With loadParents false only parents already loaded are walked.
    bool ParentChainLoopsBack(bool loadParents = true);
    Transform* FindByPathRecursive(const char* path, size_t length);

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    Matrix4x4f m_CachedLocalToWorld;
    uint8_t m_CachedTransformType;
    uint8_t m_CacheValid;
    uint8_t m_HasChanged;
    uint8_t m_InternalTransformType;
    uint8_t m_HasListeners;
    Children m_Children;
    LazyTransformPPtr m_Father;
};

// The transform of a game object, or null.
Transform* QueryTransform(Kesto::GameObject& gameObject);

// Finds a transform from the active game objects: "/Root/Child" must start at a root,
// "Root/Child" at any active game object of that name.
Transform* FindTransformWithAbsolutePath(const char* path);

namespace TransformDetail
{
// Adds the inline-layout flag to the node just written by a type-tree visitor.
void AddFlowStyleToLastNode(TypeTreeTransfer& transfer);
template<class TransferFunction, class T>
void TransferInlineValue(TransferFunction& transfer, T& value, const char* name)
{
    transfer.Transfer(value, name, 0x800);
    if constexpr (TransferFunction::IsTypeTreeTransfer())
        AddFlowStyleToLastNode(transfer);
}
}

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransformDetail::TransferInlineValue(transfer, m_LocalRotation, "m_LocalRotation");
    TransformDetail::TransferInlineValue(transfer, m_LocalPosition, "m_LocalPosition");
    TransformDetail::TransferInlineValue(transfer, m_LocalScale, "m_LocalScale");
    if constexpr (TransferFunction::IsReading())
    {
        RecalculateTransformType();
        m_CacheValid = 0;
    }
    if (transfer.IsIgnoringHierarchyLinks())
        return;
    transfer.Transfer(m_Children, "m_Children", kHideInEditorMetaFlag | kStrongPPtrMetaFlag | 0x10000);
    transfer.Transfer(m_Father, "m_Father", kHideInEditorMetaFlag | 0x10000);
}

void RegisterClass_Transform();
