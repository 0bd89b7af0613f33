/*
 * Turns a label number into a printable name through a table made by expanding one name list
 * twice, with the separator between the two runs. The list has to follow the order of the
 * MemoryLabel enum, because a name is found by its position alone.
 */
#include "Runtime/Utilities/MemoryLabels.h"

#define KESTO_MEMORY_LABEL_NAMES(X) \
    X(Default) X(Permanent) X(NewDelete) X(MallocFree) X(Thread) X(PVS) X(Manager) \
    X(DynamicGeometry) X(VertexData) X(ImmediateGeometry) X(Geometry) X(BatchedGeometry) \
    X(Particles) X(Texture) X(Shader) X(TextureCache) X(GfxDevice) X(GfxThread) X(Animation) \
    X(Audio) X(AudioData) X(AudioProcessing) X(FMOD) X(Font) X(Physics) X(Serialization) X(IO) \
    X(IO2) X(ThreadStack) X(TextAsset) X(GarbageCollector) X(GLib) X(GLibImage) X(Mono) \
    X(MonoCode) X(BaseObject) X(Resource) X(Renderer) X(Transform) X(File) X(TempOverflow) \
    X(Network) X(WebCam) X(Profiler) X(MemoryProfiler) X(MemoryProfilerString) X(Skinning) \
    X(Terrain) X(Shadow) X(STL) X(String) X(StaticString) X(DynamicArray) X(UTF16String) \
    X(Utility) X(Curl) X(PoolAlloc) X(Navigation) X(AssetServerCache) X(TypeTree) \
    X(ScriptManager) X(Substance) X(Sprites) X(EditorGui) X(EditorUtility) X(VersionControl) \
    X(UndoBuffer) X(AssetDatabase) X(PreviewImage) X(FBXImporter) X(WiiDefault1) X(WiiDefault2) \
    X(WiiRVLAux1) X(WiiRVLAux2) X(WiiRenderTexture) X(WiiStrapReminder) X(WiiHBM) X(WiiMovie) \
    X(WiiInput) X(WiiNand) X(WiiVI) X(WiiSkinning) X(WiiPThreads) X(PS3VideoMemory) \
    X(PS3RingBuffers) X(PS3RSXBuffers) X(PS3DelayedRelease) X(WinRTTLS)

#define KESTO_LABEL_NAME(name) #name,
// Adjacent string literals join, so Default becomes DefaultTemp in the second run.
#define KESTO_TEMP_LABEL_NAME(name) #name "Temp",

// Index 0 is Default, 88 the separator and 89 DefaultTemp.
static const char* const kMemoryLabelNames[] = {
    KESTO_MEMORY_LABEL_NAMES(KESTO_LABEL_NAME)
    "MemLabelSeperator",
    KESTO_MEMORY_LABEL_NAMES(KESTO_TEMP_LABEL_NAME)
};

// Catches a missing or extra name (88 + 1 + 88 = 177), but not two names in swapped places.
static_assert(sizeof(kMemoryLabelNames) / sizeof(kMemoryLabelNames[0]) == kMemLabelCount, "one name per label");

const char* GetMemoryLabelName(int label)
{
    return label >= 0 && label < kMemLabelCount ? kMemoryLabelNames[label] : "Custom";
}
