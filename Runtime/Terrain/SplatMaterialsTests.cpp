/*
 * Checks which materials a terrain's layers produce: how many passes, with which shaders, render
 * queues and textures. The fixture builds a terrain with a given number of identical layers, and
 * each case asks SplatMaterials for its passes with or without a template material. Most cases
 * register the built-in terrain shaders first; the fallback case registers only "Diffuse", since
 * the search by name is what it tests.
 */
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    class SplatMaterialsTest : public TerrainTest
    {
    protected:
        // The terrain is 30 x 60 with tiles of 3 x 6 and an offset of 1.5 x 3, unequal on both
        // axes so that swapping x and z would change the expected scale. All layers share one
        // texture. The alpha maps are tracked here, so the tests must not track them again.
        TerrainData& NewLayeredTerrain(int layerCount)
        {
            TerrainData& terrain = NewTerrainData(0, Vector3f(30, 10, 60));
            terrain.GetSplatDatabase().SetAlphamapResolution(16);
            terrain.GetSplatDatabase().SetBaseMapResolution(16);
            Texture2D& texture = NewTexture(4, ColorRGBA32(255, 255, 255, 255));
            dynamic_array<SplatPrototype> layers(kMemTempAlloc);
            for (int i = 0; i < layerCount; ++i)
            {
                SplatPrototype layer;
                layer.texture = PPtr<Texture2D>(&texture);
                layer.tileSize = Vector2f(3, 6);
                layer.tileOffset = Vector2f(1.5f, 3);
                layers.push_back(layer);
            }
            terrain.GetSplatDatabase().SetSplatPrototypes(layers);
            for (int i = 0; i < terrain.GetSplatDatabase().GetAlphamapTextureCount(); ++i)
                Track(*terrain.GetSplatDatabase().GetAlphamapTexture(i));
            return terrain;
        }
    };
}

TEST_F(SplatMaterialsTest, FiveLayersMakeTwoPassesInQueueOrder)
{
    RegisterTerrainShaders();
    TerrainData& terrain = NewLayeredTerrain(5);
    // The extra parentheses are needed: without them the line would declare a function taking a
    // PPtr reference named terrain.
    SplatMaterials materials((PPtr<TerrainData>(&terrain)));
    int passes = 0;
    Kesto::Material** pass = materials.GetSplatMaterials(nullptr, passes);
    ASSERT_EQ(2, passes);
    ASSERT_NE(nullptr, pass[0]);
    ASSERT_NE(nullptr, pass[1]);
    EXPECT_EQ(materials.GetFirstPassShader(), pass[0]->GetShader());
    // The fifth layer opens the second pass, and passes after the first use the additive shader.
    EXPECT_EQ(materials.GetAddPassShader(), pass[1]->GetShader());
    EXPECT_STREQ("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", pass[1]->GetShader()->GetName());
    EXPECT_EQ(1900, pass[0]->GetActualRenderQueue());
    // The additive shader's own queue, 1901, plus the pass index 1; the first pass adds 0 to its
    // 1900.
    EXPECT_EQ(1901 + 1, pass[1]->GetActualRenderQueue());
    const SplatDatabase& splats = terrain.GetSplatDatabase();
    EXPECT_EQ(splats.GetAlphamapTexture(0), pass[0]->GetTexture(ShaderPropertyID("_Control")));
    EXPECT_EQ(splats.GetAlphamapTexture(1), pass[1]->GetTexture(ShaderPropertyID("_Control")));
    // Layer 4 lands in slot 0 of the second pass. The slots after it have no layer and stay empty.
    EXPECT_NE(nullptr, pass[1]->GetTexture(ShaderPropertyID("_Splat0")));
    EXPECT_EQ(nullptr, pass[1]->GetTexture(ShaderPropertyID("_Splat1")));
    EXPECT_EQ(nullptr, pass[1]->GetTexture(ShaderPropertyID("_Splat3")));
    // Ten repeats over 30 units on x, ten over 60 on z; the offset in repeats.
    EXPECT_EQ(Vector2f(10, 10), pass[0]->GetTextureScale(ShaderPropertyID("_Splat2")));
    EXPECT_EQ(Vector2f(0.5f, 0.5f), pass[0]->GetTextureOffset(ShaderPropertyID("_Splat2")));
    EXPECT_EQ(splats.GetBasemap(), pass[0]->GetTexture(ShaderPropertyID("_MainTex")));

    Kesto::Material* basemap = materials.GetBasemapMaterial(nullptr);
    ASSERT_NE(nullptr, basemap);
    EXPECT_STREQ("Diffuse", basemap->GetShader()->GetName());
    EXPECT_EQ(splats.GetBasemap(), basemap->GetTexture(ShaderPropertyID("_MainTex")));
    // The same material comes back because the base map it was given still exists; only a
    // destroyed or absent one leads to a new material.
    EXPECT_EQ(basemap, materials.GetBasemapMaterial(nullptr));
}

TEST_F(SplatMaterialsTest, WithoutLayersOnePassWithoutTextures)
{
    RegisterTerrainShaders();
    TerrainData& terrain = NewLayeredTerrain(0);
    SplatMaterials materials((PPtr<TerrainData>(&terrain)));
    int passes = 0;
    Kesto::Material** pass = materials.GetSplatMaterials(nullptr, passes);
    ASSERT_EQ(1, passes);
    // Pass 0 is made even without layers, so the terrain can still be drawn, but there is no alpha
    // map to bind.
    EXPECT_EQ(nullptr, pass[0]->GetTexture(ShaderPropertyID("_Control")));
    for (const char* name : { "_Splat0", "_Splat1", "_Splat2", "_Splat3" })
        EXPECT_EQ(nullptr, pass[0]->GetTexture(ShaderPropertyID(name))) << name;
}

TEST_F(SplatMaterialsTest, ATemplateWithoutTheSplatTagGivesOnePassAndAChangeOfTemplateRebuilds)
{
    RegisterTerrainShaders();
    // Six layers would fill two passes with the built-in shaders, so a result of one pass can only
    // come from the template's shader.
    TerrainData& terrain = NewLayeredTerrain(6);
    Shader& plain = NewShader("Shader \"Test/Plain\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Color (\"Color\", Color) = (1,1,1,1) }"
        " SubShader { Pass { SetTexture[_MainTex] { combine texture } } } }", nullptr);
    Kesto::Material* templateMaterial = Kesto::Material::CreateMaterial(plain, 0);
    Track(*templateMaterial);
    templateMaterial->SetColor(ShaderPropertyID("_Color"), ColorRGBA(0.25f, 0.5f, 0.75f, 1));
    SplatMaterials materials((PPtr<TerrainData>(&terrain)));
    int passes = 0;
    Kesto::Material** pass = materials.GetSplatMaterials(templateMaterial, passes);
    // The shader has no SplatCount tag, so the walk stops after the first pass, which still
    // counts.
    ASSERT_EQ(1, passes);
    EXPECT_EQ(&plain, pass[0]->GetShader());
    // The template's properties are copied into the pass, which is a material of its own and not
    // the template.
    EXPECT_EQ(ColorRGBA(0.25f, 0.5f, 0.75f, 1), pass[0]->GetColor(ShaderPropertyID("_Color")));
    // Without dependencies the template's shader has no base-map shader: "Diffuse" serves.
    EXPECT_STREQ("Diffuse", materials.GetBasemapMaterial(templateMaterial)->GetShader()->GetName());

    // Without the template the materials are made again for the built-in shaders.
    pass = materials.GetSplatMaterials(nullptr, passes);
    // Passing null after a template counts as a change: the cached materials are destroyed and the
    // earlier array contents are stale, hence the new assignment to pass. All six layers are drawn
    // again, four in the first pass and two in the second.
    EXPECT_EQ(2, passes);
    EXPECT_STREQ("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", pass[0]->GetShader()->GetName());
    // The template's _Color is gone, which shows that the pass was rebuilt and not just given
    // another shader.
    EXPECT_FALSE(pass[0]->HasProperty(ShaderPropertyID("_Color")));
}

TEST_F(SplatMaterialsTest, MissingShadersFallBackToDiffuseWithOneError)
{
    LogCapture log;
    TerrainData& terrain = NewLayeredTerrain(1);
    // Only "Diffuse" is made available, so both lookups of the splat pass names fail and fall back
    // to it.
    NewShader("Shader \"Diffuse\" { SubShader { Pass { Color (1,1,1,1) } } }", "Diffuse");
    SplatMaterials first((PPtr<TerrainData>(&terrain)));
    // A second instance runs its own shader search and meets the same gap, which shows that the
    // error is limited across instances and not per object.
    SplatMaterials second((PPtr<TerrainData>(&terrain)));
    int passes = 0;
    Kesto::Material** pass = first.GetSplatMaterials(nullptr, passes);
    second.GetSplatMaterials(nullptr, passes);
    EXPECT_EQ(1, passes);
    EXPECT_STREQ("Diffuse", pass[0]->GetShader()->GetName());
    // The count relies on the shared flag being clear when the test starts;
    // ResetTerrainShaderErrorForTests is what clears it.
    EXPECT_EQ(1, log.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings."));
}
