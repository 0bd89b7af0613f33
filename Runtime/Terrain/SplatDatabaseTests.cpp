/*
 * Drives the splat database through its public calls and reads texels back, covering resolution
 * clamping, the making and dropping of alpha maps, rectangle access, base-map blending and repair
 * on load. The cases set the resolutions before the prototypes, because the prototypes are what
 * create the alpha maps. Expected base-map colours follow integer blending, weight byte times
 * channel shifted right by 8, so a layer at full weight comes out one step darker than its
 * texture. Alpha maps are either passed to Track or destroyed within the test.
 */
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    class SplatDatabaseTest : public TerrainTest
    {
    protected:
        // Builds one layer per pointer in order, so the position in the list is the layer index. A
        // null entry gives a layer without a texture; tile size and offset keep the defaults of
        // SplatPrototype, 15 x 15 and 0.
        dynamic_array<SplatPrototype> Layers(std::initializer_list<Texture2D*> textures)
        {
            dynamic_array<SplatPrototype> layers(kMemTempAlloc);
            for (Texture2D* texture : textures)
            {
                SplatPrototype layer;
                layer.texture = PPtr<Texture2D>(texture);
                layers.push_back(layer);
            }
            return layers;
        }
        // Reads mip 0 whole and picks one texel. The row stride is the texture's data width, the
        // same one that sizes the buffer, so x and y must lie inside the data size. The base map
        // must exist already: the pointer is used without a null check.
        ColorRGBA32 BasemapPixel(TerrainData& terrain, int x, int y)
        {
            Texture2D* basemap = terrain.GetSplatDatabase().GetBasemap();
            std::vector<ColorRGBA32> pixels(size_t(basemap->GetDataWidth()) * size_t(basemap->GetDataHeight()));
            basemap->GetPixels32(0, pixels.data());
            return pixels[size_t(y) * size_t(basemap->GetDataWidth()) + size_t(x)];
        }
    };
}

TEST_F(SplatDatabaseTest, PrototypesMakeAndDropAlphaMapsTheFirstOneRed)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    SplatDatabase& splats = terrain.GetSplatDatabase();
    // Both setters clamp to the range 16 to 2048 instead of refusing: 8 becomes 16 and 4096
    // becomes 2048.
    splats.SetAlphamapResolution(8);
    EXPECT_EQ(16, splats.GetAlphamapResolution());
    splats.SetBaseMapResolution(4096);
    EXPECT_EQ(2048, splats.GetBaseMapResolution());
    splats.SetBaseMapResolution(16);

    Texture2D& white = NewTexture(4, ColorRGBA32(255, 255, 255, 255));
    // Five layers at four weights per map need two alpha maps; the fifth layer's weight sits in
    // the red channel of the second.
    splats.SetSplatPrototypes(Layers({ &white, &white, &white, &white, &white }));
    ASSERT_EQ(2, splats.GetAlphamapTextureCount());
    Texture2D* first = splats.GetAlphamapTexture(0);
    Texture2D* second = splats.GetAlphamapTexture(1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Only the first map is tracked, as the second is destroyed when the layer count drops to four
    // below.
    Track(*first);
    EXPECT_EQ(SplatDatabase::kAlphaMapFormat, first->GetTextureFormat());
    EXPECT_STREQ("SplatAlpha 0", first->GetName());
    EXPECT_STREQ("SplatAlpha 1", second->GetName());
    // Red is the weight of layer 0, so a fresh terrain shows its first layer in full. Later maps
    // start at zero, or the weights of a pixel would add up to more than 1.
    EXPECT_EQ(ColorRGBA(1, 0, 0, 0), first->GetPixel(0, 3, 5));
    EXPECT_EQ(ColorRGBA(0, 0, 0, 0), second->GetPixel(0, 3, 5));
    std::vector<float> weights(5);
    ASSERT_TRUE(splats.GetAlphamaps(2, 2, 1, 1, weights.data()));
    EXPECT_EQ(std::vector<float>({ 1, 0, 0, 0, 0 }), weights);

    // The ID is taken while the texture is alive; after the shrink the pointer must not be
    // followed, and looking up the ID shows that the object itself is gone, not just its list
    // entry.
    const int32_t secondID = second->GetInstanceID();
    splats.SetSplatPrototypes(Layers({ &white, &white, &white, &white }));
    EXPECT_EQ(1, splats.GetAlphamapTextureCount());
    EXPECT_EQ(nullptr, Object::FindByInstanceID(secondID));
}

TEST_F(SplatDatabaseTest, AlphaMapRectanglesOutsideTheResolutionAreRefused)
{
    LogCapture log;
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    SplatDatabase& splats = terrain.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    Texture2D& white = NewTexture(4, ColorRGBA32(255, 255, 255, 255));
    splats.SetSplatPrototypes(Layers({ &white, &white }));
    Track(*splats.GetAlphamapTexture(0));
    // Two pixels of two layers, layer index running fastest: the first pixel gets 0.25 and 0.75,
    // the second 0.5 and 0.5.
    const float two[4] = { 0.25f, 0.75f, 0.5f, 0.5f };
    // One past the edge on x: 15 + 2 = 17 against a resolution of 16. The next call fails on a
    // negative y, and the read further down on 15 + 2 in y, which makes the three errors counted.
    EXPECT_FALSE(splats.SetAlphamaps(15, 0, 2, 1, two));
    EXPECT_FALSE(splats.SetAlphamaps(0, -1, 1, 1, two));
    std::vector<float> read(4);
    EXPECT_FALSE(splats.GetAlphamaps(0, 15, 1, 2, read.data()));
    EXPECT_EQ(3, log.Count("lies outside"));
    // Setting the prototypes left the base map up to date, and a refused write must not mark it
    // dirty, since no weight changed.
    EXPECT_FALSE(splats.IsBasemapDirty());
    ASSERT_TRUE(splats.SetAlphamaps(14, 3, 2, 1, two));
    EXPECT_TRUE(splats.IsBasemapDirty());
    ASSERT_TRUE(splats.GetAlphamaps(14, 3, 2, 1, read.data()));
    // Weights are stored as bytes, so they come back only to within one step of 1 / 255.
    EXPECT_NEAR(0.25f, read[0], 1.0f / 255);
    EXPECT_NEAR(0.75f, read[1], 1.0f / 255);
    // The first call rebuilds and clears the flag, so the second has nothing to do and returns
    // false.
    EXPECT_TRUE(splats.RecalculateBasemapIfDirty());
    EXPECT_FALSE(splats.RecalculateBasemapIfDirty());
}

// Without splats the base map is opaque white; one layer at full weight gives its colour
// times 255 / 256 with alpha 0; a missing texture samples white and is reported.
TEST_F(SplatDatabaseTest, BaseMapPixels)
{
    LogCapture log;
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    SplatDatabase& splats = terrain.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    // Called directly because no prototypes have been set yet, which would otherwise have built
    // the base map.
    splats.RecalculateBasemap(true);
    ASSERT_NE(nullptr, splats.GetBasemap());
    EXPECT_EQ(SplatDatabase::kBaseMapFormat, splats.GetBasemap()->GetTextureFormat());
    EXPECT_TRUE(splats.GetBasemap()->HasMipMap());
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), BasemapPixel(terrain, 7, 9));

    Texture2D& color = NewTexture(8, ColorRGBA32(200, 100, 50, 255));
    splats.SetSplatPrototypes(Layers({ &color }));
    Track(*splats.GetAlphamapTexture(0));
    // Full weight is the byte 255: (255 x 200) >> 8 = 199, (255 x 100) >> 8 = 99 and (255 x 50) >>
    // 8 = 49. No explicit rebuild is needed, as SetSplatPrototypes has already made one.
    EXPECT_EQ(ColorRGBA32(199, 99, 49, 0), BasemapPixel(terrain, 0, 0));
    EXPECT_EQ(ColorRGBA32(199, 99, 49, 0), BasemapPixel(terrain, 15, 11));
    EXPECT_EQ(0, log.Count("is null"));

    // Half weight on each of a missing texture (white) and the coloured one.
    splats.SetSplatPrototypes(Layers({ nullptr, &color }));
    std::vector<float> halves(16 * 16 * 2, 0.5f);
    splats.SetAlphamaps(0, 0, 16, 16, halves.data());
    splats.RecalculateBasemapIfDirty();
    // Once for each of the two rebuilds.
    EXPECT_EQ(2, log.Count("Terrain splat 0 is null."));
    // 0.5 is stored as 128: (128 x 255) >> 8 = 127 for white, (128 x 200) >> 8 = 100 and so on.
    EXPECT_EQ(ColorRGBA32(127 + 100, 127 + 50, 127 + 25, 0), BasemapPixel(terrain, 4, 4));
}

// A zero tile size or a zero-sized terrain keeps the stepping defined: one repeat, no offset.
TEST_F(SplatDatabaseTest, DegenerateTilingSamplesOneRepeat)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(0, 10, 0));
    SplatDatabase& splats = terrain.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    Texture2D& color = NewTexture(4, ColorRGBA32(40, 80, 120, 255));
    dynamic_array<SplatPrototype> layers = Layers({ &color });
    layers[0].tileSize = Vector2f(0, 0);
    // An offset of 1e30 is far beyond any integer range, so it would show if it reached an integer
    // step.
    layers[0].tileOffset = Vector2f(3, 1e30f);
    splats.SetSplatPrototypes(layers);
    Track(*splats.GetAlphamapTexture(0));
    // The texture is one flat colour, so the result does not depend on where it is sampled: (255 x
    // 40) >> 8 = 39, and likewise 79 and 119.
    EXPECT_EQ(ColorRGBA32(39, 79, 119, 0), BasemapPixel(terrain, 8, 8));
}

TEST_F(SplatDatabaseTest, AFirstAlphaMapOfAnotherSizeAsksForAResave)
{
    LogCapture log;
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    SplatDatabase& splats = terrain.GetSplatDatabase();
    splats.SetAlphamapResolution(32);
    Texture2D& color = NewTexture(4, ColorRGBA32(255, 0, 0, 255));
    splats.SetSplatPrototypes(Layers({ &color }));
    Texture2D* alpha = splats.GetAlphamapTexture(0);
    Track(*alpha);
    // Leaves the setting at 32 while the map itself is 16 wide, as a stored asset may have it.
    alpha->Resize(16, 16, SplatDatabase::kAlphaMapFormat, true);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    splats.GetSplatMaps(bytes);
    EXPECT_EQ(1, log.Count("texture size doesn't match alphamap resolution setting: please resave the terrain asset."));
    // The size of the first map wins over the setting, so the buffer holds 16 x 16 pixels of one
    // layer, not 32 x 32.
    EXPECT_EQ(16, splats.GetAlphamapResolution());
    EXPECT_EQ(size_t(16 * 16), bytes.size());
}

// A stored list shorter than the layers grows on load, with the missing maps made.
TEST_F(SplatDatabaseTest, AShortStoredAlphaMapListGrowsOnLoad)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    SplatDatabase& splats = terrain.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    Texture2D& color = NewTexture(4, ColorRGBA32(255, 0, 0, 255));
    splats.SetSplatPrototypes(Layers({ &color, &color, &color, &color, &color }));
    for (int i = 0; i < 2; ++i)
        DestroySingleObject(splats.GetAlphamapTexture(i));
    // The remaining entry refers to a destroyed texture and the second entry is missing
    // altogether, so the load has to repair both cases. The list is cut only after the loop, which
    // reaches both textures through it.
    splats.GetAlphaTextures().resize_uninitialized(1);
    splats.AwakeFromLoad(1);
    ASSERT_EQ(2, splats.GetAlphamapTextureCount());
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(nullptr, splats.GetAlphamapTexture(i)) << i;
        Track(*splats.GetAlphamapTexture(i));
    }
    // The replaced first map is red again, which keeps layer 0 visible instead of leaving pixels
    // without weight.
    EXPECT_EQ(ColorRGBA(1, 0, 0, 0), splats.GetAlphamapTexture(0)->GetPixel(0, 1, 1));
    // Loading only marks the base map for a rebuild.
    EXPECT_TRUE(splats.IsBasemapDirty());
}

// A terrain draws at most 128 layers: a loaded database with more grows its alpha maps for the
// first 128 only, and its base map takes its colour from those.
TEST_F(SplatDatabaseTest, LayersPastTheDrawnOnesGetNoAlphaMapOnLoad)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    SplatDatabase& splats = terrain.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    Texture2D& color = NewTexture(4, ColorRGBA32(200, 100, 50, 255));
    dynamic_array<SplatPrototype> layers(kMemTempAlloc);
    SplatPrototype layer;
    layer.texture = PPtr<Texture2D>(&color);
    layers.resize_initialized(130, layer);
    splats.SetSplatPrototypes(layers);
    // Cuts the list back to one map, however many SetSplatPrototypes made, so that the load has to
    // grow it. Each texture is destroyed before its entry is popped, since the entry is the way to
    // reach it.
    while (splats.GetAlphamapTextureCount() > 1)
    {
        DestroySingleObject(splats.GetAlphamapTexture(splats.GetAlphamapTextureCount() - 1));
        splats.GetAlphaTextures().pop_back();
    }
    Track(*splats.GetAlphamapTexture(0));
    splats.AwakeFromLoad(1);
    // 128 / 4 = 32 maps; all 130 layers would have needed 33.
    ASSERT_EQ(SplatDatabase::kMaxDrawnLayers / 4, splats.GetAlphamapTextureCount());
    for (int i = 1; i < splats.GetAlphamapTextureCount(); ++i)
        Track(*splats.GetAlphamapTexture(i));
    // Layer 0 at full weight: the base map is its colour.
    splats.RecalculateBasemap(true);
    EXPECT_EQ(ColorRGBA32(199, 99, 49, 0), BasemapPixel(terrain, 3, 3));
}
