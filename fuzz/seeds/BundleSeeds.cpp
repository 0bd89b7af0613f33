/*
 * Builds a small prefab bundle from live objects, turns it into serialized bytes and feeds three
 * targets from it. The asset bundle target gets the serialized file itself; the web stream and
 * bundle file targets get it wrapped in a web bundle, plain or compressed. Damage is done at two
 * levels: to the object links before storing, and to the finished bytes. As the objects are real
 * engine objects, each build also has to mend and destroy what it made.
 */
#include "fuzz/seeds/BundleSeeds.h"

#include "fuzz/seeds/SeedWriting.h"
#include "fuzz/seeds/SerializedFileSeeds.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// A bundle whose "Assets/Prefab.prefab" is a game object with a transform, a child and a
// component that was never stored (it loads as missing).
// craft, when given, changes the prefab's and the child's stored links before the file is written.
TestSerializedFile BundleFile(const char* path, bool missingComponent, void (*craft)(Transform& prefab, Transform& child) = nullptr)
{
    Kesto::GameObject& prefab = CreateGameObjectWithComponents("Prefab", "Transform", nullptr);
    Kesto::GameObject& child = CreateGameObjectWithComponents("Child", "Transform", nullptr);
    TransformOf(child).SetParent(&TransformOf(prefab));
    // Runs after the normal parenting, so a craft function starts from links that agree and
    // changes only what it wants wrong.
    if (craft != nullptr)
        craft(TransformOf(prefab), TransformOf(child));
    Object* lost = nullptr;
    // The extra Transform is listed in the prefab's components but left out of the Store call
    // below, so the file refers to an object it doesn't contain.
    if (missingComponent)
    {
        lost = Object::CreateByClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
        Kesto::GameObject::ComponentPair pair;
        pair.classID = Transform::GetClassIDStatic();
        pair.component.SetPointer(static_cast<Kesto::Component*>(lost));
        // Put straight into the container as its last entry; the clean-up below counts on that
        // position.
        prefab.GetComponentContainerInternal().push_back(pair);
    }
    Object* text = Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow); // a text asset
    AssetBundle* bundle = static_cast<AssetBundle*>(Object::CreateByClassID(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    AssetInfo info;
    info.preloadIndex = 0;
    // Matches the four entries pushed into the preload table below, which start at index 0. Adding
    // an entry there means raising this number.
    info.preloadSize = 4;
    info.asset = PPtr<Object>(&prefab);
    bundle->m_PreloadTable.push_back(PPtr<Object>(&prefab));
    bundle->m_PreloadTable.push_back(PPtr<Object>(&TransformOf(prefab)));
    bundle->m_PreloadTable.push_back(PPtr<Object>(&child));
    bundle->m_PreloadTable.push_back(PPtr<Object>(&TransformOf(child)));
    // The key is in lower case, unlike the path "Assets/Prefab.prefab" that it stands for.
    bundle->m_Container.insert(AssetBundle::Container::value_type("assets/prefab.prefab", info));
    AssetInfo textInfo;
    textInfo.asset = PPtr<Object>(text);
    bundle->m_Container.insert(AssetBundle::Container::value_type("assets/notes.txt", textInfo));
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    TestSerializedFile file = Store(path, { { bundle, 1 }, { &prefab, 2 }, { &TransformOf(prefab), 3 }, { &child, 4 },
        { &TransformOf(child), 5 }, { text, 6 } });
    // Taken out of the prefab before it is destroyed; otherwise the prefab would still list a dead
    // component when the hierarchy is torn down. pop_back removes the right pair because it was
    // added last.
    if (lost != nullptr)
    {
        prefab.GetComponentContainerInternal().pop_back();
        DestroySingleObject(lost);
    }
    if (craft != nullptr)
    {
        // Plain links again, so that the live copies can go.
        TransformOf(prefab).GetParentPtrInternal().SetPointer(nullptr);
        // Parents and child lists are all emptied before the two are joined again. With a loop or
        // a child listed twice still in place, walking the hierarchy to destroy it might not end
        // or might meet an object twice.
        TransformOf(child).GetParentPtrInternal().SetPointer(nullptr);
        TransformOf(prefab).GetChildrenInternal().clear();
        TransformOf(child).GetChildrenInternal().clear();
        TransformOf(child).SetParent(&TransformOf(prefab));
    }
    // Takes the child along with the prefab, which is why the child has no destroy call of its own
    // and why the normal link had to be restored first. The text and the bundle are outside the
    // hierarchy.
    DestroyGameObjectHierarchy(prefab);
    DestroySingleObject(text);
    DestroySingleObject(bundle);
    return file;
}
}

void BundleSeeds()
{
    // Both files carry the same name, so they differ only by the missing component.
    const std::vector<uint8_t> plain = BuildTestSerializedFile(BundleFile("CAB-fuzz", false));
    const std::vector<uint8_t> missing = BuildTestSerializedFile(BundleFile("CAB-fuzz", true));
    Put("AssetBundleFuzzer", "prefab", plain);
    Put("AssetBundleFuzzer", "prefab-missing-component", missing);
    Put("AssetBundleFuzzer", "prefab-cut", Cut(plain, plain.size() * 2 / 3));
    Put("AssetBundleFuzzer", "prefab-damaged", Damage(plain, 30, 0xFF));
    // Stored hierarchy links that loop or disagree, loaded from the bundle.
    struct Shape { const char* name; void (*craft)(Transform& prefab, Transform& child); };
    // The lambdas capture nothing, which lets them convert to plain function pointers. Some shapes
    // loop, others only disagree: in the last one the prefab lists no children while the child
    // still names it as parent.
    const Shape shapes[] = {
        { "hierarchy-root-parent-is-its-child", [](Transform& p, Transform& c) { p.GetParentPtrInternal().SetPointer(&c); } },
        { "hierarchy-two-loop", [](Transform& p, Transform& c) {
             // Each of the two ends up as both parent and child of the other.
             p.GetParentPtrInternal().SetPointer(&c);
             c.GetChildrenInternal().push_back(LazyTransformPPtr(&p)); } },
        { "hierarchy-self-parent", [](Transform&, Transform& c) { c.GetParentPtrInternal().SetPointer(&c); } },
        { "hierarchy-self-child", [](Transform&, Transform& c) { c.GetChildrenInternal().push_back(LazyTransformPPtr(&c)); } },
        { "hierarchy-child-listed-twice", [](Transform& p, Transform& c) { p.GetChildrenInternal().push_back(LazyTransformPPtr(&c)); } },
        { "hierarchy-parent-omits-child", [](Transform& p, Transform&) { p.GetChildrenInternal().clear(); } },
    };
    // Every shape gets a newly built bundle, so no broken link carries over to the next.
    for (const Shape& shape : shapes)
        Put("AssetBundleFuzzer", shape.name, BuildTestSerializedFile(BundleFile("CAB-fuzz", false, shape.craft)));

    WebBundleOptions compressed;
    compressed.compressed = true;
    compressed.lzmaPreset = 0;
    // Copied from compressed, so it is LZMA too and differs only in the size being unknown.
    WebBundleOptions unknownSize = compressed;
    unknownSize.unknownLzmaSize = true;
    WebBundleOptions levels;
    // Used only with the list called two, whose two files match the highest count here.
    levels.levelFileCounts = { 1, 2 };
    const Bytes hierarchy = BuildTestSerializedFile(HierarchyFile("CAB-level"));
    const std::vector<WebBundleFile> files = { { "CAB-fuzz", plain } };
    const std::vector<WebBundleFile> two = { { "CAB-fuzz", missing }, { "CAB-level", hierarchy } };
    const Bytes raw = BuildWebBundle(files);
    const Bytes packed = BuildWebBundle(files, compressed);
    // The web stream target takes the first byte as the seed of its piece sizes, so different
    // leads split the download differently. With lead 0 the state goes from 1 to 1103527590;
    // shifted right by 16 that is 16838, and 1 + 16838 % 700 makes the first piece 39 bytes, if
    // the bundle is that long.
    Put("WebStreamFuzzer", "raw", WithLead(0, raw));
    Put("WebStreamFuzzer", "raw-two-levels", WithLead(7, BuildWebBundle(two, levels)));
    Put("WebStreamFuzzer", "lzma", WithLead(1, packed));
    Put("WebStreamFuzzer", "lzma-unknown-size", WithLead(2, BuildWebBundle(two, unknownSize)));
    // Half of the compressed bundle, so the download ends in the middle of the data.
    Put("WebStreamFuzzer", "lzma-cut", WithLead(3, Cut(packed, packed.size() / 2)));
    Put("WebStreamFuzzer", "lzma-damaged", WithLead(4, Damage(packed, 60, 0x00)));
    Put("WebStreamFuzzer", "raw-cut-header", WithLead(5, Cut(raw, 30)));

    // No leading byte from here on: these seeds are the bundle's bytes from the very start.
    Put("BundleFileFuzzer", "raw", raw);
    Put("BundleFileFuzzer", "raw-missing-component", BuildWebBundle({ { "CAB-fuzz", missing } }));
    // Drops only the last nine bytes, leaving the start of the bundle as it was.
    Put("BundleFileFuzzer", "raw-cut", Cut(raw, raw.size() - 9));
    Put("BundleFileFuzzer", "raw-damaged", Damage(raw, 8, 0xFF));
    Put("BundleFileFuzzer", "lzma", packed);
}
