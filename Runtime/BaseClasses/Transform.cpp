#include "Runtime/BaseClasses/Transform.h"

#include <cmath>
#include <cstring>
#include <unordered_set>
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/SceneLookupScope.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/QuaternionLanes.h"
#include "Runtime/Utilities/LogAssert.h"

using Kesto::GameObject;

namespace
{
const float kScaleTypeTolerance = 1e-4f;
const float kMinScale = 1e-5f;
const float kMinAxisSqrLength = 1e-5f;
const float kDegToRad = 0.017453294f;
const float kRadToDeg = 57.295776f;
const int kPathSearchLimit = 2000;
const int kMatrixChainCapacity = 32;
const int kMaxUncachedAncestors = 30;
const int kFlowMappingMetaFlag = 0x200000;
const int kAwakeNoRecalculateMode = 1;

int gPathSearchDepth = 0;

// Counts the nested path searches for as long as it lives.
struct PathSearchScope
{
    PathSearchScope() { ++gPathSearchDepth; }
    ~PathSearchScope() { --gPathSearchDepth; }
    bool TooDeep() const { return gPathSearchDepth > kPathSearchLimit; }
};

float InverseOrZero(float s)
{
    return std::fabs(s) <= kMinScale ? 0.0f : 1.0f / s;
}

Vector3f InverseScaleOrZero(const Vector3f& s)
{
    return Vector3f(InverseOrZero(s.x), InverseOrZero(s.y), InverseOrZero(s.z));
}

Quaternionf AngleAxis(const Vector3f& axis, float angle)
{
    float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

// Infinite and not-a-number values (all exponent bits set) become 0.
bool ZeroIfNotFinite(float& value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    if ((bits & 0x7f800000u) != 0x7f800000u)
        return false;
    value = 0.0f;
    return true;
}

GameObject* HierarchyParent(GameObject& gameObject)
{
    Transform* transform = QueryTransform(gameObject);
    if (transform == nullptr)
        return nullptr;
    Transform* parent = transform->GetParent();
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

int HierarchyChildCount(GameObject& gameObject)
{
    Transform* transform = QueryTransform(gameObject);
    return transform != nullptr ? transform->GetChildrenCount() : 0;
}

GameObject* HierarchyChild(GameObject& gameObject, int index)
{
    Transform* transform = QueryTransform(gameObject);
    if (transform == nullptr)
        return nullptr;
    Transform* child = transform->GetChild(index);
    return child != nullptr ? child->GetGameObjectPtr() : nullptr;
}

bool NameMatches(const char* name, const char* segment, size_t length)
{
    return strlen(name) == length && memcmp(name, segment, length) == 0;
}
}

// ---- links

int32_t LazyTransformPPtr::GetInstanceID() const
{
    if (m_Word == 0)
        return 0;
    if (!IsResolved())
        return int32_t(intptr_t(m_Word & ~uintptr_t(1)));
    return reinterpret_cast<const Transform*>(m_Word)->GetInstanceID();
}

Transform* LazyTransformPPtr::ResolveByInstanceID()
{
    int32_t instanceID = GetInstanceID();
    Object* object = Object::FindByInstanceID(instanceID);
    if (object == nullptr)
    {
        // Loading awakes the transform, whose hierarchy check may change this link or the list
        // that holds it: the link is left as it is (its next use finds the transform loaded).
        object = Object::LoadByInstanceID(instanceID);
        return object != nullptr && object->IsDerivedFrom(Transform::GetClassIDStatic()) ? static_cast<Transform*>(object) : nullptr;
    }
    if (!object->IsDerivedFrom(Transform::GetClassIDStatic()))
        return nullptr;
    Transform* transform = static_cast<Transform*>(object);
    m_Word = reinterpret_cast<uintptr_t>(transform);
    return transform;
}

Transform* LazyTransformPPtr::ResolveLoaded()
{
    if (IsResolved())
        return reinterpret_cast<Transform*>(m_Word);
    Object* object = Object::FindByInstanceID(GetInstanceID());
    if (object == nullptr || !object->IsDerivedFrom(Transform::GetClassIDStatic()))
        return nullptr;
    m_Word = reinterpret_cast<uintptr_t>(object);
    return static_cast<Transform*>(object);
}

bool LazyTransformPPtr::Refers(const Transform* transform) const
{
    if (transform == nullptr)
        return m_Word == 0;
    if (IsResolved())
        return reinterpret_cast<const Transform*>(m_Word) == transform;
    return GetInstanceID() == transform->GetInstanceID();
}

const char* LazyTransformPPtr::GetTypeString()
{
    return PPtr<Transform>::GetTypeString();
}

void TransformDetail::AddFlowStyleToLastNode(TypeTreeTransfer& transfer)
{
    TypeTree* node = transfer.GetActiveNode();
    if (node != nullptr && !node->m_Children.empty())
        node->m_Children.back().m_MetaFlag |= kFlowMappingMetaFlag;
}

Transform* QueryTransform(GameObject& gameObject)
{
    Kesto::Component* component = gameObject.QueryComponentExactClass(Transform::GetClassIDStatic());
    if (component == nullptr || !component->IsDerivedFrom(Transform::GetClassIDStatic()))
        return nullptr;
    return static_cast<Transform*>(component);
}

// ---- life cycle

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Kesto::Component(label, mode)
    , m_LocalRotation(0.0f, 0.0f, 0.0f, 0.0f)
    , m_LocalPosition(0.0f, 0.0f, 0.0f)
    , m_LocalScale(0.0f, 0.0f, 0.0f)
    , m_CachedTransformType(0)
    , m_CacheValid(0)
    , m_HasChanged(0)
    , m_InternalTransformType(0)
    , m_HasListeners(0)
    , m_Children(kMemTransform)
{
    m_CachedLocalToWorld.SetZero();
}

Transform::~Transform() {}

void Transform::InitializeClass()
{
    GameObjectHierarchyHooks hooks = { &HierarchyParent, &HierarchyChildCount, &HierarchyChild };
    SetGameObjectHierarchyHooks(hooks);
}

void Transform::CleanupClass()
{
    GameObjectHierarchyHooks none = { nullptr, nullptr, nullptr };
    SetGameObjectHierarchyHooks(none);
}

void Transform::Reset()
{
    Kesto::Component::Reset();
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateTransformType();
    m_CacheValid = 0;
    m_HasChanged = 1;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kEverythingChanged);
}

void Transform::AwakeAfterLoad(int mode)
{
    Kesto::Component::AwakeAfterLoad(mode);
    CutHierarchyLoops();
    MarkHierarchyChanged();
    if ((mode & kAwakeNoRecalculateMode) == 0)
    {
        RecalculateTransformType();
        SendTransformChanged(kAllLocalChanged);
    }
}

uint32_t Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? kTransformChangedSupported : 0;
}

void Transform::SupportedMessagesDidChange(int mask)
{
    m_HasListeners = (mask & kTransformChangedSupported) != 0 ? 1 : 0;
}

void Transform::CheckConsistency()
{
    Kesto::Component::CheckConsistency();

    float* values[10] = { &m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
        &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x, &m_LocalScale.y, &m_LocalScale.z };
    for (float* value : values)
        ZeroIfNotFinite(*value);
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    RecalculateTransformType();
    m_CacheValid = 0;

    // A parent chain that leads back here (stored data can say so) would make every walk
    // endless: this transform becomes a root. A loop above it is mended by its own members.
    if (ParentChainLoopsBack())
    {
        ErrorStringWithInstanceID("CheckConsistency: Transform parent chain leads back to itself", GetInstanceID());
        RemoveFromParent();
        m_Father.SetPointer(nullptr);
    }

    if (Transform* parent = GetParent())
    {
        if (parent->FindChild(this) == parent->end())
            parent->m_Children.push_back(LazyTransformPPtr(this));
    }

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr)
        {
            ErrorStringWithInstanceID("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        bool listedBefore = false;
        for (size_t j = 0; j < i && !listedBefore; ++j)
            listedBefore = m_Children[j].Refers(child);
        if (!child->m_Father.Refers(this) || listedBefore)
        {
            ErrorStringWithInstanceID("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        ++i;
    }
}

bool Transform::CutHierarchyLoops()
{
    // The check of one transform's own links: its parent chain, its child list and its place in
    // its parent's list. It loads the parent and the children first.
    auto cutOwnLinks = [](Transform* t) -> bool
    {
        bool cut = false;
        // Loading the parent (on demand) awakes it first, and so its own parents: the chain is
        // then checked over what is loaded.
        t->m_Father.Resolve();
        if (t->ParentChainLoopsBack(false))
        {
            // The loop runs through t. The link cut is the first one whose parent does not list
            // its child (stored data that says so twice keeps that link), else t's own.
            Transform* member = t;
            for (Transform* m = t;;)
            {
                Transform* parent = m->m_Father.ResolveLoaded();
                if (parent == nullptr)
                    break;
                if (parent->FindChild(m) == parent->end())
                {
                    member = m;
                    break;
                }
                m = parent;
                if (m == t)
                    break;
            }
            ErrorStringWithInstanceID("Transform parent chain leads back to itself: the link to the parent is cut", member->GetInstanceID());
            member->RemoveFromParent();
            member->m_Father.SetPointer(nullptr);
            cut = true;
        }

        // The children are loaded before any is checked: loading one awakes it, and its own check
        // may change this list.
        for (size_t i = 0; i < t->m_Children.size(); ++i)
        {
            LazyTransformPPtr link = t->m_Children[i];
            link.Resolve();
        }
        // A listed child must name the transform as its parent, and be listed once. Each
        // transform checks its own links, so together they leave a forest.
        const bool fewChildren = t->m_Children.size() <= 16;
        std::unordered_set<const Transform*> listed;
        auto listedBefore = [&](const Transform* child, size_t index) {
            if (!fewChildren)
                return !listed.insert(child).second;
            for (size_t j = 0; j < index; ++j)
                if (t->m_Children[j].Refers(child))
                    return true;
            return false;
        };
        for (size_t i = 0; i < t->m_Children.size();)
        {
            Transform* child = t->m_Children[i].ResolveLoaded();
            if (child != nullptr && (!child->m_Father.Refers(t) || listedBefore(child, i)))
            {
                ErrorStringWithInstanceID("Transform child list names a transform that is not its child: the link is cut", t->GetInstanceID());
                t->m_Children.erase(t->m_Children.begin() + i);
                cut = true;
                continue;
            }
            ++i;
        }

        // A parent whose list leaves the transform out takes it back.
        if (Transform* parent = t->m_Father.ResolveLoaded())
        {
            if (parent->FindChild(t) == parent->end())
            {
                ErrorStringWithInstanceID("Transform parent does not list it as a child: the link is added", t->GetInstanceID());
                parent->m_Children.push_back(LazyTransformPPtr(t));
                cut = true;
            }
        }
        return cut;
    };

    // This transform's links, then those of every transform below it once (a transform that
    // loaded earlier and was not checked yet would make the walks below this one endless).
    bool cut = cutOwnLinks(this);
    dynamic_array<Transform*> pending(kMemTempAlloc);
    std::unordered_set<const Transform*> reached;
    pending.push_back(this);
    reached.insert(this);
    while (!pending.empty())
    {
        Transform* node = pending.back();
        pending.pop_back();
        if (node != this && cutOwnLinks(node))
            cut = true;
        for (size_t i = 0; i < node->m_Children.size(); ++i)
        {
            Transform* child = node->m_Children[i].ResolveLoaded();
            if (child != nullptr && reached.insert(child).second)
                pending.push_back(child);
        }
    }
    return cut;
}

bool Transform::ParentChainLoopsBack(bool loadParents)
{
    auto parentOf = [loadParents](Transform* t) { return loadParents ? t->m_Father.Resolve() : t->m_Father.ResolveLoaded(); };
    // Two walkers, one twice as fast: the fast one meets this transform first when the loop
    // goes through it, and meets the slow one when the loop lies above it.
    Transform* slow = this;
    Transform* fast = this;
    for (;;)
    {
        for (int step = 0; step < 2; ++step)
        {
            fast = parentOf(fast);
            if (fast == nullptr)
                return false;
            if (fast == this)
                return true;
        }
        slow = parentOf(slow);
        if (slow == fast)
            return false;
    }
}

// ---- types

void Transform::RecalculateTransformType()
{
    float a = m_LocalScale.x;
    float b = m_LocalScale.y;
    float c = m_LocalScale.z;
    int type;
    if (std::fabs(a - b) >= kScaleTypeTolerance || std::fabs(b - c) >= kScaleTypeTolerance)
    {
        type = kNonUniformScaleTransformBit;
        if (a * b * c < 0.0f)
            type |= kOddNegativeScaleTransformBit;
    }
    else if (std::fabs(a - 1.0f) < kScaleTypeTolerance)
        type = kNoScaleTransformType;
    else if (a < 0.0f)
        type = kNonUniformScaleTransformBit | kOddNegativeScaleTransformBit;
    else
        type = kUniformScaleTransformBit;
    m_InternalTransformType = uint8_t(type);
}

int Transform::CombineTransformType(int accumulated, int type)
{
    int bits = (accumulated | type) & (kUniformScaleTransformBit | kNonUniformScaleTransformBit);
    bits |= (accumulated ^ type) & kOddNegativeScaleTransformBit;
    return FinishTransformType(bits);
}

Quaternionf Transform::NormalizeSafe(const Quaternionf& q)
{
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < kEpsilon)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

// ---- notification

// The flags are stored only when they change: a hierarchy marked twice in a frame (root motion,
// then the animator's write) keeps its cache lines clean, and shared between the cores.
void Transform::SendTransformChanged(int mask)
{
    if (m_CacheValid != 0)
        m_CacheValid = 0;
    if (m_HasChanged == 0)
        m_HasChanged = 1;
    if (m_HasListeners || (mask & kParentChanged))
    {
        if (GameObject* gameObject = GetGameObjectPtr())
        {
            if (m_HasListeners)
            {
                MessageData data;
                data.SetInt(mask, MessageIdentifier::kIntParameter);
                gameObject->SendMessage(kOnTransformChanged, data);
            }
            if (mask & kParentChanged)
                gameObject->RefreshActivationAfterParentChange();
        }
    }
    // Listeners may change the children: the count is read again every time.
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Transform* child = m_Children[i].Resolve())
            child->SendTransformChanged(mask | kPositionChanged);
}

bool Transform::TransformChangedReachesAListener()
{
    if (m_HasListeners)
    {
        GameObject* gameObject = GetGameObjectPtr();
        if (gameObject != nullptr && gameObject->MayReceiveMessage(kOnTransformChanged))
            return true;
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        LazyTransformPPtr& link = m_Children[i];
        if (!link.IsResolved())
            return true;
        if (Transform* child = link.Resolve())
            if (child->TransformChangedReachesAListener())
                return true;
    }
    return false;
}

void Transform::MarkHierarchyChanged()
{
    if (m_CacheValid != 0)
        m_CacheValid = 0;
    if (m_HasChanged == 0)
        m_HasChanged = 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Transform* child = m_Children[i].Resolve())
            child->MarkHierarchyChanged();
}

void Transform::BroadcastMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessage(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Transform* child = m_Children[i].Resolve())
            child->BroadcastMessageToHierarchy(message, data);
}

// ---- local setters

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDegToRad));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * kRadToDeg;
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kAllLocalChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kAllLocalChanged);
}

// ---- world reads

Vector3f Transform::GetPosition()
{
    Vector3f position = m_LocalPosition;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        position = RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, position)) + t->m_LocalPosition;
    return position;
}

Quaternionf Transform::GetRotation()
{
    Quaternionf rotation = m_LocalRotation;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        rotation = t->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation)
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
    {
        position = RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, position)) + t->m_LocalPosition;
        rotation = t->m_LocalRotation * rotation;
    }
}

int Transform::GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation)
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int type = m_InternalTransformType;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
    {
        position = RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, position)) + t->m_LocalPosition;
        rotation = t->m_LocalRotation * rotation;
        type = CombineTransformType(type, t->m_InternalTransformType);
    }
    return FinishTransformType(type);
}

Vector3f Transform::TransformPoint(const Vector3f& point)
{
    Vector3f p = point;
    for (Transform* t = this; t != nullptr; t = t->GetParent())
        p = RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p)) + t->m_LocalPosition;
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point)
{
    Transform* parent = GetParent();
    Vector3f p = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    p = RotateVectorByQuat(Inverse(m_LocalRotation), p - m_LocalPosition);
    if (m_InternalTransformType != kNoScaleTransformType)
        p = Scale(p, InverseScaleOrZero(m_LocalScale));
    return p;
}

Vector3f Transform::TransformDirection(const Vector3f& direction)
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction)
{
    return RotateVectorByQuat(Inverse(GetRotation()), direction);
}

Matrix3x3f Transform::GetWorldRotationAndScale()
{
    Matrix3x3f m;
    QuaternionToMatrix(m_LocalRotation, m);
    for (int r = 0; r < 3; ++r)
    {
        m.Get(r, 0) *= m_LocalScale.x;
        m.Get(r, 1) *= m_LocalScale.y;
        m.Get(r, 2) *= m_LocalScale.z;
    }
    if (Transform* parent = GetParent())
        return parent->GetWorldRotationAndScale() * m;
    return m;
}

Matrix3x3f Transform::GetWorldScale()
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Inverse(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

Vector3f Transform::GetWorldScaleLossy()
{
    Matrix3x3f s = GetWorldScale();
    return Vector3f(s.Get(0, 0), s.Get(1, 1), s.Get(2, 2));
}

void Transform::CalculateLocalMatrix(Matrix4x4f& matrix) const
{
    if (m_InternalTransformType != kNoScaleTransformType)
        matrix.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        matrix.SetTR(m_LocalPosition, m_LocalRotation);
}

const Matrix4x4f& Transform::GetLocalToWorldMatrix()
{
    if (!m_CacheValid)
        UpdateMatrixCache();
    return m_CachedLocalToWorld;
}

void Transform::FillMatrixCaches(Transform* const* chain, size_t count, Transform* start)
{
    // chain[count - 1] is the topmost uncached transform; start (if any) is its cached parent.
    const Matrix4x4f* world = start != nullptr ? &start->m_CachedLocalToWorld : nullptr;
    int type = start != nullptr ? start->m_CachedTransformType : 0;
    for (size_t i = count; i-- > 0;)
    {
        Transform& t = *chain[i];
        if (world != nullptr)
        {
            Matrix4x4f local;
            t.CalculateLocalMatrix(local);
            MultiplyMatrices4x4(world, &local, &t.m_CachedLocalToWorld);
        }
        else
            t.CalculateLocalMatrix(t.m_CachedLocalToWorld);
        type = CombineTransformType(type, t.m_InternalTransformType);
        t.m_CachedTransformType = uint8_t(type);
        t.m_CacheValid = 1;
        world = &t.m_CachedLocalToWorld;
    }
}

int Transform::CalculateLocalToWorldMatrix(Matrix4x4f& matrix)
{
    if (!m_CacheValid)
        UpdateMatrixCache();
    CopyMatrix(m_CachedLocalToWorld.GetPtr(), matrix.GetPtr());
    return m_CachedTransformType;
}

void Transform::UpdateMatrixCache()
{
    // This transform and up to 30 uncached ancestors; a 31st is brought up to date on its own.
    Transform* chain[kMatrixChainCapacity];
    int count = 0;
    chain[count++] = this;
    Transform* start = nullptr;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
    {
        if (t->m_CacheValid)
        {
            start = t;
            break;
        }
        if (count > kMaxUncachedAncestors)
        {
            t->CalculateLocalToWorldMatrixIterative();
            start = t;
            break;
        }
        chain[count++] = t;
    }
    FillMatrixCaches(chain, size_t(count), start);
}

void Transform::CalculateLocalToWorldMatrixIterative()
{
    // Chains deeper than the fixed array: every uncached transform up to the first cached
    // ancestor is collected, then filled top-down, so no walk recurses.
    if (m_CacheValid)
        return;
    dynamic_array<Transform*> chain(kMemTempAlloc);
    Transform* start = nullptr;
    for (Transform* t = this; t != nullptr; t = t->GetParent())
    {
        if (t->m_CacheValid)
        {
            start = t;
            break;
        }
        chain.push_back(t);
    }
    FillMatrixCaches(chain.data(), chain.size(), start);
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale()
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

Matrix4x4f Transform::CalculateWorldToLocalMatrix()
{
    Matrix4x4f m;
    m.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_InternalTransformType != kNoScaleTransformType)
    {
        // Scale(1 / s) x m: the rows are scaled.
        Vector3f inverse = InverseScaleOrZero(m_LocalScale);
        for (int c = 0; c < 4; ++c)
        {
            m.Get(0, c) *= inverse.x;
            m.Get(1, c) *= inverse.y;
            m.Get(2, c) *= inverse.z;
        }
    }
    if (Transform* parent = GetParent())
    {
        Matrix4x4f parentMatrix = parent->CalculateWorldToLocalMatrix();
        MultiplyMatrices4x4(&m, &parentMatrix, &m);
    }
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale()
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTRInverse(position, rotation);
    return m;
}

int Transform::GetWorldScaleMatrix(Matrix4x4f& scaleMatrix)
{
    Matrix4x4f world;
    int type = CalculateLocalToWorldMatrix(world);
    if ((type & (kUniformScaleTransformBit | kNonUniformScaleTransformBit)) == 0)
    {
        scaleMatrix.SetIdentity();
        return type;
    }
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f inverseNoScale;
    inverseNoScale.SetTRInverse(position, rotation);
    MultiplyMatrices4x4(&inverseNoScale, &world, &scaleMatrix);
    scaleMatrix[12] = scaleMatrix[13] = scaleMatrix[14] = 0.0f;
    return type;
}

int Transform::CalculateTransformMatrixScaleParts(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix, float& uniformScale)
{
    uniformScale = m_LocalScale.x;
    CalculateLocalMatrix(matrix);
    int type = m_InternalTransformType;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
    {
        Matrix4x4f local;
        t->CalculateLocalMatrix(local);
        MultiplyMatrices4x4(&local, &matrix, &matrix);
        uniformScale *= t->m_LocalScale.x;
        type = CombineTransformType(type, t->m_InternalTransformType);
    }
    type = FinishTransformType(type);
    if ((type & kNonUniformScaleTransformBit) == 0)
    {
        scaleMatrix.SetIdentity();
        return type;
    }
    Matrix4x4f full = matrix;
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    matrix.SetTR(position, rotation);
    Matrix4x4f inverseNoScale;
    inverseNoScale.SetTRInverse(position, rotation);
    MultiplyMatrices4x4(&inverseNoScale, &full, &scaleMatrix);
    scaleMatrix[12] = scaleMatrix[13] = scaleMatrix[14] = 0.0f;
    uniformScale = 1.0f;
    return type;
}

Vector3f Transform::TransformPointWithLocalOffset(const Vector3f& target, const Vector3f& localOffset)
{
    return target - TransformPoint(localOffset) + GetPosition();
}

// ---- world setters

void Transform::SetPosition(const Vector3f& position)
{
    Transform* parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    Transform* parent = GetParent();
    m_LocalRotation = parent != nullptr ? Inverse(parent->GetRotation()) * rotation : rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    Transform* parent = GetParent();
    m_LocalRotation = NormalizeSafe(parent != nullptr ? Inverse(parent->GetRotation()) * rotation : rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    SendTransformChanged(kPositionAndRotationChanged);
}

// The same operations in the same order as InverseTransformPoint (root first) and GetRotation
// (parent first) on the parent, from one walk of the chain.
Transform* Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    Transform* parent = GetParent();
    if (parent == nullptr)
    {
        m_LocalPosition = position;
        m_LocalRotation = rotation;
        return this;
    }
    const size_t kMaxChain = 32;
    Transform* chain[kMaxChain];
    size_t count = 0;
    for (Transform* t = parent; t != nullptr; t = t->GetParent())
    {
        if (count == kMaxChain)
        {
            m_LocalPosition = parent->InverseTransformPoint(position);
            m_LocalRotation = Inverse(parent->GetRotation()) * rotation;
            return nullptr;
        }
        chain[count++] = t;
    }
#if KESTO_QUATERNION_LANES
    using namespace QuaternionLanes;
    __m128 p = LoadVector(position);
    for (size_t i = count; i-- > 0;)
    {
        const Transform& t = *chain[i];
        p = RotateVectorByInverse(LoadQuaternion(t.m_LocalRotation), _mm_sub_ps(p, LoadVector(t.m_LocalPosition)));
        if (t.m_InternalTransformType != kNoScaleTransformType)
            p = _mm_mul_ps(p, LoadVector(InverseScaleOrZero(t.m_LocalScale)));
    }
    __m128 parentRotation = LoadQuaternion(chain[0]->m_LocalRotation);
    for (size_t i = 1; i < count; ++i)
        parentRotation = Multiply(LoadQuaternion(chain[i]->m_LocalRotation), parentRotation);
    StoreVector(p, m_LocalPosition);
    StoreQuaternion(Multiply(QuaternionLanes::Inverse(parentRotation), LoadQuaternionHalves(rotation)), m_LocalRotation);
#else
    Vector3f p = position;
    for (size_t i = count; i-- > 0;)
    {
        const Transform& t = *chain[i];
        p = RotateVectorByQuat(Inverse(t.m_LocalRotation), p - t.m_LocalPosition);
        if (t.m_InternalTransformType != kNoScaleTransformType)
            p = Scale(p, InverseScaleOrZero(t.m_LocalScale));
    }
    Quaternionf parentRotation = chain[0]->m_LocalRotation;
    for (size_t i = 1; i < count; ++i)
        parentRotation = chain[i]->m_LocalRotation * parentRotation;
    m_LocalPosition = p;
    m_LocalRotation = Inverse(parentRotation) * rotation;
#endif
    return chain[count - 1];
}

void Transform::SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSafeWithoutNotification(position, rotation);
    SendTransformChanged(kPositionAndRotationChanged);
}

void Transform::SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    if (Transform* parent = GetParent())
    {
        m_LocalPosition = parent->InverseTransformPoint(position);
        m_LocalRotation = NormalizeSafe(Inverse(parent->GetRotation()) * rotation);
    }
    else
    {
        m_LocalPosition = position;
        m_LocalRotation = NormalizeSafe(rotation);
    }
}

void Transform::SetPositionWithLocalOffset(const Vector3f& position, const Vector3f& localOffset)
{
    SetPosition(TransformPointWithLocalOffset(position, localOffset));
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    // Under a parent flattened to zero scale no local scale can help: the unit scale stays.
    if (inverse.Invert())
    {
        Matrix3x3f local = inverse * worldRotationAndScale;
        m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    }
    RecalculateTransformType();
    SendTransformChanged(kAllLocalChanged);
}

void Transform::RotateAroundLocal(const Vector3f& parentSpaceAxis, float radians)
{
    if (SqrMagnitude(parentSpaceAxis) <= kMinAxisSqrLength)
        return;
    Vector3f axis = Normalize(parentSpaceAxis);
    m_LocalRotation = NormalizeSafe(AngleAxis(axis, radians) * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAround(const Vector3f& worldAxis, float radians)
{
    Vector3f localAxis = InverseTransformDirection(worldAxis);
    if (SqrMagnitude(localAxis) <= kMinAxisSqrLength)
        return;
    Vector3f axis = Normalize(localAxis);
    m_LocalRotation = NormalizeSafe(m_LocalRotation * AngleAxis(axis, radians));
    SendTransformChanged(kRotationChanged);
}

// ---- hierarchy

bool Transform::SetParent(Transform* newParent, int options)
{
    GameObject* gameObject = GetGameObjectPtr();
    GameObject* newParentObject = newParent != nullptr ? newParent->GetGameObjectPtr() : nullptr;
    Transform* oldParent = GetParent();
    GameObject* oldParentObject = oldParent != nullptr ? oldParent->GetGameObjectPtr() : nullptr;

    if ((gameObject != nullptr && gameObject->IsDestroying()) || (newParentObject != nullptr && newParentObject->IsDestroying()))
        return false;
    if ((oldParentObject != nullptr && oldParentObject->IsActivating()) || (newParentObject != nullptr && newParentObject->IsActivating()))
    {
        ErrorStringWithInstanceID("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    for (Transform* t = newParent; t != nullptr; t = t->GetParent())
        if (t == this)
            return false;

    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();

    RemoveFromParent();
    if (newParent != nullptr)
        newParent->m_Children.push_back(LazyTransformPPtr(this));
    m_Father.SetPointer(newParent);

    if (options & kWorldValuesStay)
    {
        SetRotationSafe(worldRotation);
        SetPosition(worldPosition);
        SetWorldRotationAndScale(worldRotationAndScale);
        SendTransformChanged(kParentChanged);
    }
    else
        SendTransformChanged(kEverythingChanged);

    MarkHierarchyChanged();
    return true;
}

void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    Children& siblings = parent->m_Children;
    for (size_t i = siblings.size(); i-- > 0;)
    {
        if (siblings[i].Refers(this))
        {
            siblings.erase(siblings.begin() + i);
            return;
        }
    }
}

Transform* Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return root;
}

bool Transform::IsChildOf(Transform& other)
{
    for (Transform* t = this; t != nullptr; t = t->GetParent())
        if (t == &other)
            return true;
    return false;
}

int Transform::GetDepth()
{
    int depth = 0;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        ++depth;
    return depth;
}

Transform::iterator Transform::FindChild(const Transform* child)
{
    for (iterator i = m_Children.begin(); i != m_Children.end(); ++i)
        if (i->Refers(child))
            return i;
    return m_Children.end();
}

Transform* Transform::GetChild(int index)
{
    if (index < 0 || index >= int(m_Children.size()))
        return nullptr;
    return m_Children[size_t(index)].Resolve();
}

// ---- paths

Transform* Transform::FindByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    return FindByPathRecursive(path, strlen(path));
}

Transform* Transform::FindByPathRecursive(const char* path, size_t length)
{
    PathSearchScope scope;
    if (scope.TooDeep())
        return nullptr;

    if (length >= 2 && path[0] == '.' && path[1] == '.')
    {
        if (length == 2)
            return GetParent();
        if (path[2] == '/')
        {
            Transform* parent = GetParent();
            return parent != nullptr ? parent->FindByPathRecursive(path + 3, length - 3) : nullptr;
        }
    }
    if (length >= 1 && path[0] == '/')
        return FindTransformWithAbsolutePath(EngineString(path, length).c_str());

    const char* slash = static_cast<const char*>(memchr(path, '/', length));
    size_t segment = slash != nullptr ? size_t(slash - path) : length;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr)
            continue;
        GameObject* gameObject = child->GetGameObjectPtr();
        if (gameObject == nullptr || !NameMatches(gameObject->GetName(), path, segment))
            continue;
        if (slash == nullptr)
            return child;
        if (Transform* found = child->FindByPathRecursive(path + segment + 1, length - segment - 1))
            return found;
    }
    return nullptr;
}

Transform* FindTransformWithAbsolutePath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    bool absolute = false;
    if (path[0] == '/')
    {
        absolute = true;
        ++path;
    }
    size_t length = strlen(path);
    if (length == 0)
        return nullptr;

    Transform* result = nullptr;
    GameObjectList* lists = GetActiveGameObjectLists();
    for (int list = 0; list < 2 && result == nullptr; ++list)
    {
        lists[list].VisitFromBack([&](GameObject& gameObject) {
            if (!IsInSceneLookupScope(gameObject))
                return true;
            const char* name = gameObject.GetName();
            size_t nameLength = strlen(name);
            if (nameLength > length || memcmp(name, path, nameLength) != 0)
                return true;
            if (nameLength < length && path[nameLength] != '/')
                return true;
            Transform* transform = QueryTransform(gameObject);
            if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
                return true;
            if (nameLength == length)
            {
                result = transform;
                return false;
            }
            Transform* found = transform->FindByPath(path + nameLength + 1);
            if (found != nullptr && found->GetGameObjectPtr() != nullptr && found->GetGameObjectPtr()->IsActive())
            {
                result = found;
                return false;
            }
            return true;
        });
    }
    return result;
}

// ---- registration

KESTO_IMPLEMENT_OBJECT_CLASS(Transform)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Transform, &Transform::InitializeClass, nullptr, &Transform::CleanupClass)
