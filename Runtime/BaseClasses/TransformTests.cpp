/*
 * These tests build small transform hierarchies out of real game objects and check the results
 * against independently computed values. A fixture registers the classes, sets up the message
 * handler and owns the objects the tests create. Listener components and a message callback append
 * to one shared log, so a test can compare which messages arrived and in what order; the log has
 * to be cleared before the step being measured. World matrices are compared with a plain recursive
 * computation that uses no cache. The later tests serialize transforms to bytes, feed in
 * hand-built or damaged data, and check how links are repaired, remapped and searched for
 * listeners.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"

using Kesto::Component;
using Kesto::GameObject;

namespace
{
const int kListenerClassID = 216;

// What the listeners heard, in order: "<game object>:<event>".
std::vector<std::string>& Heard()
{
    // The static lives for the whole process and callers get a reference to it, so entries from
    // one step stay until somebody clears them.
    static std::vector<std::string> heard;
    return heard;
}

// A component that handles "OnTransformChanged" and reports activation.
class Listener : public Component
{
public:
    Listener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetInstanceClassID() const override { return kListenerClassID; }
    void AwakeAfterLoad(int mode) override
    {
        // The base class runs first, and the entry carries the mode it was woken with: mode 8 on
        // "child" is logged as "child:awake8".
        Component::AwakeAfterLoad(mode);
        Heard().push_back(std::string(GetName()) + ":awake" + std::to_string(mode));
    }
    void Deactivate(int mode) override
    {
        // The entry is written before the hook runs, so the log shows the deactivation even when
        // the hook goes on to touch the hierarchy.
        Heard().push_back(std::string(GetName()) + ":deactivate");
        if (onDeactivate)
            onDeactivate();
    }
    // A plain function pointer, so a lambda assigned to it can't capture anything; a test that
    // uses it has to pass its data through static variables. Null means no hook.
    void (*onDeactivate)() = nullptr;
};

// Serves both as the factory registered for the class and as a direct constructor call in Node,
// which then allocates the instance ID itself.
Object* ProduceListener(MemoryLabel label, ObjectCreationMode mode)
{
    return KESTO_NEW(Listener, label)(label, mode);
}

// The cast holds because the fixture registers this callback for kListenerClassID alone. The entry
// joins the change bits and the data type, for example "root:2/type100000" for a rotation change
// on "root".
void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    Listener* listener = static_cast<Listener*>(receiver);
    Heard().push_back(std::string(listener->GetName()) + ":" + std::to_string(data.GetInt()) + "/type" + std::to_string(data.type));
}

// The listener's class ID stands for all three registrations: if it is found, nothing is
// registered again. InitializeAllClasses comes last, after the classes are in the registry.
void RegisterClassesOnce()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(kListenerClassID) != nullptr)
        return;
    GameObject::RegisterClassStatic();
    Transform::RegisterClassStatic();
    Object::RegisterClass(kListenerClassID, 2, "TransformTestListener", sizeof(Listener), &ProduceListener, false);
    Object::InitializeAllClasses();
}

// The comparison is strict on each axis, so a difference equal to the tolerance fails, and so does
// a NaN component, because comparing NaN yields false.
bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

bool Near(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) >= tolerance)
            return false;
    return true;
}

// Owns every object made through NewLooseTransform and Node. An object that a test creates in
// another way has to be destroyed by that test.
class TransformFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClassesOnce();
        GameObject::InitializeClass();
        Transform::InitializeClass();
        // The handler is torn down and set up again for each test, so callbacks or switches left
        // by an earlier test don't carry over. The listener callback is registered before the
        // tables are built.
        CleanupMessageHandler();
        InitializeMessageHandler();
        RegisterMessageCallback(kListenerClassID, kOnTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
        BuildMessageHandlerTables();
        Heard().clear();
    }
    void TearDown() override
    {
        // Reverse creation order means that a listener goes before its transform, the transform
        // before its game object, and nodes created later, usually the children, before the nodes
        // they were put under.
        for (auto i = m_Objects.rbegin(); i != m_Objects.rend(); ++i)
            DestroySingleObject(*i);
        // This also empties the hierarchy hooks, which is why SetUp calls InitializeClass again
        // for the next test.
        Transform::CleanupClass();
        GameObject::InitializeClass();
    }

    // The result has no game object and has not been reset, so its rotation is still (0, 0, 0, 0).
    // It gets an instance ID so that serialized references can name it.
    Transform* NewLooseTransform()
    {
        Transform* t = KESTO_NEW(Transform, kMemBaseObject)(kMemBaseObject, kRegisterNow);
        Object::AllocateInstanceID(t);
        m_Objects.push_back(t);
        return t;
    }
    // A game object with a transform (reset) under parent, optionally with a listener.
    Transform* Node(const char* name, Transform* parent = nullptr, bool listener = false)
    {
        // The game object is not activated here. Tests that depend on activity, such as lookups by
        // absolute path, call Activate themselves.
        GameObject* go = static_cast<GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
        go->SetName(name);
        m_Objects.push_back(go);
        Transform* t = NewLooseTransform();
        // The transform is added first, so it sits at component index 0 and an optional listener
        // at index 1; one test fetches the listener by that index.
        go->AddComponentNoNotify(t);
        // Reset has to come before the node is used: it replaces the zero quaternion of a new
        // transform with the identity rotation and sets the scale to 1.
        t->Reset();
        if (listener)
        {
            Listener* l = static_cast<Listener*>(ProduceListener(kMemBaseObject, kRegisterNow));
            Object::AllocateInstanceID(l);
            m_Objects.push_back(l);
            go->AddComponentNoNotify(l);
        }
        // Marked once both components are attached, so that the message mask takes the listener
        // into account. Without it the transform could go on believing that nobody listens.
        go->SetSupportedMessagesDirty();
        if (parent != nullptr)
        {
            // Keeping local values means the child still has the reset pose relative to its
            // parent, wherever the parent stands.
            EXPECT_TRUE(t->SetParent(parent, kLocalValuesStay));
        }
        // Drops the messages caused by the setup. It also drops whatever a test had heard before,
        // so a node created midway starts the log afresh.
        Heard().clear();
        return t;
    }

    // In creation order, which TearDown relies on. Each object is entered once and destroyed once.
    std::vector<Object*> m_Objects;
};

// The world matrix computed the plain way: parent world x local TRS, up from the root.
Matrix4x4f ReferenceWorld(Transform& t)
{
    // Only the local values and the parent link are read, so an outdated cached world matrix can't
    // slip into the expected value. The recursion goes one level per ancestor and needs a chain
    // that ends at a root.
    Matrix4x4f local;
    local.SetTRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
    Transform* parent = t.GetParent();
    if (parent == nullptr)
        return local;
    Matrix4x4f parentWorld = ReferenceWorld(*parent);
    Matrix4x4f world;
    // The order matters: a point is first taken through the local matrix and then through the
    // parent's. Swapping the operands would give a different result as soon as rotation or
    // non-uniform scale is involved.
    MultiplyMatrices4x4(&parentWorld, &local, &world);
    return world;
}
}

// The type is a set of bits: 1 for uniform scale, 2 for non-uniform scale, 4 for a mirroring
// scale. No bits means a scale of 1 within a small tolerance.
TEST_F(TransformFixture, ScaleGivesTheTransformType)
{
    struct Case
    {
        Vector3f scale;
        int type;
    };
    // An odd number of negative axes mirrors: (1, -2, 1) gives 2 + 4 = 6, while in (-1, -1, 1) the
    // two signs cancel and leave 2. 1.00005 still counts as 1, and a scale of zero on all axes
    // counts as uniform.
    const Case cases[] = {
        { Vector3f(1, 1, 1), 0 },
        { Vector3f(1, 1.00005f, 1), 0 },
        { Vector3f(2, 2, 2), 1 },
        { Vector3f(1, 2, 1), 2 },
        { Vector3f(1, -2, 1), 6 },
        { Vector3f(-1, -1, -1), 6 },
        { Vector3f(-1, -1, 1), 2 },
        { Vector3f(0, 0, 0), 1 },
    };
    Transform* t = Node("t");
    // One transform goes through all the scales, so a bit left over from the previous case would
    // show up, for instance the mirror bit when 6 is followed by 2.
    for (const Case& c : cases)
    {
        t->SetLocalScale(c.scale);
        EXPECT_EQ(t->GetInternalTransformType(), c.type) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(TransformFixture, ChainTypesCombineMirrorsAndScaleKinds)
{
    struct Case
    {
        Vector3f parentScale;
        Vector3f childScale;
        int combined;
    };
    // Mirror bits combine like an exclusive or: 6 with 6 leaves 2. Non-uniform wins over uniform:
    // 1 with 2 gives 2, and 1 with 6 gives 6 rather than 7.
    const Case cases[] = {
        { Vector3f(-1, -1, -1), Vector3f(1, -2, 1), 2 },  // two mirrors cancel
        { Vector3f(-1, -1, -1), Vector3f(1, 1, 1), 6 },
        { Vector3f(2, 2, 2), Vector3f(1, 3, 1), 2 },      // non-uniform drops the uniform bit
        { Vector3f(2, 2, 2), Vector3f(3, 3, 3), 1 },
        { Vector3f(1, 1, 1), Vector3f(1, 1, 1), 0 },
        { Vector3f(2, 2, 2), Vector3f(-1, -1, -1), 6 },
    };
    Transform* parent = Node("parent");
    Transform* child = Node("child", parent);
    for (const Case& c : cases)
    {
        parent->SetLocalScale(c.parentScale);
        child->SetLocalScale(c.childScale);
        Matrix4x4f m;
        // Three different functions work out the combined type, and each has to agree with the
        // same expected value, since a caller may use any of them.
        EXPECT_EQ(child->CalculateLocalToWorldMatrix(m), c.combined);
        Vector3f p;
        Quaternionf q;
        EXPECT_EQ(child->GetPositionAndRotationWithTransformType(p, q), c.combined);
        Matrix4x4f scaleMatrix;
        float uniform = 0;
        EXPECT_EQ(child->CalculateTransformMatrixScaleParts(m, scaleMatrix, uniform), c.combined);
    }
}

TEST_F(TransformFixture, ChangesReachDescendantsWithThePositionBit)
{
    Transform* root = Node("root", nullptr, true);
    // The middle node has no listener on purpose: the message has to pass through it to reach the
    // leaf.
    Transform* middle = Node("middle", root, false);
    Transform* leaf = Node("leaf", middle, true);
    // Both caches are filled and the leaf's flag is lowered first; otherwise the checks after the
    // rotation could not tell a change from the initial state.
    middle->GetLocalToWorldMatrix();
    leaf->GetLocalToWorldMatrix();
    leaf->SetHasChanged(false);

    root->SetLocalRotation(Quaternionf(0, 0.7071068f, 0, 0.7071068f));
    // The root hears bit 2 for its own rotation. The leaf hears 2 | 1 = 3, because turning an
    // ancestor also moves what hangs below it.
    EXPECT_EQ(Heard(), (std::vector<std::string>{ "root:2/type100000", "leaf:3/type100000" }));
    EXPECT_FALSE(middle->IsCacheValid());
    EXPECT_FALSE(leaf->IsCacheValid());
    EXPECT_TRUE(leaf->GetHasChanged());

    struct Case
    {
        void (*change)(Transform&);
        int own;
        int descendants;
    };
    // Bit 1 is position and bit 2 rotation; a scale change sends 11 = 8 + 2 + 1. Descendants get
    // the same value with bit 1 added, so 2 becomes 3 while 1, 3 and 11 stay as they are.
    const Case cases[] = {
        { [](Transform& t) { t.SetLocalPosition(Vector3f(1, 2, 3)); }, 1, 1 },
        { [](Transform& t) { t.SetLocalScale(Vector3f(2, 2, 2)); }, 11, 11 },
        { [](Transform& t) { t.SetLocalTRS(Vector3f(1, 0, 0), Quaternionf(), Vector3f(1, 1, 1)); }, 11, 11 },
        { [](Transform& t) { t.SetPositionAndRotation(Vector3f(0, 1, 0), Quaternionf()); }, 3, 3 },
        { [](Transform& t) { t.SetRotationSafe(Quaternionf(0, 0, 0, 2)); }, 2, 3 },
        { [](Transform& t) { t.RotateAround(Vector3f(0, 1, 0), 0.5f); }, 2, 3 },
        { [](Transform& t) { t.SetLocalEulerAngles(Vector3f(0, 90, 0)); }, 2, 3 },
    };
    // The cases run one after another on the same root without a reset, so only the messages are
    // compared and not the resulting pose.
    for (const Case& c : cases)
    {
        Heard().clear();
        c.change(*root);
        EXPECT_EQ(Heard(), (std::vector<std::string>{ "root:" + std::to_string(c.own) + "/type100000",
                               "leaf:" + std::to_string(c.descendants) + "/type100000" }));
    }

    // The physics form sends nothing and leaves the flags alone.
    leaf->GetLocalToWorldMatrix();
    leaf->SetHasChanged(false);
    Heard().clear();
    leaf->SetPositionAndRotationSafeWithoutNotification(Vector3f(5, 5, 5), Quaternionf(0, 0, 0, 3));
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(leaf->IsCacheValid());
    EXPECT_FALSE(leaf->GetHasChanged());
    // The input (0, 0, 0, 3) is normalised to (0, 0, 0, 1) and is a world rotation: it comes back
    // unchanged although the root was turned by the last case of the table.
    EXPECT_TRUE(CompareApproximately(leaf->GetRotation(), Quaternionf(0, 0, 0, 1), 1e-5f));
}

TEST_F(TransformFixture, ListenerFlagFollowsTheGameObjectsMask)
{
    Transform* plain = Node("plain");
    Transform* heard = Node("heard", nullptr, true);
    EXPECT_FALSE(plain->HasListeners());
    EXPECT_EQ(plain->GetSupportedMessages(), 0u);
    EXPECT_TRUE(heard->HasListeners());
    EXPECT_EQ(heard->GetSupportedMessages(), uint32_t(kTransformChangedSupported));
    // Handing the transform an empty mask is enough to silence it, although the listener component
    // is still attached. The send depends on the stored flag, not on a fresh look at the
    // components.
    heard->SupportedMessagesDidChange(0);
    heard->SetLocalPosition(Vector3f(1, 0, 0));
    EXPECT_TRUE(Heard().empty());
}

TEST_F(TransformFixture, WorldValuesWalkTheParentChain)
{
    Transform* root = Node("root");
    EXPECT_EQ(root->GetPosition(), Vector3f(0, 0, 0));
    root->SetPosition(Vector3f(1.25f, -2, 3));
    // Without a parent, world and local space are the same, so the value is stored exactly and can
    // be compared with equality instead of a tolerance.
    EXPECT_EQ(root->GetLocalPosition(), Vector3f(1.25f, -2, 3));
    EXPECT_EQ(root->GetPosition(), Vector3f(1.25f, -2, 3));

    root->SetLocalRotation(EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.4f)));
    root->SetLocalScale(Vector3f(2, 0.5f, 3));
    Transform* child = Node("child", root);
    child->SetLocalTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(-0.2f, 0.4f, 0.9f)), Vector3f(1.5f, 1.5f, 1.5f));

    // The root is rotated and scaled unevenly, so the child's world matrix contains shear. This
    // makes a wrong multiplication order or a scale applied on the wrong side visible.
    Matrix4x4f world = ReferenceWorld(*child);
    EXPECT_TRUE(Near(child->GetLocalToWorldMatrix(), world));
    EXPECT_TRUE(Near(child->GetPosition(), world.GetPosition()));
    Vector3f p(0.5f, -1, 2);
    EXPECT_TRUE(Near(child->TransformPoint(p), world.MultiplyPoint3(p)));
    EXPECT_TRUE(Near(child->InverseTransformPoint(child->TransformPoint(p)), p));

    Matrix4x4f product;
    Matrix4x4f inverse = child->CalculateWorldToLocalMatrix();
    // The inverse is built by its own walk up the chain, so multiplying it by the reference matrix
    // checks the two against each other.
    MultiplyMatrices4x4(&inverse, &world, &product);
    EXPECT_TRUE(Near(product, Matrix4x4f::identity));

    // Directions use rotation only.
    Vector3f d(0, 0, 1);
    Vector3f rotated = child->TransformDirection(d);
    // The chain scales by 2, 0.5 and 3 and then by 1.5, yet a direction keeps length 1, which
    // shows that no scale is mixed in.
    EXPECT_NEAR(Magnitude(rotated), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(child->InverseTransformDirection(rotated), d));

    // World setters land where they were asked to.
    child->SetPosition(Vector3f(7, 8, 9));
    EXPECT_TRUE(Near(child->GetPosition(), Vector3f(7, 8, 9), 1e-3f));
    Quaternionf q = EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f));
    child->SetRotationSafe(q);
    EXPECT_TRUE(CompareApproximately(child->GetRotation(), q, 1e-4f));

    Vector3f offset(0, 1, 0);
    child->SetPositionWithLocalOffset(Vector3f(3, 3, 3), offset);
    // The offset is a point in the child's own space, and that point is what lands on (3, 3, 3).
    // The transform's origin ends up wherever rotation and scale put it.
    EXPECT_TRUE(Near(child->TransformPoint(offset), Vector3f(3, 3, 3), 1e-3f));

    // The scale matrix is what is left after rotation and position; a uniform chain has none.
    Matrix4x4f scaleMatrix;
    EXPECT_EQ(child->GetWorldScaleMatrix(scaleMatrix), 2);
    Matrix4x4f rebuilt;
    Matrix4x4f noScale = child->GetLocalToWorldMatrixNoScale();
    // The scale matrix stands on the right: it is applied to the point first, then rotation and
    // position. The full matrix comes back only in this order.
    MultiplyMatrices4x4(&noScale, &scaleMatrix, &rebuilt);
    EXPECT_TRUE(Near(rebuilt, child->GetLocalToWorldMatrix(), 1e-3f));
    float uniform = 0;
    Matrix4x4f m;
    child->CalculateTransformMatrixScaleParts(m, scaleMatrix, uniform);
    EXPECT_TRUE(Near(m, noScale, 1e-4f));
    // For a non-uniform chain the scale is in the matrix and the single factor is 1. The variable
    // started at 0, so this also shows that the function writes it.
    EXPECT_EQ(uniform, 1.0f);

    root->SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(child->CalculateTransformMatrixScaleParts(m, scaleMatrix, uniform), 1);
    // Both links are uniform now, so the factors multiply: 2 * 1.5 = 3. In this case the scale
    // matrix is the identity and the returned transform matrix still contains the scale, unlike in
    // the non-uniform case above.
    EXPECT_FLOAT_EQ(uniform, 3.0f);
    EXPECT_TRUE(Near(scaleMatrix, Matrix4x4f::identity));
    EXPECT_TRUE(Near(m, ReferenceWorld(*child)));
}

TEST_F(TransformFixture, DegenerateInputsStayFinite)
{
    Transform* t = Node("t");
    // A quaternion of length zero can't be normalised by division, so the setter has to store the
    // identity rotation in its place.
    t->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf(0, 0, 0, 1));

    // A flat scale axis maps to 0 in the inverse operations.
    t->SetLocalScale(Vector3f(2, 0, 1));
    Vector3f local = t->InverseTransformPoint(Vector3f(4, 5, 6));
    // With identity rotation and no offset the point is divided by the scale: 4 / 2 = 2 and 6 / 1
    // = 6. The middle axis would divide by 0 and yields 0 instead.
    EXPECT_TRUE(Near(local, Vector3f(2, 0, 6)));
    Matrix4x4f inverse = t->CalculateWorldToLocalMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(inverse[i]));

    // Too short an axis rotates nothing.
    Quaternionf before = t->GetLocalRotation();
    Heard().clear();
    t->RotateAroundLocal(Vector3f(0.001f, 0, 0), 1.0f);
    EXPECT_EQ(t->GetLocalRotation(), before);

    t->SetLocalEulerAngles(Vector3f(10, 20, 30));
    Vector3f euler = t->GetLocalEulerAngles();
    EXPECT_TRUE(Near(euler, Vector3f(10, 20, 30), 1e-3f));
}

TEST_F(TransformFixture, SetParentRefusesCyclesAndDestroyingObjects)
{
    Transform* root = Node("root", nullptr, true);
    Transform* child = Node("child", root);
    Transform* grandchild = Node("grandchild", child);
    Transform* other = Node("other");

    LogCapture log;
    // The root may not go under its own grandchild or under itself, as either would close a loop.
    // A refusal returns false, changes neither side, and sends no message; the log stays empty as
    // well.
    EXPECT_FALSE(root->SetParent(grandchild));
    EXPECT_FALSE(root->SetParent(root));
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(grandchild->GetChildrenCount(), 0);
    EXPECT_TRUE(Heard().empty());

    other->GetGameObject().WillDestroyGameObject();
    // A game object that is about to be destroyed is refused in both roles, as the new parent and
    // as the transform being moved.
    EXPECT_FALSE(child->SetParent(other));
    EXPECT_FALSE(other->SetParent(root));
    EXPECT_EQ(child->GetParent(), root);
    EXPECT_TRUE(log.entries().empty());

    // The same parent again moves the transform to the end.
    Transform* second = Node("second", root);
    ASSERT_EQ(root->GetChildrenCount(), 2);
    EXPECT_TRUE(child->SetParent(root));
    // The list was [child, second] and becomes [second, child], without a duplicate entry for the
    // child.
    EXPECT_EQ(root->GetChild(0), second);
    EXPECT_EQ(root->GetChild(1), child);
    EXPECT_EQ(child->GetDepth(), 1);
    EXPECT_EQ(grandchild->GetDepth(), 2);
    EXPECT_EQ(grandchild->GetRoot(), root);
    EXPECT_TRUE(grandchild->IsChildOf(*root));
    // A transform counts as a child of itself in this check, so callers that need a strict
    // descendant have to exclude equality on their own.
    EXPECT_TRUE(grandchild->IsChildOf(*grandchild));
    EXPECT_FALSE(root->IsChildOf(*grandchild));
}

TEST_F(TransformFixture, SetParentRefusesWhileTheParentIsActivating)
{
    // Static because the hook is a plain function pointer and its lambda can't capture locals. The
    // values are assigned anew on each run of the test.
    static Transform* s_Child;
    static Transform* s_Target;
    Transform* root = Node("root", nullptr, true);
    s_Child = Node("child", root);
    s_Target = Node("target");
    // The root has to be active first, so that the Deactivate call further down has something to
    // switch off and reaches the listener's hook.
    root->GetGameObject().Activate();
    static bool s_Result;
    static_cast<Listener*>(root->GetGameObject().GetComponentPtrAtIndex(1))->onDeactivate = [] {
        s_Result = s_Child->SetParent(s_Target);
    };
    // Starts as true, so the expectation of false also fails when the hook never ran.
    s_Result = true;
    LogCapture log;
    root->GetGameObject().Deactivate();
    EXPECT_FALSE(s_Result);
    EXPECT_EQ(log.Count("Cannot change GameObject hierarchy while activating or deactivating the parent."), 1);
    EXPECT_EQ(s_Child->GetParent(), root);
    EXPECT_EQ(s_Target->GetChildrenCount(), 0);
}

TEST_F(TransformFixture, ReparentingKeepsWorldValuesOrLocalValues)
{
    Transform* parent = Node("parent");
    parent->SetLocalTRS(Vector3f(3, -1, 2), EulerToQuaternion(Vector3f(0.5f, -0.7f, 0.2f)), Vector3f(2, 1, 0.5f));
    Transform* child = Node("child", nullptr, true);
    child->SetLocalTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f)), Vector3f(1, 1, 1));
    Heard().clear();

    Vector3f position = child->GetPosition();
    Quaternionf rotation = child->GetRotation();
    EXPECT_TRUE(child->SetParent(parent, kWorldValuesStay));
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_TRUE(Near(child->GetPosition(), position, 1e-4f));
    EXPECT_TRUE(CompareApproximately(child->GetRotation(), rotation, 1e-4f));
    // Keeping world values rewrites rotation (2), position (1) and scale (11) one by one, each
    // with its own message, and the parent change (32) is announced last.
    EXPECT_EQ(Heard(), (std::vector<std::string>{ "child:2/type100000", "child:1/type100000", "child:11/type100000", "child:32/type100000" }));
    // The world scale is kept as far as a diagonal local scale can: here the axes do not line up.
    Vector3f lossy = child->GetWorldScaleLossy();
    EXPECT_TRUE(std::isfinite(lossy.x) && std::isfinite(lossy.y) && std::isfinite(lossy.z));

    Heard().clear();
    Vector3f local = child->GetLocalPosition();
    EXPECT_TRUE(child->SetParent(nullptr, kLocalValuesStay));
    EXPECT_EQ(parent->GetChildrenCount(), 0);
    // The local position is taken over untouched, so exact equality holds and the world position
    // may jump.
    EXPECT_EQ(child->GetLocalPosition(), local);
    // With local values kept there is a single message that carries all bits: 32 for the parent
    // plus 11 for the pose and scale, 43 in total.
    EXPECT_EQ(Heard(), std::vector<std::string>{ "child:43/type100000" });

    // An aligned parent lets the scale come through exactly.
    Transform* scaled = Node("scaled");
    scaled->SetLocalScale(Vector3f(2, 4, 8));
    child->SetLocalTRS(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    EXPECT_TRUE(child->SetParent(scaled));
    // The call relies on the default mode, which keeps world values. A world scale of 1 under a
    // parent scaled by 2, 4 and 8 needs the local scale 1/2, 1/4 and 1/8.
    EXPECT_TRUE(Near(child->GetLocalScale(), Vector3f(0.5f, 0.25f, 0.125f)));
    EXPECT_TRUE(Near(child->GetWorldScaleLossy(), Vector3f(1, 1, 1)));
}

TEST_F(TransformFixture, ActivityFollowsTheParentChain)
{
    Transform* activeRoot = Node("activeRoot");
    Transform* inactiveRoot = Node("inactiveRoot");
    Transform* child = Node("child", activeRoot, true);
    Transform* grandchild = Node("grandchild", child, true);
    GameObject& childObject = child->GetGameObject();
    // Sets just the object's own flag. Whether it is really active also depends on each ancestor,
    // so nothing wakes until the root is activated.
    childObject.SetSelfActiveInternal(true);
    grandchild->GetGameObject().SetSelfActiveInternal(true);

    // Under an inactive parent the child says it is active but is not.
    EXPECT_FALSE(childObject.IsActive());
    activeRoot->GetGameObject().Activate();
    EXPECT_TRUE(childObject.IsActive());
    EXPECT_TRUE(grandchild->GetGameObject().IsActive());

    Heard().clear();
    EXPECT_TRUE(child->SetParent(inactiveRoot, kLocalValuesStay));
    EXPECT_FALSE(childObject.IsActive());
    EXPECT_FALSE(grandchild->GetGameObject().IsActive());
    // The log is searched rather than compared as a whole, because SetParent also adds
    // transform-changed entries for the same listeners.
    EXPECT_NE(std::find(Heard().begin(), Heard().end(), "child:deactivate"), Heard().end());
    EXPECT_NE(std::find(Heard().begin(), Heard().end(), "grandchild:deactivate"), Heard().end());

    Heard().clear();
    EXPECT_TRUE(child->SetParent(activeRoot));
    EXPECT_TRUE(childObject.IsActive());
    EXPECT_NE(std::find(Heard().begin(), Heard().end(), "grandchild:awake8"), Heard().end());
    EXPECT_NE(std::find(Heard().begin(), Heard().end(), "child:awake8"), Heard().end());

    // Deactivating the root reaches the whole hierarchy.
    Heard().clear();
    activeRoot->GetGameObject().Deactivate();
    EXPECT_FALSE(grandchild->GetGameObject().IsActive());
    // Deactivation works from the bottom up: the grandchild is reported before the child. The root
    // has no listener and therefore leaves no entry.
    EXPECT_EQ(Heard(), (std::vector<std::string>{ "grandchild:deactivate", "child:deactivate" }));
}

TEST_F(TransformFixture, FortyDeepChainWithoutCachesGetsTheRightMatrix)
{
    std::vector<Transform*> chain;
    chain.push_back(Node("0"));
    // Nodes 7, 14, 21, 28 and 35 get a slightly uneven scale and the rest a scale of 1, so both
    // kinds of link have to be combined on the way up.
    for (int i = 1; i < 40; ++i)
    {
        Transform* t = Node(std::to_string(i).c_str(), chain.back());
        float f = float(i);
        t->SetLocalTRS(Vector3f(0.1f * f, 0.05f, -0.02f * f), EulerToQuaternion(Vector3f(0.01f * f, 0.03f, -0.02f)),
            i % 7 == 0 ? Vector3f(1.01f, 0.99f, 1.0f) : Vector3f(1, 1, 1));
        chain.push_back(t);
    }
    chain[5]->SetLocalScale(Vector3f(-1, -1, -1));
    // Changing the first node invalidates the cached matrices of all the others, which the loop
    // after it asserts before anything is measured.
    chain[0]->SetLocalPosition(Vector3f(1, 2, 3));
    for (Transform* t : chain)
        ASSERT_FALSE(t->IsCacheValid());

    Matrix4x4f m;
    int type = chain.back()->CalculateLocalToWorldMatrix(m);
    EXPECT_TRUE(Near(m, ReferenceWorld(*chain.back()), 1e-3f));
    // The single mirror at node 5 gives 4 and the uneven scales give 2, so the last node reports
    // 6.
    EXPECT_EQ(type, 6);
    // One call on the deepest node has filled the caches of the whole chain, not just its own.
    for (Transform* t : chain)
        EXPECT_TRUE(t->IsCacheValid());
    for (Transform* t : chain)
        EXPECT_TRUE(Near(t->GetLocalToWorldMatrix(), ReferenceWorld(*t), 1e-3f));
    // Node 4 lies above the mirrored node and each scale up to it is 1, so its type is 0. A type
    // taken from further down the chain would show here.
    EXPECT_EQ(chain[4]->CalculateLocalToWorldMatrix(m), 0);

    // A cached ancestor in the middle is the starting point.
    chain[20]->SetLocalPosition(Vector3f(0, 9, 0));
    // Moving node 20 leaves nodes 0 to 19 valid and invalidates 20 to 39, so the walk up from node
    // 39 can start its product from node 19.
    EXPECT_TRUE(chain[19]->IsCacheValid());
    EXPECT_FALSE(chain[39]->IsCacheValid());
    EXPECT_TRUE(Near(chain[39]->GetLocalToWorldMatrix(), ReferenceWorld(*chain[39]), 1e-3f));
}

TEST_F(TransformFixture, PathsResolveRelativeParentAndAbsoluteForms)
{
    Transform* root = Node("Root");
    Transform* a = Node("a", root);
    Transform* firstB = Node("b", a);
    Transform* secondA = Node("a", root);
    Transform* b = Node("b", secondA);
    Transform* c = Node("c", b);
    Transform* x = Node("x", root);
    Transform* cube = Node("Cube");
    Node("x", cube);
    // The absolute lookup at the end works on active game objects, so the nodes it has to find are
    // activated, the roots of the tree before what lies below them.
    root->GetGameObject().Activate();
    for (Transform* t : { a, firstB, secondA, b, c, x })
        t->GetGameObject().Activate();
    cube->GetGameObject().Activate();

    // The second "a" is tried when the first has no "b/c".
    EXPECT_EQ(root->FindByPath("a/b/c"), c);
    // Two children are named "a" and both have a "b"; the search goes through siblings in order,
    // so the first match is returned.
    EXPECT_EQ(root->FindByPath("a/b"), firstB);
    EXPECT_EQ(root->FindByPath("a/z"), nullptr);
    EXPECT_EQ(c->FindByPath(".."), b);
    EXPECT_EQ(a->FindByPath("../x"), x);
    // The root has no parent, so ".." leads nowhere and the search gives null.
    EXPECT_EQ(root->FindByPath("../x"), nullptr);
    // Only a complete ".." step means the parent; "..x" is treated as an ordinary name. In the
    // same way "ab" does not match "a", since names are compared in full.
    EXPECT_EQ(root->FindByPath("..x"), nullptr);
    EXPECT_EQ(root->FindByPath("ab"), nullptr);
    // A leading "/" starts from the top whatever transform the call is made on, here from deep
    // inside the tree.
    EXPECT_EQ(c->FindByPath("/Root/x"), x);

    EXPECT_EQ(FindTransformWithAbsolutePath("/Root/a/b/c"), c);
    EXPECT_EQ(FindTransformWithAbsolutePath("/Root"), root);
    EXPECT_EQ(FindTransformWithAbsolutePath("/"), nullptr);
    EXPECT_EQ(FindTransformWithAbsolutePath("Cube2/x"), nullptr);
    // Without the leading "/" any active game object may start the path.
    EXPECT_EQ(FindTransformWithAbsolutePath("b/c"), c);
    // With the leading "/" the first name has to belong to a root, and "b" is not one, although
    // the same path without the slash was found.
    EXPECT_EQ(FindTransformWithAbsolutePath("/b/c"), nullptr);

    // An inactive end of the path is not found from the active lists.
    c->GetGameObject().Deactivate();
    EXPECT_EQ(FindTransformWithAbsolutePath("/Root/a/b/c"), nullptr);
    // The relative search follows child links and does not ask about activity, so it still finds
    // the inactive node.
    EXPECT_EQ(root->FindByPath("a/b/c"), c);
}

TEST_F(TransformFixture, DeepPathSearchStopsAtTheLimit)
{
    Transform* root = Node("r");
    Transform* a = Node("a", root);
    std::string shallow;
    for (int i = 0; i < 900; ++i)
        shallow += "a/../";
    // Each "a/../" goes down and back up again, so the position stays the same while the search
    // gets deeper. 900 repetitions are still within the limit, and 1100 further down are beyond it
    // and yield null.
    EXPECT_EQ(root->FindByPath((shallow + "a").c_str()), a);
    std::string deep;
    for (int i = 0; i < 1100; ++i)
        deep += "a/../";
    EXPECT_EQ(root->FindByPath((deep + "a").c_str()), nullptr);
    // The counter unwinds: the next search works again.
    EXPECT_EQ(root->FindByPath("a"), a);
}

namespace
{
typedef dynamic_array<uint8_t> Bytes;

// Returns the raw stream an object produces under the given flags. Writing is completed before the
// bytes are handed back, since the writer works through a cache.
Bytes WriteObject(Object& object, int flags)
{
    Bytes bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Returns false when the object asked for more bytes than there are. Bytes left over at the end
// don't count as a failure, and a failed read may already have changed the object.
bool ReadObject(Object& object, const Bytes& bytes, int flags)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualTransferRead(transfer);
    return !transfer.GetCachedReader().IsOutOfBounds();
}

// Builds the expected or damaged stream by hand in the machine's own byte order, four bytes per
// number, with no padding between fields.
struct StreamBuilder
{
    Bytes bytes;
    void Int(int32_t v) { Append(&v, 4); }
    void Float(float v) { Append(&v, 4); }
    void Append(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(b[i]);
    }
    // A stored reference takes eight bytes, the ID followed by a zero. An ID of 0 stands for no
    // object.
    void Reference(int32_t instanceID)
    {
        Int(instanceID);
        Int(0);
    }
};

// Looks at direct children only and returns the first match or null. The pointer goes into the
// given tree, so it must not outlive it or a change to its child list.
const TypeTree* ChildNamed(const TypeTree& node, const char* name)
{
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name)
            return &child;
    return nullptr;
}
}

TEST_F(TransformFixture, TypeTreeDescribesTheStoredFields)
{
    Transform* t = Node("t");
    TypeTree tree;
    GenerateTypeTree(*t, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Transform");
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(std::string(child.m_Name.c_str()));
    // The order is checked along with the names, because the binary stream stores the fields in
    // this sequence with nothing to identify them.
    EXPECT_EQ(names, (std::vector<std::string>{ "m_GameObject", "m_LocalRotation", "m_LocalPosition", "m_LocalScale", "m_Children", "m_Father" }));

    struct Vector
    {
        const char* name;
        const char* type;
        size_t count;
    };
    for (const Vector& v : { Vector{ "m_LocalRotation", "Quaternionf", 4 }, Vector{ "m_LocalPosition", "Vector3f", 3 }, Vector{ "m_LocalScale", "Vector3f", 3 } })
    {
        const TypeTree* node = ChildNamed(tree, v.name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_Type, v.type);
        EXPECT_EQ(node->m_MetaFlag, 0x200800);
        // Four bytes per float: 16 for the rotation and 12 for each vector.
        EXPECT_EQ(node->m_ByteSize, int32_t(4 * v.count));
        ASSERT_EQ(node->m_Children.size(), v.count);
        for (const TypeTree& component : node->m_Children)
        {
            EXPECT_EQ(component.m_Type, "float");
            EXPECT_EQ(component.m_ByteSize, 4);
            // Of the parent's 0x200800 the 0x800 part is passed down to the components and the
            // 0x200000 part stays on the vector node.
            EXPECT_EQ(component.m_MetaFlag, 0x800); // inherited only
        }
    }

    const TypeTree* children = ChildNamed(tree, "m_Children");
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->m_Type, "vector");
    EXPECT_EQ(children->m_MetaFlag, 0x10041);
    // A vector is described by a single array node, which in turn has two children: the size and a
    // sample element.
    ASSERT_EQ(children->m_Children.size(), 1u);
    const TypeTree& array = children->m_Children.front();
    EXPECT_EQ(array.m_Name, "Array");
    EXPECT_EQ(array.m_IsArray, 1);
    ASSERT_EQ(array.m_Children.size(), 2u);
    EXPECT_EQ(array.m_Children.front().m_Name, "size");
    const TypeTree& element = array.m_Children.back();
    EXPECT_EQ(element.m_Name, "data");
    EXPECT_EQ(element.m_Type, "PPtr<Transform>");

    const TypeTree* father = ChildNamed(tree, "m_Father");
    ASSERT_NE(father, nullptr);
    EXPECT_EQ(father->m_Type, "PPtr<Transform>");
    EXPECT_EQ(father->m_MetaFlag, 0x10001);
    ASSERT_EQ(father->m_Children.size(), 2u);
    EXPECT_EQ(father->m_Children.front().m_Name, "m_FileID");
    EXPECT_EQ(father->m_Children.front().m_Type, "SInt32");
    EXPECT_EQ(father->m_Children.back().m_Name, "m_PathID");

    // Copies leave the links out.
    TypeTree copyTree;
    GenerateTypeTree(*t, copyTree, kIgnoreHierarchyLinks);
    EXPECT_EQ(ChildNamed(copyTree, "m_Children"), nullptr);
    EXPECT_EQ(ChildNamed(copyTree, "m_Father"), nullptr);
    EXPECT_EQ(ChildNamed(copyTree, "m_GameObject"), nullptr);
}

TEST_F(TransformFixture, StreamHoldsValuesThenChildrenThenParent)
{
    Transform* parent = Node("parent");
    Transform* t = Node("t", parent);
    Transform* c1 = Node("c1", t);
    Transform* c2 = Node("c2", t);
    t->SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));

    StreamBuilder expected;
    expected.Reference(t->GetGameObjectInstanceID());
    // Rotation x, y, z, w comes first, then the position 1, 2, 3, then the scale 2, 2, 2.
    for (float f : { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 3.0f, 2.0f, 2.0f, 2.0f })
        expected.Float(f);
    expected.Int(2);
    expected.Reference(c1->GetInstanceID());
    expected.Reference(c2->GetInstanceID());
    expected.Reference(parent->GetInstanceID());
    Bytes bytes = WriteObject(*t, 0);
    // Asserted before the bytes are compared, so that memcmp can't read past the shorter buffer.
    // The size is 8 + 40 + 4 + 2 * 8 + 8 = 76 bytes.
    ASSERT_EQ(bytes.size(), expected.bytes.size());
    EXPECT_EQ(memcmp(bytes.data(), expected.bytes.data(), bytes.size()), 0);

    // Read back, the links are ids until first use; the type is recomputed.
    Transform* copy = NewLooseTransform();
    ASSERT_TRUE(ReadObject(*copy, bytes, 0));
    EXPECT_EQ(copy->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(copy->GetInternalTransformType(), 1);
    // Checked before GetParent, because that call resolves the link and would hide the state left
    // by the read.
    EXPECT_FALSE(copy->GetParentPtrInternal().IsResolved());
    EXPECT_EQ(copy->GetParent(), parent);
    EXPECT_TRUE(copy->GetParentPtrInternal().IsResolved());
    ASSERT_EQ(copy->GetChildrenCount(), 2);
    EXPECT_EQ(copy->GetChild(0), c1);
    EXPECT_EQ(copy->GetChild(1), c2);

    // A copy transfer writes only the values.
    Bytes values = WriteObject(*t, kIgnoreHierarchyLinks);
    // Ten floats of four bytes. The child count, both kinds of link and the game object reference
    // are left out.
    EXPECT_EQ(values.size(), 40u);

    // A count larger than the stream fails the read instead of allocating.
    StreamBuilder bad;
    bad.Reference(0);
    for (int i = 0; i < 10; ++i)
        bad.Float(1.0f);
    // The stream ends right after this count, so not one of the claimed children can be read. The
    // transform has to end up without children.
    bad.Int(0x7fffffff);
    Transform* broken = NewLooseTransform();
    EXPECT_FALSE(ReadObject(*broken, bad.bytes, 0));
    EXPECT_EQ(broken->GetChildrenCount(), 0);
}

TEST_F(TransformFixture, ConsistencyCheckRepairsStoredValuesAndLinks)
{
    Transform* t = Node("t");
    Transform* foreignParent = Node("foreignParent");
    Transform* own = Node("own", t);
    Transform* foreign = Node("foreign", foreignParent);

    // Non-finite values are zeroed, the rotation normalised and the type recomputed.
    StreamBuilder stream;
    stream.Reference(t->GetGameObjectInstanceID());
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rotation (NaN, 0, 0, 2) becomes (0, 0, 0, 2) and then (0, 0, 0, 1). The position (inf,
    // 1, -inf) becomes (0, 1, 0), and the scale (1, NaN, 1) becomes (1, 0, 1), which is
    // non-uniform and so has type 2.
    for (float f : { nan, 0.0f, 0.0f, 2.0f, inf, 1.0f, -inf, 1.0f, nan, 1.0f })
        stream.Float(f);
    stream.Int(3);
    stream.Reference(own->GetInstanceID());
    stream.Reference(123456780); // names nothing
    stream.Reference(foreign->GetInstanceID());
    stream.Reference(0);
    ASSERT_TRUE(ReadObject(*t, stream.bytes, 0));

    LogCapture log;
    t->CheckConsistency();
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(t->GetLocalPosition(), Vector3f(0, 1, 0));
    EXPECT_EQ(t->GetLocalScale(), Vector3f(1, 0, 1));
    EXPECT_EQ(t->GetInternalTransformType(), 2);
    // Of the three stored children one can't be loaded and one names another parent. Both are
    // dropped with one error each, and the remaining child keeps its place.
    ASSERT_EQ(t->GetChildrenCount(), 1);
    EXPECT_EQ(t->GetChild(0), own);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child can't be loaded"), 1);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child has another parent"), 1);

    // A parent that forgot its child gets it back.
    foreignParent->GetChildrenInternal().clear();
    // The child's own parent link decides here: the check on the child adds it back to the
    // parent's list.
    foreign->CheckConsistency();
    EXPECT_EQ(foreignParent->GetChild(0), foreign);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(t->GetLocalToWorldMatrix()[i]));
}

TEST_F(TransformFixture, ConsistencyCheckBreaksParentLoops)
{
    // Stored data can make two transforms each other's parent and child.
    Transform* a = Node("a");
    Transform* b = Node("b", a);
    // The links are written directly, because SetParent would refuse this loop. Now a is b's
    // parent and b is a's.
    a->GetParentPtrInternal().SetPointer(b);
    b->GetChildrenInternal().push_back(LazyTransformPPtr(a));

    LogCapture log;
    a->CheckConsistency();
    b->CheckConsistency();
    // Checking a cuts its link to b, so the chain ends there and the check on b finds no loop of
    // its own. The original relation, b under a, survives.
    EXPECT_EQ(log.Count("CheckConsistency: Transform parent chain leads back to itself"), 1);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(b->GetChildrenCount(), 0);
    EXPECT_EQ(b->GetRoot(), a);
    a->SetLocalPosition(Vector3f(1, 0, 0));
    EXPECT_TRUE(Near(b->GetPosition(), Vector3f(1, 0, 0)));
}

// Loops from stored links are cut on awake, before the hierarchy is walked (the walks would be
// endless or overflow the stack).
TEST_F(TransformFixture, AwakeCutsStoredHierarchyLoops)
{
    // The base for each shape is the healthy chain p, a, b; the switch then bends single links
    // directly, past the checks in SetParent.
    enum Shape { kParentLoop, kParentsOnly, kThreeLoop, kSelfParent, kSelfChild, kChildNamesParent, kChildListedTwice, kParentOmitsChild };
    // Each shape and the links it has to cut (or add back), one error each.
    const std::pair<Shape, int> shapes[] = { { kParentLoop, 1 }, { kParentsOnly, 1 }, { kThreeLoop, 1 }, { kSelfParent, 2 },
        { kSelfChild, 1 }, { kChildNamesParent, 1 }, { kChildListedTwice, 1 }, { kParentOmitsChild, 1 } };
    for (const auto& [shape, links] : shapes)
    {
        Transform* p = Node("p");
        Transform* a = Node("a", p);
        Transform* b = Node("b", a);
        switch (shape)
        {
        case kParentLoop: // p and a are each other's parent and child
            p->GetParentPtrInternal().SetPointer(a);
            a->GetChildrenInternal().push_back(LazyTransformPPtr(p));
            break;
        case kParentsOnly: // the same through the parents alone: a does not list p
            p->GetParentPtrInternal().SetPointer(a);
            break;
        case kThreeLoop:
            p->GetParentPtrInternal().SetPointer(b);
            b->GetChildrenInternal().push_back(LazyTransformPPtr(p));
            break;
        case kSelfParent: // p's list still names a, whose parent is now itself
            a->GetParentPtrInternal().SetPointer(a);
            break;
        case kSelfChild:
            a->GetChildrenInternal().push_back(LazyTransformPPtr(a));
            break;
        case kChildNamesParent:
            a->GetChildrenInternal().push_back(LazyTransformPPtr(p));
            break;
        case kChildListedTwice:
            p->GetChildrenInternal().push_back(LazyTransformPPtr(a));
            break;
        // Nothing is cut in this shape: a still names p as its parent, so the missing entry is
        // added to p's list, which also counts as one error.
        case kParentOmitsChild:
            p->GetChildrenInternal().clear();
            break;
        }
        LogCapture log;
        for (Transform* t : { p, a, b })
            t->AwakeAfterLoad(0);
        // A self-parent costs two: p's list entry for a no longer matches a's parent, and a's link
        // to itself has to go. The other shapes need one change each.
        EXPECT_EQ(log.Count("the link"), links) << int(shape);
        // A second pass that reports no change shows that the first one settled everything and
        // that repeated repair is harmless.
        for (Transform* t : { p, a, b })
            EXPECT_FALSE(t->CutHierarchyLoops()) << int(shape);
        // A forest: every parent lists its child once, every listed child names its holder, and
        // every walk up ends.
        for (Transform* t : { p, a, b })
        {
            if (Transform* parent = t->GetParent())
            {
                int listed = 0;
                for (int i = 0; i < parent->GetChildrenCount(); ++i)
                    listed += parent->GetChild(i) == t ? 1 : 0;
                EXPECT_EQ(listed, 1) << int(shape);
            }
            for (int i = 0; i < t->GetChildrenCount(); ++i)
                EXPECT_EQ(t->GetChild(i)->GetParent(), t) << int(shape);
            EXPECT_TRUE(std::isfinite(t->GetPosition().x));
            int depth = 0;
            // Three nodes can give a depth of at most 3. The bound of 10 turns a surviving loop
            // into a failed check instead of an endless test.
            for (Transform* up = t; up != nullptr && depth < 10; up = up->GetParent())
                ++depth;
            EXPECT_LT(depth, 10) << int(shape);
            // Sends a change down through the child lists, so the downward walk is exercised on
            // the repaired links as well as the upward one.
            t->SetLocalPosition(Vector3f(1, 0, 0));
        }
    }
}

TEST_F(TransformFixture, ResetAndAwakeRestoreTheDefaults)
{
    Transform* t = Node("t", nullptr, true);
    t->SetLocalTRS(Vector3f(1, 1, 1), Quaternionf(0, 1, 0, 0), Vector3f(3, 3, 3));
    Heard().clear();
    t->Reset();
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(t->GetLocalScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(t->GetInternalTransformType(), 0);
    // Reset reports everything in one message, 32 + 11 = 43, even though the parent did not
    // change.
    EXPECT_EQ(Heard(), std::vector<std::string>{ "t:43/type100000" });

    Transform* loose = NewLooseTransform();
    EXPECT_EQ(loose->GetLocalRotation(), Quaternionf(0, 0, 0, 0));
    loose->Reset();
    EXPECT_TRUE(loose->GetHasChanged());

    Heard().clear();
    t->AwakeAfterLoad(1);
    EXPECT_TRUE(Heard().empty());
    // Waking in mode 4 announces pose and scale but not the parent bit, while mode 1 above stays
    // silent.
    t->AwakeAfterLoad(4);
    EXPECT_EQ(Heard(), std::vector<std::string>{ "t:11/type100000" });
}

// Uses no fixture, because the fixture's setup registers the Transform class itself and would
// leave nothing to observe.
TEST(TransformClass, RegistersUnderItsClassIDAndFillsTheHierarchyHooks)
{
    // Needs a registry without class 4 (CTest runs each test in a process of its own).
    if (Object::FindClassInfo(4) != nullptr)
        GTEST_SKIP() << "class 4 was registered by an earlier test in this process";
    RegisterClass_Transform();
    // The order is register, link the classes, then run their initializers; the hierarchy hooks
    // checked below are filled by the last step.
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    ClassInfo* info = Object::FindClassInfo(4);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Transform");
    ASSERT_NE(info->base, nullptr);
    EXPECT_EQ(info->base->classID, 2);
    EXPECT_FALSE(info->isAbstract);
    EXPECT_NE(GetGameObjectHierarchyHooks().getParent, nullptr);
    EXPECT_NE(GetGameObjectHierarchyHooks().getChild, nullptr);
    Object* made = Object::CreateByClassID(4, 0, kMemBaseObject, kRegisterNow);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetInstanceClassID(), 4);
    EXPECT_TRUE(made->IsDerivedFrom(2));
    DestroySingleObject(made);
    Transform::CleanupClass();
    EXPECT_EQ(GetGameObjectHierarchyHooks().getParent, nullptr);
}

namespace
{
// Maps every id to id + 2 and remembers the meta flags it was given.
class ShiftIDs : public GenerateIDFunctor
{
public:
    // Zero is passed through, so an empty reference stays empty. The flags are kept in call order,
    // and a test can tell from the index which link was visited.
    int32_t MapInstanceID(int32_t instanceID, int metaFlags) override
    {
        flags.push_back(metaFlags);
        return instanceID == 0 ? 0 : instanceID + 2;
    }
    std::vector<int> flags;
};
}

TEST_F(TransformFixture, RemapVisitsTheLinksAsStrongChildrenAndAWeakParent)
{
    Transform* parent = Node("parent");
    Transform* t = Node("t", parent);
    Transform* child = Node("child", t);
    // The IDs and the owner are noted before the transfer, because it overwrites the links in
    // place and they could not be read back afterwards.
    int32_t childID = child->GetInstanceID();
    int32_t parentID = parent->GetInstanceID();
    GameObject* owner = t->GetGameObjectPtr();

    ShiftIDs functor;
    RemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    t->VirtualTransferRemap(transfer);
    // Owner, one child, parent.
    ASSERT_EQ(functor.flags.size(), 3u);
    // Index 1 is the child and index 2 the parent. Only the child link carries the strong flag;
    // index 0 belongs to the owning game object.
    EXPECT_EQ(functor.flags[1] & kStrongPPtrMetaFlag, kStrongPPtrMetaFlag);
    EXPECT_EQ(functor.flags[2] & kStrongPPtrMetaFlag, 0);
    // The remap replaced the pointer with a shifted ID, so the link is back in its unresolved
    // state and names childID + 2, not the real child.
    EXPECT_FALSE(t->GetChildrenInternal()[0].IsResolved());
    EXPECT_EQ(t->GetChildrenInternal()[0].GetInstanceID(), childID + 2);
    EXPECT_EQ(t->GetParentPtrInternal().GetInstanceID(), parentID + 2);

    // Copies keep their links out of the remap.
    ShiftIDs copyFunctor;
    RemapTransfer copyTransfer(kIgnoreHierarchyLinks, true);
    copyTransfer.SetGenerateIDFunctor(&copyFunctor);
    child->VirtualTransferRemap(copyTransfer);
    EXPECT_TRUE(copyFunctor.flags.empty());
    EXPECT_TRUE(child->GetParentPtrInternal().IsResolved());

    // Put the links back so the fixture tears down a consistent hierarchy.
    t->GetChildrenInternal()[0].SetPointer(child);
    t->GetParentPtrInternal().SetPointer(parent);
    t->SetGameObjectInternal(owner);
}

TEST_F(TransformFixture, KeepingWorldValuesUnderAFlatParentStaysFinite)
{
    Transform* flat = Node("flat");
    flat->SetLocalScale(Vector3f(1, 0, 1));
    Transform* child = Node("child");
    child->SetLocalPosition(Vector3f(1, 2, 3));
    // Keeping world values means dividing by the parent's scale, and its middle axis is 0. The
    // result can't match the old world pose there, but it has to stay free of infinity and NaN.
    EXPECT_TRUE(child->SetParent(flat));
    Vector3f s = child->GetLocalScale();
    Vector3f p = child->GetLocalPosition();
    EXPECT_TRUE(IsFinite(s) && IsFinite(p));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(child->GetLocalToWorldMatrix()[i]));
}

// The one-walk setter against the two walks it replaces, bit for bit, over chains with rotations,
// uniform, non-uniform, negative and zero scales.
TEST_F(TransformFixture, PositionAndRotationSetFromOneWalkMatchTheInverseWalks)
{
    Transform* root = Node("root");
    root->SetLocalTRS(Vector3f(1.25f, -2, 3), EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.4f)), Vector3f(2, 0.5f, 3));
    Transform* uniform = Node("uniform", root);
    uniform->SetLocalTRS(Vector3f(0.5f, 4, -1), EulerToQuaternion(Vector3f(-0.7f, 0.2f, 1.9f)), Vector3f(1.5f, 1.5f, 1.5f));
    Transform* plain = Node("plain", uniform);
    plain->SetLocalTRS(Vector3f(-3, 0.25f, 2), EulerToQuaternion(Vector3f(1.2f, -0.9f, 0.1f)), Vector3f(1, 1, 1));
    Transform* mirrored = Node("mirrored", plain);
    mirrored->SetLocalTRS(Vector3f(0.1f, 0.2f, 0.3f), EulerToQuaternion(Vector3f(0.4f, 0.5f, 0.6f)), Vector3f(-1, 2, 0.5f));
    Transform* flat = Node("flat", mirrored);
    // The zero scale sits on the parent of the last node, so the leaf is the case where the
    // inverse has to deal with a flat axis.
    flat->SetLocalTRS(Vector3f(1, 1, 1), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f)), Vector3f(1, 0, 1));
    Transform* leaf = Node("leaf", flat);
    const Vector3f position(3.5f, -7.25f, 0.125f);
    const Quaternionf rotation = EulerToQuaternion(Vector3f(-1.3f, 0.6f, 2.2f));
    for (Transform* t : { root, uniform, plain, mirrored, flat, leaf })
    {
        Transform* parent = t->GetParent();
        // The expected values come from two separate walks, one for the position and one for the
        // rotation. A root has no parent to convert through and takes the input as it is.
        const Vector3f expectedPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
        const Quaternionf expectedRotation = parent != nullptr ? Inverse(parent->GetRotation()) * rotation : rotation;
        const Vector3f oldPosition = t->GetLocalPosition();
        const Quaternionf oldRotation = t->GetLocalRotation();
        t->SetPositionAndRotationWithoutNotification(position, rotation);
        // Comparing memory is stricter than comparing floats: 0 and -0 differ here, so even the
        // sign of a zero has to match.
        EXPECT_EQ(0, std::memcmp(&expectedPosition, &t->GetLocalPosition(), sizeof(Vector3f))) << t->GetGameObject().GetName();
        EXPECT_EQ(0, std::memcmp(&expectedRotation, &t->GetLocalRotation(), sizeof(Quaternionf))) << t->GetGameObject().GetName();
        // The old pose is put back so that each deeper node is tested under the chain as it was
        // set up, not under one moved by the previous step.
        t->SetLocalPosition(oldPosition);
        t->SetLocalRotation(oldRotation);
    }
    EXPECT_TRUE(Heard().empty());
}

// Whether a transform-changed message would reach anyone, against what SendTransformChanged
// delivers: a listener anywhere below, a listener whose class is switched off, a link not loaded.
TEST_F(TransformFixture, ReachingAListenerAgreesWithWhatTheWalkDelivers)
{
    Transform* root = Node("root");
    Transform* middle = Node("middle", root);
    Transform* heard = Node("heard", middle, true);
    Transform* other = Node("other", root);
    // With the listener's class switched on, the answer is yes for each node on the path to
    // "heard" and no for its sibling branch. With it switched off the answer is no, even for the
    // listener's own node.
    const struct
    {
        Transform* from;
        bool switchedOff;
        bool reaches;
    } cases[] = {
        { root, false, true }, { middle, false, true }, { heard, false, true }, { other, false, false },
        { root, true, false }, { heard, true, false },
    };
    for (const auto& c : cases)
    {
        // The switch acts on the handler for this class and message, while the component and the
        // transforms stay as they are. So the answer can't come from the transform's links alone.
        GetMessageHandler().SetMessageCallbackEnabled(kListenerClassID, kOnTransformChanged.messageID, !c.switchedOff);
        EXPECT_EQ(c.reaches, c.from->TransformChangedReachesAListener()) << c.from->GetGameObject().GetName() << " " << c.switchedOff;
        Heard().clear();
        // The prediction is held against a real send from the same node. The log is cleared just
        // before it, so any entry comes from this send.
        c.from->SendTransformChanged(kPositionAndRotationChanged);
        EXPECT_EQ(c.reaches, !Heard().empty()) << c.from->GetGameObject().GetName() << " " << c.switchedOff;
    }
    GetMessageHandler().SetMessageCallbackEnabled(kListenerClassID, kOnTransformChanged.messageID, true);

    // A child link still holding an instance id is not looked at: the answer is yes.
    LazyTransformPPtr& link = other->GetChildrenInternal().emplace_back();
    // The ID is set without a pointer, so the link stays unresolved, as it would be after reading
    // a stream.
    link.SetInstanceID(other->GetInstanceID() + 1000);
    EXPECT_TRUE(other->TransformChangedReachesAListener());
    // The made-up link is removed before teardown. The answer then returns to no, which shows that
    // this link alone had turned it into yes.
    other->GetChildrenInternal().pop_back();
    EXPECT_FALSE(other->TransformChangedReachesAListener());
}
