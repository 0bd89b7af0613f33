// In one run: highlighting one entry of a menu list of 30 entries (each with two sprites of an
// atlas) against a list of 1 entry; and a second ShowCreatureImage from the same creature atlas
// (found in the scene) against the first (loaded from the resources and instantiated).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/ResourceManager.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Two measurements share one script class and run one after the other. Setup builds both menu
// lists over one atlas, and Highlights moves the selection along the chosen list. For the
// pictures, SetupPictures makes a source atlas, the native code adds it to the resource manager,
// and only then can Pictures load it. Pictures runs its own stopwatch around the measured show, so
// destroying the loaded atlas and the untimed first show stay out of the result.
static const char kSource[] =
    "using System.Collections.Generic; using KestoEngine;\n"
    "public static class BenchHighlights {\n"
    "  static List<GameObject> MakeList(UISpriteAtlas atlas, int count) {\n"
    "    var items = new List<GameObject>();\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      GameObject item = new GameObject(\"Item\");\n"
    "      for (int s = 0; s < 2; s++) {\n"
    "        var child = new GameObject(\"Sprite\"); child.transform.parent = item.transform;\n"
    "        var sprite = child.AddComponent<UISpriteWidget>(); sprite.atlas = atlas; sprite.spriteName = s == 0 ? \"btn\" : \"plain\";\n"
    "      }\n"
    "      items.Add(item);\n"
    "    }\n"
    "    return items;\n"
    "  }\n"
    "  static List<GameObject> s_Long; static List<GameObject> s_Short;\n"
    "  static UISpriteAtlas.Sprite Cell(string name) { var s = new UISpriteAtlas.Sprite(); s.name = name; return s; }\n"
    "  public static void Setup() {\n"
    "    var atlas = new GameObject(\"Atlas\").AddComponent<UISpriteAtlas>();\n"
    "    atlas.spriteList.Add(Cell(\"btn\")); atlas.spriteList.Add(Cell(\"btn\" + GameNames.SelectedSpriteSuffix)); atlas.spriteList.Add(Cell(\"plain\"));\n"
    "    s_Long = MakeList(atlas, 30); s_Short = MakeList(atlas, 1);\n"
    "    Highlights(4, true); Highlights(4, false);\n"
    "  }\n"
    "  static ScreenHelper s_Helper; static GameObject s_Holder;\n"
    "  // The first creature atlas as a resource's source object, a picture to show on, and the helper.\n"
    "  public static void SetupPictures() {\n"
    "    var source = new GameObject(\"BenchAtlasSource\").AddComponent<UISpriteAtlas>();\n"
    "    for (int i = 1; i <= 16; i++) foreach (string suffix in new[] { \"_pic\", \"_ico\", \"_sic\", \"_spr\" }) source.spriteList.Add(Cell(\"mk\" + i.ToString(\"0000\") + suffix));\n"
    "    s_Helper = new GameObject(\"ScreenHelper\").AddComponent<ScreenHelper>();\n"
    "    s_Holder = new GameObject(\"Picture\"); s_Holder.AddComponent<UISpriteWidget>();\n"
    "  }\n"
    "  // Seconds over the rounds: the first show of a round loads the atlas, the second finds it.\n"
    "  public static double Pictures(int rounds, bool second) {\n"
    "    var watch = new System.Diagnostics.Stopwatch();\n"
    "    for (int r = 0; r < rounds; r++) {\n"
    "      GameObject loaded = GameObject.Find(ScreenHelper.AtlasNames[0]);\n"
    "      if (loaded != null) Object.DestroyImmediate(loaded);\n"
    "      if (second) s_Helper.ShowCreatureImage(s_Holder, \"mk0003\");\n"
    "      watch.Start(); s_Helper.ShowCreatureImage(s_Holder, \"mk0003\"); watch.Stop();\n"
    "    }\n"
    "    if (GameObject.Find(ScreenHelper.AtlasNames[0]) == null) throw new System.Exception(\"the atlas was not loaded\");\n"
    "    return watch.Elapsed.TotalSeconds;\n"
    "  }\n"
    "  // Each round moves the selection once, as a menu does when the dial steps.\n"
    "  public static void Highlights(int rounds, bool longList) {\n"
    "    List<GameObject> items = longList ? s_Long : s_Short;\n"
    "    for (int r = 0; r < rounds; r++) { LayoutUtil.HighlightItem(items, r % items.Count); MotionTween.runningTweens.Clear(); }\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    // Lives on main's stack while the engine holds a pointer to it, so it is unset before the end.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallBenchShellClasses();
    MonoClass* klass = LoadEngineBenchClass("menu-highlights", kSource, "BenchHighlights", true, true);
    if (klass == nullptr)
        return 1;
    TimeManager* time = MakeBenchTimeManagers();
    // The pulse adds its tween by the class name.
    if (!RegisterBenchTweenScript())
        return 1;
    time->Update();
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* highlights = mono_class_get_method_from_name(klass, "Highlights", 2);
    // The lookup goes by name and parameter count and gives null when either differs, so both are
    // checked before anything runs.
    if (setup == nullptr || highlights == nullptr)
        return 1;
    // Besides building the lists, Setup highlights four times in each, so script compilation is
    // done before the timing.
    CallBenchMethod(setup, nullptr);

    double longList, shortList;
    // The flag is the longList parameter of Highlights: true picks the 30 entries, false the
    // single one.
    TimeBenchFlagPair(highlights, rounds, longList, shortList);
    printf("HighlightItem over 30 entries %8.1f us, over 1 entry %8.1f us, ratio 30/1 %6.2f\n",
        longList * 1e6, shortList * 1e6, longList / shortList);
    // Puts the first result out before the picture part starts.
    fflush(stdout);

    // The creature atlas loads as the player loads it: a resource by its lower-cased path.
    ResourceManager* resources = static_cast<ResourceManager*>(Object::CreateByClassID(ResourceManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    // Must be in place before Pictures runs, because the first show of a round loads the atlas
    // through it.
    SetManagerByIndex(kResourceManager, resources);
    MonoMethod* setupPictures = mono_class_get_method_from_name(klass, "SetupPictures", 0);
    MonoMethod* pictures = mono_class_get_method_from_name(klass, "Pictures", 2);
    if (setupPictures == nullptr || pictures == nullptr)
        return 1;
    CallBenchMethod(setupPictures, nullptr);
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    // SetupPictures returns nothing, so the native side finds the source object among all game
    // objects by its name.
    Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &gameObjects, true);
    // The source keeps a name of its own. Pictures looks up and destroys the atlas under
    // AtlasNames[0], so the source survives every round.
    for (Object* object : gameObjects)
        if (strcmp(object->GetName(), "BenchAtlasSource") == 0)
            resources->AddResource(EngineString("atlases/creatureatlas1"), PPtr<Object>(object));
    double first = 1e9, second = 1e9;
    // A quarter of the rounds, but at least one: 200 give 50, while 2 would give 0 and a division
    // by zero.
    const int pictureRounds = std::max(1, rounds / 4);
    for (int round = 0; round < 3; round++)
    {
        // One byte per flag, as a C# bool argument is read through its address; 0 times the first
        // show, 1 the second.
        MonoBoolean which[] = { 0, 1 };
        for (int i = 0; i < 2; i++)
        {
            // A plain copy, since the argument array holds non-const pointers and pictureRounds is
            // const.
            int count = pictureRounds;
            void* arguments[] = { &count, &which[i] };
            // Pictures returns its total as a boxed double; with no result there is nothing to
            // compare, so the run ends.
            MonoObject* seconds = CallBenchMethod(pictures, arguments);
            if (seconds == nullptr)
                return 1;
            // A reference, so that the next line updates the variable that belongs to this flag.
            double& best = i == 0 ? first : second;
            best = std::min(best, *static_cast<double*>(mono_object_unbox(seconds)) / pictureRounds);
        }
    }
    // Here the ratio is second to first, so a value below 1 means that finding the atlas is
    // cheaper than loading it.
    printf("ShowCreatureImage first %8.1f us, second from the same atlas %8.1f us, ratio second/first %6.3f\n",
        first * 1e6, second * 1e6, second / first);
    fflush(stdout);
    // Detached while the local device still exists.
    SetGfxDevice(nullptr);
    _Exit(0);
}
