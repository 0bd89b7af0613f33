/*
 * Adds the screen overlays to a scene that is already built: the camera layers, a GUI texture,
 * mouse scripts, a halo and a lens flare. Existing objects are found by name, and only their new
 * components are appended, since the objects themselves are in the list already. New objects are
 * appended whole, after their last component is attached. A name that is not found skips its part,
 * and the local IDs close up behind it.
 */
#include "tools/sample-data/SampleOverlays.h"

#include <cstring>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleScripts.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
    const int32_t kFirstOverlayLocalID = 2600;

    // For a game object that is already in the list: only the new component is pushed. If it
    // cannot be added, no local ID is used up.
    void AddComponentOf(std::vector<ObjectToWrite>& objects, Kesto::GameObject& go, const char* className, int32_t& localID)
    {
        if (Kesto::Component* component = AddComponentByNameLogged(go, className))
            objects.push_back({ component, localID++ });
    }

    // A light far up the main camera's upper left corner (30 units ahead, seen at (60, 40))
    // lighting nothing, with a flare of two sprites on a white texture: a wide one at full
    // colour and a small one that fades with the flare.
    void AddSampleFlare(std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        Object* made = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
        Texture2D* white = made != nullptr ? static_cast<Texture2D*>(made) : nullptr;
        Flare* flare = static_cast<Flare*>(Object::CreateByClassID(Flare::GetClassIDStatic(), 0, kMemRenderer, kRegisterNow));
        // All that can fail is tested before the first push, so on failure the list and the local
        // ID are untouched.
        if (white == nullptr || flare == nullptr || !white->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0))
            return;
        white->SetName("Sample Flare Texture");
        // Every byte is 255, so all texels are opaque white and each sprite shows just its
        // element's own colour.
        memset(white->GetRawImageData(), 255, size_t(white->GetImageDataSize()));
        objects.push_back({ white, localID++ });

        flare->Reset();
        flare->SetName("Sample Flare");
        flare->m_FlareTexture = PPtr<Texture>(white);
        flare->m_TextureLayout = 2;
        flare->m_UseFog = true;
        FlareElement wide;
        wide.m_Size = 3.0f;
        wide.m_Color = ColorRGBA(0.2f, 0.1f, 0.3f, 1.0f);
        wide.m_Zoom = false;
        wide.m_Fade = false;
        FlareElement core;
        core.m_Size = 1.2f;
        core.m_Color = ColorRGBA(0.6f, 0.3f, 0.2f, 1.0f);
        // The fade flag is left at its default here, unlike for the wide sprite, which switches it
        // off.
        core.m_Zoom = false;
        flare->m_Elements.clear();
        flare->m_Elements.push_back(wide);
        flare->m_Elements.push_back(core);
        objects.push_back({ flare, localID++ });

        Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Flare Light", "Transform", "Light", nullptr);
        Light* light = static_cast<Light*>(go.QueryComponentExactClass(Light::GetClassIDStatic()));
        // With z = 20 the light is 30 units from the camera at z = -10. The column is 320 - 831.4
        // * 9.3819 / 30 = 60 and the row 480 - 831.4 * 15.8771 / 30 = 40.
        if (Transform* transform = QueryTransform(go))
            transform->SetPosition(Vector3f(-9.3819f, 15.8771f, 20.0f));
        if (light != nullptr)
        {
            light->SetType(kLightPoint);
            light->SetRange(0.5f);
            // A mask of 0 selects no layer, so the light serves only to carry the flare.
            light->SetCullingMask(0);
            light->SetFlareInstanceID(flare->GetInstanceID());
        }
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }
}

// Needs the camera, the box and the point light in the objects and the checker in the shared
// assets before it is called.
void AddSampleOverlays(const std::vector<ObjectToWrite>& sharedAssets, MonoManager& scripting,
    std::vector<ObjectToWrite>& objects)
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
    // The object is pushed only inside this block, so without the checker texture the scene gets
    // no GUI texture at all.
    if (texture != nullptr && transform != nullptr && checker != nullptr)
    {
        // Centred on the lower-right corner with no size of its own: the inset places it.
        transform->SetPosition(Vector3f(1, 0, 0));
        transform->SetLocalScale(Vector3f(0, 0, 1));
        texture->SetTexture(checker);
        // Offsets in pixels from the anchor at the lower-right corner: the image spans 112 to 16
        // pixels left of the right edge and 16 to 112 above the bottom. On a screen 640 wide that
        // is x 528 to 624.
        texture->GetPixelInset() = Rectf(-112, 16, 96, 96);
        texture->m_LeftBorder = texture->m_RightBorder = texture->m_TopBorder = texture->m_BottomBorder = 8;
        // Attached before the walk below, which then writes the behaviour together with the other
        // components.
        AddSampleScript(go, "SampleMouse", scripting, objects, localID);
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }

    // The box is in the list already, so here the new behaviour has to be pushed by itself, unlike
    // for the GUI texture above.
    if (Kesto::GameObject* box = FindNamedSampleObject<Kesto::GameObject>(objects, "Sample Box"))
        if (MonoBehaviour* behaviour = AddSampleScript(*box, "SampleMouse", scripting, objects, localID))
            objects.push_back({ behaviour, localID++ });

    // The halo joins the lamp's existing components, and its colour and size are set before it is
    // pushed.
    if (Kesto::GameObject* lamp = FindNamedSampleObject<Kesto::GameObject>(objects, "Sample Point Light"))
        if (Halo* halo = static_cast<Halo*>(AddComponentByNameLogged(*lamp, "Halo")))
        {
            halo->SetColor(ColorRGBA32(40, 120, 160, 255));
            halo->SetSize(0.6f);
            objects.push_back({ halo, localID++ });
        }

    AddSampleFlare(objects, localID);
}
