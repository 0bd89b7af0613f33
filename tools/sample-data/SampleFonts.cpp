/*
 * Builds one text object from the built-in font and sizes it by measuring the string first, so
 * that the text spans a fixed world width whatever the font's own metrics are. The object and its
 * components are then appended to the caller's list under consecutive local IDs. A missing
 * material or font, or a failed measurement, leaves the list as it was.
 */
#include "tools/sample-data/SampleFonts.h"

#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "tools/data-common/BuiltinResources.h"

namespace
{
    const char kSampleText[] = "Kesto";
    // World units the text spans: about half the frame's width ten units ahead of the camera.
    const float kSampleTextWidth = 3.85f;
}

void AddSampleText(std::vector<ObjectToWrite>& objects)
{
    Kesto::Material* material = GetDefaultFontMaterial();
    Font* font = GetDefaultFontAsset();
    float ascent = 0.0f, lineHeight = 0.0f, textWidth = 0.0f;
    // Checked before anything is created, so a failure adds no half-built object. The width must
    // be above zero because the character size below is divided by it.
    if (material == nullptr || font == nullptr || !MeasureFontFace(font->m_FontData, kBuiltinFontSize, kSampleText, ascent, lineHeight, textWidth) ||
        textWidth <= 0.0f)
        return;
    // Local IDs of the text object and its components.
    int32_t localID = 6200;
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Text", "Transform", "MeshRenderer", "TextMesh", nullptr);
    if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
        transform->SetPosition(Vector3f(0.0f, -4.2f, 0.0f));
    if (MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic())))
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
    }
    if (TextMesh* text = static_cast<TextMesh*>(go.QueryComponentExactClass(TextMesh::GetClassIDStatic())))
    {
        text->SetAnchor(4);
        text->SetAlignment(1);
        // Solves width = textWidth x m_PixelScale x size for the size: a measured 70 at a pixel
        // scale of 0.1 gives 3.85 / 7 = 0.55.
        text->SetCharacterSize(kSampleTextWidth / (textWidth * font->m_PixelScale));
        text->SetText(EngineString(kSampleText));
    }
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
