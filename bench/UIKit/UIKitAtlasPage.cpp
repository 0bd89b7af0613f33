// In one run: a page of 200 labels, each over a sprite, with the sprites spread over 3 atlases
// against the same page with every sprite in one atlas: the draw batches the panel makes (one a
// material) and the CPU of a frame in which every widget moved (the widgets' updates and the
// panel's late update: rebuilds, refills and uploads of each batch).
// Goal: printed (no goal).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/EngineBench.h"

// Builds a page of widgets in managed code and drives it by hand: delegates bound to the widgets'
// non-public Update and the panel's LateUpdate are called directly, so no player loop is needed.
// Setup replaces the previous page, deals the rows out to the atlases in turn and runs two moving
// frames, which leaves the draw batches built. main then reads the batch count and times further
// frames, once with three atlases and once with one. The static fields always describe the latest
// page, so Setup must precede the other calls.
static const char kSource[] = R"(
using System; using System.Reflection; using KestoEngine;
public static class BenchUIAtlasPage {
  static UIWidgetPanel s_Panel; static Action s_Late; static Action[] s_Updates; static Transform[] s_Moved; static float s_Step = 1f;
  static Material MakeMaterial(string name) {
    var m = new Material("Shader \"Bench UI\" { Properties { _MainTex (\"Base\", 2D) = \"white\" { } } SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }");
    m.name = name; m.mainTexture = new Texture2D(64, 64); return m;
  }
  static UITextFont MakeFont() {
    UITextFont font = new GameObject("Bench Font").AddComponent<UITextFont>();
    BMGlyphTable data = font.glyphData; data.charSize = 8; data.texWidth = 64; data.texHeight = 64;
    for (char c = 'a'; c <= 'z'; ++c) {
      BMGlyph g = data.GetGlyph(c, true); int i = c - 'a';
      g.x = (i % 8) * 8; g.y = (i / 8) * 8; g.width = 6; g.height = 7; g.advance = 7;
    }
    data.GetGlyph(' ', true).advance = 4;
    font.material = MakeMaterial("Bench Glyphs");
    return font;
  }
  // A new page on a panel of its own; the previous page is destroyed.
  public static void Setup(int count, int atlasCount) {
    if (s_Panel != null) DestroyPanelObjectNow(s_Panel.gameObject);
    var root = new GameObject("Bench Page"); s_Panel = root.AddComponent<UIWidgetPanel>();
    var atlases = new UISpriteAtlas[atlasCount];
    for (int a = 0; a < atlasCount; a++) {
      atlases[a] = new GameObject("Bench Atlas " + a).AddComponent<UISpriteAtlas>();
      atlases[a].material = MakeMaterial("Bench Atlas " + a);
      var cell = new UISpriteAtlas.Sprite(); cell.name = "Cell"; cell.outerRect = new Rect(0, 0, 32, 32); cell.innerRect = new Rect(4, 4, 24, 24);
      atlases[a].spriteList.Add(cell);
    }
    UITextFont font = MakeFont();
    MethodInfo sprite = typeof(UISpriteWidget).GetMethod("Update", BindingFlags.Instance | BindingFlags.NonPublic);
    MethodInfo label = typeof(UILabelWidget).GetMethod("Update", BindingFlags.Instance | BindingFlags.NonPublic);
    s_Updates = new Action[count * 2]; s_Moved = new Transform[count];
    for (int i = 0; i < count; i++) {
      GameObject row = UITools.CreateChild(root);
      row.transform.localPosition = new Vector3(i % 10 * 64, i / 10 * 24, 0);
      UISlicedSpriteWidget back = UITools.CreateWidget<UISlicedSpriteWidget>(row); back.atlas = atlases[i % atlasCount]; back.spriteName = "Cell";
      back.transform.localScale = new Vector3(60, 20, 1);
      UILabelWidget text = UITools.CreateWidget<UILabelWidget>(row); text.textFont = font; text.text = "label " + (char)('a' + i % 26);
      text.transform.localPosition = new Vector3(2, -2, -1); text.transform.localScale = new Vector3(8, 8, 1);
      s_Updates[2 * i] = (Action)Delegate.CreateDelegate(typeof(Action), back, sprite);
      s_Updates[2 * i + 1] = (Action)Delegate.CreateDelegate(typeof(Action), text, label);
      s_Moved[i] = row.transform;
    }
    s_Late = (Action)Delegate.CreateDelegate(typeof(Action), s_Panel, typeof(UIWidgetPanel).GetMethod("LateUpdate", BindingFlags.Instance | BindingFlags.NonPublic));
    Frames(2, true);
  }
  static void DestroyPanelObjectNow(GameObject go) { KestoEngine.Object.DestroyImmediate(go); }
  public static int Batches() { return s_Panel.drawBatches.size; }
  public static void Frames(int frames, bool move) {
    for (int f = 0; f < frames; f++) {
      if (move) { s_Step = -s_Step; for (int i = 0; i < s_Moved.Length; i++) { Transform t = s_Moved[i]; Vector3 p = t.localPosition; p.x += s_Step; t.localPosition = p; } }
      for (int i = 0; i < s_Updates.Length; i++) s_Updates[i]();
      s_Late();
    }
  }
}
)";

// Runs all the frames in one managed call, which spreads the cost of the invoke over them, and
// returns the average seconds per frame. The count therefore has to be above zero.
static double Frames(MonoMethod* frames, int count)
{
    // Moving each row also moves the label and sprite below it, so no widget is left unchanged.
    // The managed step flips its sign each frame (-1, +1, -1, ...), so the page stays in place and
    // is back where it began after an even number of frames.
    MonoBoolean moving = 1;
    void* arguments[] = { &count, &moving };
    const auto start = std::chrono::steady_clock::now();
    CallBenchMethod(frames, arguments);
    return Seconds(start) / count;
}

// Reads the size of the panel's batch list; -1 stands for a call that returned nothing and cannot
// be mistaken for a real count.
static int Batches(MonoMethod* batches)
{
    MonoObject* result = CallBenchMethod(batches, nullptr);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : 20;
    // Lives on the stack of main while the engine holds a pointer to it, which is why the pointer
    // is cleared before the process ends.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    // The internal calls and the engine classes are set up before any script runs, because Setup
    // creates materials, textures and widgets straight away.
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    MonoClass* klass = LoadEngineBenchClass("uikit-atlas-page", kSource, "BenchUIAtlasPage", true);
    if (klass == nullptr)
        return 1;
    // Nothing else here creates a time manager, so one is made and put in its slot before the
    // first managed call.
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    // Methods are looked up by name and parameter count, so changing a signature in the source
    // above means changing the number here; otherwise the lookup yields null and the run ends with
    // 1.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 2);
    MonoMethod* run = mono_class_get_method_from_name(klass, "Frames", 2);
    MonoMethod* batches = mono_class_get_method_from_name(klass, "Batches", 0);
    if (setup == nullptr || run == nullptr || batches == nullptr)
        return 1;

    int count = 200;
    // Index 0 is the page with three atlases and index 1 the page with one, in all three arrays.
    double cpu[2] = { 1e9, 1e9 };
    int drawn[2] = { 0, 0 };
    const int atlasCounts[2] = { 3, 1 };
    for (int page = 0; page < 2; page++)
    {
        // A writable copy, as the invoke takes the address of the value. Row i uses atlas i %
        // atlases, so three atlases get 67, 67 and 66 of the 200 rows.
        int atlases = atlasCounts[page];
        void* setupArguments[] = { &count, &atlases };
        CallBenchMethod(setup, setupArguments);
        // Valid at once because Setup ends with two moving frames, which also serve as a warm-up
        // before the timing.
        drawn[page] = Batches(batches);
        // The three rounds reuse the same page, so building it is never part of the frame time.
        for (int round = 0; round < 3; round++)
            cpu[page] = std::min(cpu[page], Frames(run, frames));
    }
    printf("200 labels over sprites of 3 atlases: %d draw batches, %8.1f us a frame\n", drawn[0], cpu[0] * 1e6);
    printf("the same over 1 atlas:                %d draw batches, %8.1f us a frame\n", drawn[1], cpu[1] * 1e6);
    // The lower bound of 1 guards the division when the second page reports 0 or -1 batches.
    // Counts of 4 and 2, for example, would print 2.00.
    printf("ratio 3 atlases / 1 atlas: batches %5.2f, CPU %5.2f  (printed, no goal)\n", double(drawn[0]) / std::max(drawn[1], 1),
        cpu[0] / cpu[1]);
    // _Exit does not flush stdio, so without this the printed lines could be lost when output goes
    // to a pipe or file.
    fflush(stdout);
    SetGfxDevice(nullptr);
    // Ends the process without running destructors or exit handlers, so the engine objects created
    // above are not torn down.
    _Exit(0);
}
