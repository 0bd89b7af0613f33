#include <gtest/gtest.h>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
class TestNamedAsset : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(TestNamedAsset, NamedObject, 217, false)
public:
    TestNamedAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
KESTO_IMPLEMENT_OBJECT_CLASS(TestNamedAsset)

TestNamedAsset* NewAsset()
{
    if (Object::FindClassInfo(TestNamedAsset::GetClassIDStatic()) == nullptr)
    {
        RegisterClass_Object();
        TestNamedAsset::RegisterClassStatic();
        Object::InitializeAllClasses();
    }
    return static_cast<TestNamedAsset*>(Object::CreateByClassID(TestNamedAsset::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
}
}

TEST(NamedObject, SameNameLeavesTheStoredStringUntouched)
{
    TestNamedAsset* asset = NewAsset();
    EXPECT_STREQ(asset->GetName(), "");
    asset->SetName("Rock texture");
    const char* stored = asset->GetName();
    asset->SetName("Rock texture");
    EXPECT_EQ(asset->GetName(), stored);
    asset->SetName("");
    EXPECT_STREQ(asset->GetName(), "");
    EXPECT_EQ(Object::GetSuperClassID(130), 18);
    DestroySingleObject(asset);
}

TEST(NamedObject, NameRoundTripsAsAnAlignedString)
{
    TestNamedAsset* asset = NewAsset();
    asset->SetName("Hero");
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    asset->VirtualTransferWrite(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(memcmp(bytes.data() + 4, "Hero", 4), 0);

    TestNamedAsset* copy = NewAsset();
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    copy->VirtualTransferRead(reader);
    EXPECT_STREQ(copy->GetName(), "Hero");

    // An empty stored name reads as the empty string.
    dynamic_array<uint8_t> empty(4, 0);
    MemoryCacheReader emptySource(empty);
    BinaryReadTransfer emptyReader(0);
    emptyReader.GetCachedReader().InitRead(emptySource, 0, empty.size());
    copy->VirtualTransferRead(emptyReader);
    EXPECT_STREQ(copy->GetName(), "");

    TypeTree tree;
    GenerateTypeTree(*asset, tree, 0);
    ASSERT_EQ(tree.m_Children.size(), 1u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_Name");
    EXPECT_EQ(tree.m_Children.front().m_Type, "string");
    EXPECT_EQ(tree.m_Children.front().m_MetaFlag & 1, 1);
    DestroySingleObject(asset);
    DestroySingleObject(copy);
}
