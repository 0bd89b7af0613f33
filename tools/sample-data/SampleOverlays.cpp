#include "tools/sample-data/SampleOverlays.h"

#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleScripts.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
    const int32_t kFirstOverlayLocalID = 2600;

    void AddComponentOf(std::vector<TestObjectToWrite>& objects, Kesto::GameObject& go, const char* className, int32_t& localID)
    {
        if (Kesto::Component* component = AddComponentByNameLogged(go, className))
            objects.push_back({ component, localID++ });
    }
}

void AddSampleOverlays(const std::vector<TestObjectToWrite>& sharedAssets, MonoManager& scripting,
    std::vector<TestObjectToWrite>& objects)
{
    int32_t localID = kFirstOverlayLocalID;
    if (Kesto::GameObject* camera = FindNamedSampleObject<Kesto::GameObject>(objects, "Main Camera"))
    {
        AddComponentOf(objects, *camera, "GUILayer", localID);
        AddComponentOf(objects, *camera, "FlareLayer", localID);
    }

    Texture2D* checker = FindNamedSampleObject<Texture2D>(sharedAssets, "Sample Checker");
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample GUITexture", "Transform", "GUITexture", nullptr);
    GUITexture* texture = static_cast<GUITexture*>(go.QueryComponentExactClass(GUITexture::GetClassIDStatic()));
    Transform* transform = QueryTransform(go);
    if (texture != nullptr && transform != nullptr && checker != nullptr)
    {
        // Centred on the lower-right corner with no size of its own: the inset places it.
        transform->SetPosition(Vector3f(1, 0, 0));
        transform->SetLocalScale(Vector3f(0, 0, 1));
        texture->SetTexture(checker);
        texture->GetPixelInset() = Rectf(-112, 16, 96, 96);
        texture->m_LeftBorder = texture->m_RightBorder = texture->m_TopBorder = texture->m_BottomBorder = 8;
        AddSampleScript(go, "SampleMouse", scripting, objects, localID);
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }

    if (Kesto::GameObject* box = FindNamedSampleObject<Kesto::GameObject>(objects, "Sample Box"))
        if (MonoBehaviour* behaviour = AddSampleScript(*box, "SampleMouse", scripting, objects, localID))
            objects.push_back({ behaviour, localID++ });

    if (Kesto::GameObject* lamp = FindNamedSampleObject<Kesto::GameObject>(objects, "Sample Point Light"))
        if (Halo* halo = static_cast<Halo*>(AddComponentByNameLogged(*lamp, "Halo")))
        {
            halo->SetColor(ColorRGBA32(40, 120, 160, 255));
            halo->SetSize(0.6f);
            objects.push_back({ halo, localID++ });
        }
}
