/*
 * Checks the type trees that TypeTreeTransfer builds from an object's Transfer method, and how
 * finished trees compare and copy. BuildRoot runs the object's own Transfer between BeginField and
 * EndField, so the expected children follow the order of the TRANSFER lines in the two sample
 * structs. Child and ExpectNode then look at the result by position. The last two tests change or
 * copy a finished tree to see what IsSameTypeTree compares and whether father pointers follow the
 * copy.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

namespace
{
    // Serialized size is 1 + 1 + 1 + 4 = 7: the alignment after m_Interpolate is recorded as a
    // flag on the node and adds nothing to the byte size.
    struct SmallFlags
    {
        bool m_UseGravity = false;
        bool m_IsKinematic = false;
        uint8_t m_Interpolate = 0;
        int m_Count = 0;
        static const char* GetTypeString() { return "SmallFlags"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TRANSFER(m_UseGravity);
            TRANSFER(m_IsKinematic);
            TRANSFER(m_Interpolate);
            // Align marks the field transferred just before it, so moving this line would move
            // kAlignBytesMetaFlag from m_Interpolate to another child.
            transfer.Align();
            TRANSFER(m_Count);
        }
    };

    // The tests pick children by position: 0 is m_Mass, 1 m_Flags, 2 m_Weights, 3 m_Name and 4
    // m_Table. A new TRANSFER line in the middle shifts these.
    struct Holder
    {
        float m_Mass = 1;
        SmallFlags m_Flags;
        std::vector<float> m_Weights;
        EngineString m_Name;
        std::map<int, float> m_Table;
        static const char* GetTypeString() { return "Holder"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(3);
            TRANSFER(m_Mass);
            TRANSFER(m_Flags);
            TRANSFER(m_Weights);
            TRANSFER(m_Name);
            TRANSFER(m_Table);
        }
    };

    template<class T>
    TypeTree BuildRoot(T& object)
    {
        TypeTree tree;
        // The nodes point into the object through m_DirectPtr, so the object must outlive every
        // use of those pointers.
        TypeTreeTransfer transfer(tree, 0, &object, sizeof(T));
        transfer.BeginField("Base", T::GetTypeString(), &object, 0);
        object.Transfer(transfer);
        transfer.EndField();
        return tree;
    }

    // The index must be below the child count; nothing here checks it, and the end iterator must
    // not be dereferenced.
    const TypeTree& Child(const TypeTree& node, size_t index)
    {
        TypeTree::TypeTreeList::const_iterator i = node.m_Children.begin();
        std::advance(i, index);
        return *i;
    }

    // A byteSize of -1 is expected for nodes whose size depends on their data, such as vectors,
    // strings and maps.
    void ExpectNode(const TypeTree& node, const char* name, const char* type, int byteSize, size_t children)
    {
        EXPECT_EQ(std::string(node.m_Name.c_str()), name);
        EXPECT_EQ(std::string(node.m_Type.c_str()), type);
        EXPECT_EQ(node.m_ByteSize, byteSize) << name;
        EXPECT_EQ(node.m_Children.size(), children) << name;
    }
}

TEST(TypeTreeTransfer, SmallFieldsAlignOnceAfterTheGroup)
{
    SmallFlags flags;
    TypeTree tree = BuildRoot(flags);
    ExpectNode(tree, "Base", "SmallFlags", 7, 4);
    EXPECT_EQ(tree.m_Index, 0);
    EXPECT_NE(tree.m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag, 0);
    ExpectNode(Child(tree, 0), "m_UseGravity", "bool", 1, 0);
    ExpectNode(Child(tree, 2), "m_Interpolate", "UInt8", 1, 0);
    EXPECT_EQ(Child(tree, 2).m_MetaFlag, kAlignBytesMetaFlag);
    EXPECT_EQ(Child(tree, 1).m_MetaFlag, 0);
    // The offset is the position in memory, padding included, so it can differ from the sum of the
    // serialized sizes before it, which is 3.
    EXPECT_EQ(Child(tree, 3).m_ByteOffset, int(offsetof(SmallFlags, m_Count)));
    // The root has index 0 and its children count on from there, which gives the fourth child 4.
    EXPECT_EQ(Child(tree, 3).m_Index, 4);
    EXPECT_EQ(Child(tree, 3).m_DirectPtr, &flags.m_Count);
}

TEST(TypeTreeTransfer, ContainersStringsAndNestedAlignment)
{
    Holder holder;
    TypeTree tree = BuildRoot(holder);
    EXPECT_EQ(tree.m_Version, 3);
    // One child of variable size makes the whole tree -1, although m_Mass and m_Flags have fixed
    // sizes.
    EXPECT_EQ(tree.m_ByteSize, -1);
    // The nested struct's alignment reaches the root.
    EXPECT_NE(Child(tree, 1).m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag, 0);
    EXPECT_NE(tree.m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag, 0);
    EXPECT_EQ(Child(tree, 1).m_ByteSize, 7);

    const TypeTree& weights = Child(tree, 2);
    ExpectNode(weights, "m_Weights", "vector", -1, 1);
    // A container node has a single Array child, and that one holds the element count and one node
    // describing the element type.
    const TypeTree& array = Child(weights, 0);
    ExpectNode(array, "Array", "Array", -1, 2);
    EXPECT_EQ(array.m_IsArray, 1);
    ExpectNode(Child(array, 0), "size", "SInt32", 4, 0);
    ExpectNode(Child(array, 1), "data", "float", 4, 0);
    // The data node describes the element type and not a particular element, so it has no address.
    EXPECT_EQ(Child(array, 1).m_DirectPtr, nullptr);

    const TypeTree& name = Child(tree, 3);
    ExpectNode(name, "m_Name", "string", -1, 1);
    // Both flags sit on the Array node; the char node inside it is hidden as well but carries no
    // alignment.
    EXPECT_EQ(Child(name, 0).m_MetaFlag, kHideInEditorMetaFlag | kAlignBytesMetaFlag);
    ExpectNode(Child(Child(name, 0), 1), "data", "char", 1, 0);
    EXPECT_EQ(Child(Child(name, 0), 1).m_MetaFlag, kHideInEditorMetaFlag);

    const TypeTree& table = Child(tree, 4);
    ExpectNode(table, "m_Table", "map", -1, 1);
    // The path is map, Array, data. One pair is 4 + 4 = 8 bytes, while the map around it stays at
    // -1.
    const TypeTree& pair = Child(Child(table, 0), 1);
    ExpectNode(pair, "data", "pair", 8, 2);
    ExpectNode(Child(pair, 0), "first", "int", 4, 0);
    ExpectNode(Child(pair, 1), "second", "float", 4, 0);

    // Indices run in build order.
    EXPECT_EQ(Child(tree, 0).m_Index, 1);
    // A node takes its index before its children are added, so the first child comes directly
    // after its parent.
    EXPECT_EQ(array.m_Index + 1, Child(array, 0).m_Index);
}

TEST(TypeTreeTransfer, TypelessDataIsAnAlignedArrayOfBytes)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    int32_t size = 0;
    transfer.BeginField("Base", "Texture", nullptr, 0);
    transfer.TransferTypelessSize(size, "image data", 0);
    transfer.TransferTypelessBytes(size, nullptr);
    transfer.EndField();
    const TypeTree& data = Child(tree, 0);
    ExpectNode(data, "image data", "TypelessData", -1, 2);
    // Unlike a vector, the named node is itself the array, with no Array node in between.
    EXPECT_EQ(data.m_IsArray, 1);
    EXPECT_EQ(data.m_MetaFlag, kAlignBytesMetaFlag);
    ExpectNode(Child(data, 0), "size", "SInt32", 4, 0);
    ExpectNode(Child(data, 1), "data", "UInt8", 1, 0);
}

TEST(TypeTree, ComparisonLooksAtLayoutNotAtOffsetsOrOtherFlags)
{
    Holder holder;
    const TypeTree original = BuildRoot(holder);
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so a case must not capture
        // anything.
        void (*change)(TypeTree&);
        bool same;
    } cases[] = {
        { "copy", [](TypeTree&) {}, true },
        { "byte offset", [](TypeTree& t) { t.m_Children.front().m_ByteOffset = 99; }, true },
        { "meta flag 0x1", [](TypeTree& t) { t.m_Children.front().m_MetaFlag |= 0x1; }, true },
        { "index and array flag", [](TypeTree& t) { t.m_Index = 7; t.m_IsArray = 1; }, true },
        { "meta flag 0x4000", [](TypeTree& t) { t.m_Children.front().m_MetaFlag |= kAlignBytesMetaFlag; }, false },
        { "field name", [](TypeTree& t) { t.m_Children.back().m_Name = "m_Other"; }, false },
        { "type name", [](TypeTree& t) { t.m_Children.front().m_Type = "double"; }, false },
        { "byte size", [](TypeTree& t) { t.m_Children.front().m_ByteSize = 8; }, false },
        { "version", [](TypeTree& t) { t.m_Version = 4; }, false },
        { "child count", [](TypeTree& t) { t.m_Children.pop_back(); }, false },
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case keeps one change from leaking into the next.
        TypeTree copy(original);
        c.change(copy);
        EXPECT_EQ(IsSameTypeTree(original, copy), c.same) << c.what;
    }
}

TEST(TypeTree, CopiesOwnTheirSubtree)
{
    Holder holder;
    TypeTree* original = new TypeTree(BuildRoot(holder));
    TypeTree copy(*original);
    const TypeTree& weights = Child(copy, 2);
    // Father pointers must lead into the copy at each level; one still aimed at the original would
    // dangle after the delete below.
    EXPECT_EQ(weights.m_Father, &copy);
    EXPECT_EQ(Child(weights, 0).m_Father, &weights);
    // The original is on the heap so that it can go first: the comparison after this reads nodes
    // the copy must own itself.
    delete original;
    TypeTree assigned;
    assigned = copy;
    EXPECT_TRUE(IsSameTypeTree(assigned, copy));
    EXPECT_EQ(Child(assigned, 2).m_Father, &assigned);
}
