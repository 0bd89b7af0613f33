/*
 * Divides a terrain's trees into a binary tree of nodes, each cut at the middle of its tree roots
 * across the wider horizontal side. Build copies the instances into a root and Split recurses,
 * moving them down until they rest in leaves; interior nodes keep a box and a plane but no
 * instances. Insert follows the same planes to one leaf and drops whatever was derived from its
 * old contents. Deleting the root frees all nodes below it.
 */
#include "Runtime/Terrain/TreePartition.h"

#include <cmath>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const TreeDatabase::Prototype* PrototypeOf(const TreeInstance& tree, const TreePartitionNode::Prototypes& prototypes)
    {
        return tree.index >= 0 && size_t(tree.index) < prototypes.size() ? prototypes[size_t(tree.index)] : nullptr;
    }
}

AABB TreeInstanceBox(const TreeInstance& tree, const TreeDatabase::Prototype* prototype, const Vector3f& position, const Vector3f& size)
{
    // Scaling the centre with the extent keeps the base in place: centre y 5, extent y 5 and
    // heightScale 2 give 10 and 10, still starting at the root. Without a prototype the box
    // shrinks to the root point.
    const Vector3f root = TreeRoot(tree, position, size);
    if (prototype == nullptr)
        return AABB(root, Vector3f(0, 0, 0));
    const Vector3f& c = prototype->bounds.GetCenter();
    const Vector3f& e = prototype->bounds.GetExtent();
    const float ws = tree.widthScale, hs = tree.heightScale;
    return AABB(root + Vector3f(ws * c.x, hs * c.y, ws * c.z), Vector3f(ws * e.x, hs * e.y, ws * e.z));
}

TreePartitionNode::TreePartitionNode() : instances(kMemTerrain), billboardMeshes(kMemTerrain), prototypes(kMemTerrain)
{
}

TreePartitionNode::~TreePartitionNode()
{
    DestroyBillboardMeshes();
    if (positiveChild != nullptr)
        KESTO_DELETE(positiveChild, kMemTerrain);
    if (negativeChild != nullptr)
        KESTO_DELETE(negativeChild, kMemTerrain);
}

void TreePartitionNode::DestroyBillboardMeshes()
{
    // billboardState is left as it is; callers that drop meshes in use set it to 0 so that they
    // are built again.
    for (OwnedObject<Mesh>& mesh : billboardMeshes)
        mesh.Destroy();
    billboardMeshes.clear();
}

AABB TreePartitionNode::ComputeBounds(const TreePartitionNode& node, const Prototypes& prototypes, const Vector3f& position, const Vector3f& size)
{
    if (node.instances.empty())
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Starting from a real root keeps the world origin out of the box.
    const Vector3f first = TreeRoot(node.instances[0], position, size);
    MinMaxAABB box(first, first);
    for (const TreeInstance& tree : node.instances)
    {
        const AABB b = TreeInstanceBox(tree, PrototypeOf(tree, prototypes), position, size);
        box.Encapsulate(b.GetMin());
        box.Encapsulate(b.GetMax());
    }
    return AABB(box);
}

AABB TreePartitionNode::ComputePositionBounds(const TreePartitionNode& node, const Vector3f& position, const Vector3f& size)
{
    if (node.instances.empty())
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    const Vector3f first = TreeRoot(node.instances[0], position, size);
    MinMaxAABB box(first, first);
    for (const TreeInstance& tree : node.instances)
        box.Encapsulate(TreeRoot(tree, position, size));
    return AABB(box);
}

dynamic_array<int> TreePartitionNode::CollectPrototypes(const TreePartitionNode& node, const Prototypes& prototypes)
{
    // One flag per prototype makes the result ascending and free of duplicates: indices 2, 0, 2
    // give 0, 2. Indices out of range are skipped.
    dynamic_array<uint8_t> used(prototypes.size(), 0, kMemTempAlloc);
    for (const TreeInstance& tree : node.instances)
        if (tree.index >= 0 && size_t(tree.index) < used.size())
            used[size_t(tree.index)] = 1;
    dynamic_array<int> result(kMemTerrain);
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i] != 0)
            result.push_back(int(i));
    return result;
}

void TreePartitionNode::Split(TreePartitionNode& node, const Prototypes& prototypes, const Vector3f& position, const Vector3f& size, int maximum)
{
    node.bounds = ComputeBounds(node, prototypes, position, size);
    node.prototypes = CollectPrototypes(node, prototypes);
    if (node.instances.size() <= size_t(maximum))
        return;
    // The plane is placed by roots, not by tree boxes, so one wide tree cannot push it off the
    // middle.
    const AABB pb = ComputePositionBounds(node, position, size);
    // All roots at one spot: no plane separates them.
    if (std::fabs(pb.GetExtent().x) < 1e-6f && std::fabs(pb.GetExtent().z) < 1e-6f)
        return;
    const Vector3f normal = pb.GetExtent().x > pb.GetExtent().z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    // Roots from x = 10 to 90 give -50, so a root at 60 yields 10 and goes to the positive child.
    // A root on the plane goes to the negative one.
    const float distance = -Dot(normal, pb.GetCenter());
    dynamic_array<TreeInstance> positive(kMemTerrain), negative(kMemTerrain);
    for (const TreeInstance& tree : node.instances)
        (Dot(normal, TreeRoot(tree, position, size)) + distance > 0 ? positive : negative).push_back(tree);
    // Nothing in the node has changed yet, so returning here leaves a valid leaf. It also ends the
    // recursion when rounding puts all roots on one side.
    if (positive.empty() || negative.empty())
        return;
    node.splitNormal = normal;
    node.splitDistance = distance;
    // Empty instances are what mark a node as interior.
    node.instances.clear();
    node.prototypes.clear();
    node.positiveChild = KESTO_NEW(TreePartitionNode, kMemTerrain)();
    node.positiveChild->instances.swap(positive);
    node.negativeChild = KESTO_NEW(TreePartitionNode, kMemTerrain)();
    node.negativeChild->instances.swap(negative);
    Split(*node.positiveChild, prototypes, position, size, maximum);
    Split(*node.negativeChild, prototypes, position, size, maximum);
}

bool TreePartitionNode::Insert(TreePartitionNode& node, const TreeInstance& tree, const Prototypes& prototypes, const Vector3f& position,
    const Vector3f& size, int maximum)
{
    const AABB box = TreeInstanceBox(tree, PrototypeOf(tree, prototypes), position, size);
    // The boxes grow on the way down, before the leaf is known to have room, so a refused tree
    // still enlarges them.
    node.bounds.Encapsulate(box.GetMin());
    node.bounds.Encapsulate(box.GetMax());
    if (node.positiveChild != nullptr || node.negativeChild != nullptr)
    {
        // Must match the side test in Split.
        const float side = Dot(node.splitNormal, TreeRoot(tree, position, size)) + node.splitDistance;
        TreePartitionNode* child = side > 0 ? node.positiveChild : node.negativeChild;
        return child != nullptr && Insert(*child, tree, prototypes, position, size, maximum);
    }
    node.sortedSector = -1;
    if (node.billboardState != 0)
    {
        // The meshes hold one quad per instance and would no longer match the leaf.
        node.DestroyBillboardMeshes();
        node.billboardState = 0;
    }
    if (node.instances.size() >= size_t(2 * maximum))
        return false;
    node.instances.push_back(tree);
    // An empty root starts with a zero box at the origin; computing afresh for the first tree
    // removes that point.
    if (node.instances.size() == 1)
        node.bounds = ComputeBounds(node, prototypes, position, size);
    node.prototypes = CollectPrototypes(node, prototypes);
    return true;
}

int TreePartitionNode::GetSector(const AABB& bounds, const Vector3f& c)
{
    const Vector3f min = bounds.GetMin(), max = bounds.GetMax();
    // Column plus row: for a leaf from 40 to 60, a camera at x = 70, z = 50 gives 2 + 3 = 5. The
    // upper edge counts as inside, the lower edge as outside.
    const int sx = c.x > max.x ? 2 : (c.x > min.x ? 1 : 0);
    const int sz = c.z > max.z ? 0 : (c.z > min.z ? 3 : 6);
    return sx + sz;
}

TreePartitionNode* TreePartition::Build(const dynamic_array<TreeInstance>& instances, const TreePartitionNode::Prototypes& prototypes,
    const Vector3f& position, const Vector3f& size, int maximum)
{
    // The caller owns the root. With no trees it stays a node without instances or children, which
    // Insert can still fill.
    TreePartitionNode* root = KESTO_NEW(TreePartitionNode, kMemTerrain)();
    root->instances = instances;
    if (!root->instances.empty())
        TreePartitionNode::Split(*root, prototypes, position, size, maximum);
    return root;
}
