#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

KESTO_MANAGED_TEST_CLASS(AssetBundleTests)

// A bundle of a texture (the main asset) and a game object with its transform, handed to the
// managed tests through a static field.
TEST(AssetBundleBindings, ManagedContentTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    AssetBundle* bundle = static_cast<AssetBundle*>(Object::CreateByClassID(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    ASSERT_NE(nullptr, bundle);
    ASSERT_NE(nullptr, texture);
    texture->Reset();
    Kesto::GameObject& box = CreateGameObjectWithComponents("Box", "Transform", nullptr);
    AssetInfo textureInfo;
    textureInfo.asset = PPtr<Object>(texture);
    AssetInfo boxInfo;
    boxInfo.asset = PPtr<Object>(&box);
    bundle->m_Container.insert(AssetBundle::Container::value_type(EngineString("textures/hero"), textureInfo));
    bundle->m_Container.insert(AssetBundle::Container::value_type(EngineString("props/box"), boxInfo));
    bundle->m_MainAsset = textureInfo;

    MonoClass* klass = mono_class_from_name(ScriptingTests::GetManagedTestImage(), "KestoEngineTests", "AssetBundleContentTests");
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, "bundle") : nullptr;
    ASSERT_NE(nullptr, field);
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), klass);
    MonoObject* wrapper = ScriptingObjectOfObject(bundle);
    mono_field_static_set_value(vtable, field, wrapper);
    ScriptingTests::RunManagedTestClass("AssetBundleContentTests");
    MonoObject* none = nullptr;
    mono_field_static_set_value(vtable, field, none);

    DestroySingleObject(bundle);
    DestroySingleObject(texture);
    DestroyObjectImmediate(&box);
}
