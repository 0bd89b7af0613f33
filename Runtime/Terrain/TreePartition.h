#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/OwnedObject.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;

// One node of the tree partition: interior nodes split their trees by an axis-aligned plane into
// two children, leaves hold copies of a few hundred trees and, while drawn from afar, the mesh of
// their billboards.
class TreePartitionNode
{
public:
    enum { kMaxQuadsPerMesh = 16384 };
    typedef dynamic_array<TreeDatabase::Prototype*> Prototypes;

    TreePartitionNode();
    ~TreePartitionNode();
    TreePartitionNode(const TreePartitionNode&) = delete;
    TreePartitionNode& operator=(const TreePartitionNode&) = delete;

    // Splits while a node holds more than maximum trees whose roots do not all coincide.
    static void Split(TreePartitionNode& node, const Prototypes& prototypes, const Vector3f& position, const Vector3f& size, int maximum);
    // False, leaving the leaf's trees alone, when the receiving leaf already holds 2 x maximum.
    static bool Insert(TreePartitionNode& node, const TreeInstance& tree, const Prototypes& prototypes, const Vector3f& position,
        const Vector3f& size, int maximum);
    static AABB ComputeBounds(const TreePartitionNode& node, const Prototypes& prototypes, const Vector3f& position, const Vector3f& size);
    static AABB ComputePositionBounds(const TreePartitionNode& node, const Vector3f& position, const Vector3f& size);
    static dynamic_array<int> CollectPrototypes(const TreePartitionNode& node, const Prototypes& prototypes);
    // 0..8: the camera's column (x) and row (z) around the leaf's horizontal extent; 4 inside it.
    static int GetSector(const AABB& bounds, const Vector3f& camera);

    bool IsLeaf() const { return !instances.empty(); }
    void DestroyBillboardMeshes();

    dynamic_array<TreeInstance> instances;
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The leaf's billboards, at most kMaxQuadsPerMesh trees per mesh, in instance order.
    dynamic_array<OwnedObject<Mesh> > billboardMeshes;
    int sortedSector = -1;
    int sector = 0;
    int billboardState = 0;
    Vector3f splitNormal = Vector3f(1, 0, 0);
    float splitDistance = 0;
    dynamic_array<int> prototypes;
    TreePartitionNode* positiveChild = nullptr;
    TreePartitionNode* negativeChild = nullptr;
};

// The partition of a terrain's trees, built from copies of the database's instances.
class TreePartition
{
public:
    static TreePartitionNode* Build(const dynamic_array<TreeInstance>& instances, const TreePartitionNode::Prototypes& prototypes,
        const Vector3f& position, const Vector3f& size, int maximum);
};

// root(t) = position + size x t.position, component by component.
inline Vector3f TreeRoot(const TreeInstance& tree, const Vector3f& position, const Vector3f& size)
{
    return Vector3f(position.x + size.x * tree.position.x, position.y + size.y * tree.position.y, position.z + size.z * tree.position.z);
}

// The box of a tree: its prototype's bounds scaled by the tree's width and height and set on its root.
AABB TreeInstanceBox(const TreeInstance& tree, const TreeDatabase::Prototype* prototype, const Vector3f& position, const Vector3f& size);
