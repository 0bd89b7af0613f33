/*
 * Tries six class ids against the bundle and, under each id, loads the whole container by name, so
 * names are also requested under types that may not match what they hold.
 */
#include "fuzz/BundleFuzzing.h"

#include <vector>
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoading.h"

void UseAndUnloadAssetBundle(AssetBundle* bundle)
{
    // Null is accepted, so callers can pass a loader's result straight in.
    if (bundle == nullptr)
        return;
    static const int kTypes[] = { 0, 1, 4, 19, 114, 142 }; // object, game object, transform, a component, script, bundle
    bundle->GetMainAsset();
    for (const int& type : kTypes)
    {
        std::vector<Object*> all;
        bundle->LoadAll(ClassIDAsType(type), all);
        for (AssetBundle::Container::const_iterator i = bundle->m_Container.begin(); i != bundle->m_Container.end(); ++i)
            bundle->Load(i->first, ClassIDAsType(type));
    }
    UnloadAssetBundle(bundle, true);
}
