#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
Texture2D* NewTexture()
{
    if (Object::FindClassInfo(28) == nullptr)
    {
        RegisterClass_Object();
        Texture2D::RegisterClassStatic();
        Object::InitializeAllClasses();
    }
    return static_cast<Texture2D*>(Object::CreateByClassID(28, 0, kMemTexture, kRegisterNow));
}

// The stored form of a 2 x 2 RGBA32 texture named "Hero"; completeSize and the data count may differ.
struct StoredTexture
{
    dynamic_array<uint8_t> bytes;
    void Raw(const void* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            bytes.push_back(static_cast<const uint8_t*>(data)[i]);
    }
    void Int(int32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Byte(uint8_t v) { bytes.push_back(v); }

    StoredTexture(int32_t completeSize, int32_t dataCount)
    {
        Int(4);
        Raw("Hero", 4);
        Int(2); Int(2); Int(completeSize); Int(4);
        Byte(0); Byte(1); Byte(1); Byte(0); // mip map, readable, read allowed, padding
        Int(1); Int(2);
        Int(0); Int(3); Float(0.5f); Int(1); // point filtering, aniso 3, bias, clamp
        Int(0); Int(1);
        Int(dataCount);
        for (int32_t i = 0; i < dataCount; ++i)
            Byte(uint8_t(i * 7));
        while (bytes.size() % 4)
            Byte(0);
    }
};

void Read(Texture2D& texture, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    texture.VirtualTransferRead(reader);
}
} // namespace

TEST(Texture2D, StoredLayoutReadsAndWritesBackUnchanged)
{
    StoredTexture stored(16, 16);
    Texture2D* texture = NewTexture();
    ASSERT_NE(nullptr, texture);
    Read(*texture, stored.bytes);
    EXPECT_STREQ("Hero", texture->GetName());
    EXPECT_EQ(2, texture->GetDataWidth());
    EXPECT_EQ(4, texture->GetTextureFormat());
    EXPECT_FALSE(texture->HasMipMap());
    EXPECT_EQ(1, texture->GetStoredColorSpace());
    EXPECT_EQ(0, texture->GetSettings().m_FilterMode);
    EXPECT_EQ(0.5f, texture->GetSettings().m_MipBias);
    ASSERT_EQ(16u, texture->GetImageData().size());
    EXPECT_EQ(7 * 15, texture->GetImageData()[15]);

    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    texture->VirtualTransferWrite(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    ASSERT_EQ(stored.bytes.size(), written.size());
    EXPECT_EQ(0, memcmp(stored.bytes.data(), written.data(), written.size()));

    TypeTree tree;
    GenerateTypeTree(*texture, tree, 0);
    const char* names[] = { "m_Name", "m_Width", "m_Height", "m_CompleteImageSize", "m_TextureFormat", "m_MipMap",
        "m_IsReadable", "m_ReadAllowed", "m_ImageCount", "m_TextureDimension", "m_TextureSettings", "m_LightmapFormat",
        "m_ColorSpace", "image data" };
    ASSERT_EQ(sizeof(names) / sizeof(names[0]), tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
        EXPECT_EQ(child.m_Name, names[i++]);
    EXPECT_EQ(tree.m_Children.back().m_Type, "TypelessData");
    DestroySingleObject(texture);
}

TEST(Texture2D, ImageBytesThatDoNotMatchTheSizeAreDropped)
{
    for (int32_t completeSize : { 20, -4 })
    {
        SCOPED_TRACE(completeSize);
        StoredTexture stored(completeSize, 16);
        Texture2D* texture = NewTexture();
        LogCapture log;
        Read(*texture, stored.bytes);
        EXPECT_TRUE(log.Contains("Texture2D image data does not match its size"));
        EXPECT_TRUE(texture->GetImageData().empty());
        EXPECT_EQ(2, texture->GetDataHeight()) << "the header stays";
        DestroySingleObject(texture);
    }
    // A count larger than the bytes left reads nothing.
    StoredTexture truncated(16, 16);
    truncated.bytes.resize_uninitialized(truncated.bytes.size() - 8);
    Texture2D* texture = NewTexture();
    Read(*texture, truncated.bytes);
    EXPECT_TRUE(texture->GetImageData().empty());
    DestroySingleObject(texture);
}

TEST(Texture2D, InitTextureChecksSizeAndFormat)
{
    Texture2D* texture = NewTexture();
    LogCapture log;
    EXPECT_TRUE(texture->InitTexture(10000, 10000, 5, 1, 1, 0));
    EXPECT_EQ(14, texture->CountDataMipmaps());
    EXPECT_FALSE(texture->InitTexture(10001, 4, 5, 0, 1, 0));
    EXPECT_TRUE(log.Contains("Texture has out of range widht / height"));
    EXPECT_EQ(10000, texture->GetDataWidth()) << "a refused call changes nothing";
    for (int format : { 0, 14, 29, 48, -1 })
        EXPECT_FALSE(texture->InitTexture(4, 4, format, 0, 1, 0)) << format;
    EXPECT_EQ(5, log.Count("TextureFormat is invalid!"));
    for (int format : { 1, 13, 30, 47 })
        EXPECT_TRUE(texture->InitTexture(4, 4, format, 0, 1, 0)) << format;
    DestroySingleObject(texture);
}
