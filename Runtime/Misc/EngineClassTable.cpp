/*
 * Answers questions about the engine's native classes from two constant tables that share no
 * index. The first is keyed by ClassID and sorted, so a lookup by ID is a binary search; the
 * second is keyed by class name and unsorted, so a lookup by name scans it row by row. A caller
 * who starts from an ID finds the entry first and passes its name on to get the callback flags.
 * Nothing here changes at run time, so there is no set-up call and no order of calls to respect.
 */
#include "Runtime/Misc/EngineClassTable.h"

#include <cstring>

namespace
{
// Rows must stay in ascending ClassID order without duplicates, because FindEngineClassEntry
// bisects this array. Gaps between IDs are fine. A new row needs kEngineClassCount raised with it:
// too many rows fail to compile, while too few leave zero-filled rows with ID 0 and a null name at
// the end, which breaks the order. The base is a ClassID and not an index, and may stand further
// down, as for GameObject with base 18. Following bases ends at -1: Cubemap 89 goes to 28, 27,
// 130, 18, 0 and then -1.
const EngineClassEntry kEngineClasses[kEngineClassCount] = {
    { 0, "Object", -1, true },
    { 1, "GameObject", 18, false },
    { 2, "Component", 18, false },
    { 3, "LevelGameManager", 9, true },
    { 4, "Transform", 2, false },
    { 5, "TimeManager", 6, false },
    { 6, "GlobalGameManager", 9, true },
    { 8, "Behaviour", 2, true },
    { 9, "GameManager", 0, true },
    { 11, "AudioManager", 6, false },
    { 12, "ParticleAnimator", 2, false },
    { 13, "InputManager", 6, false },
    { 15, "EllipsoidParticleEmitter", 88, false },
    { 17, "Pipeline", 2, false },
    { 18, "EditorExtension", 0, false },
    { 20, "Camera", 8, false },
    { 21, "Material", 130, false },
    { 23, "MeshRenderer", 25, false },
    { 25, "Renderer", 2, true },
    { 26, "ParticleRenderer", 25, false },
    { 27, "Texture", 130, true },
    { 28, "Texture2D", 27, false },
    { 29, "SceneSettings", 3, false },
    { 30, "GraphicsSettings", 6, false },
    { 33, "MeshFilter", 2, false },
    { 41, "OcclusionPortal", 2, false },
    { 43, "Mesh", 130, false },
    { 45, "Skybox", 8, false },
    { 47, "QualitySettings", 6, false },
    { 48, "Shader", 49, false },
    { 49, "TextAsset", 130, false },
    { 54, "Rigidbody", 2, false },
    { 55, "PhysicsManager", 6, false },
    { 56, "Collider", 2, true },
    { 57, "Joint", 2, true },
    { 59, "HingeJoint", 57, false },
    { 64, "MeshCollider", 56, false },
    { 65, "BoxCollider", 56, false },
    { 71, "AnimationManager", 6, false },
    { 72, "ComputeShader", 130, false },
    { 74, "AnimationClip", 207, false },
    { 75, "ConstantForce", 8, false },
    { 76, "WorldParticleCollider", 2, false },
    { 78, "TagManager", 6, false },
    { 81, "AudioListener", 180, false },
    { 82, "AudioSource", 180, false },
    { 83, "AudioClip", 130, false },
    { 84, "RenderTexture", 27, false },
    { 87, "MeshParticleEmitter", 88, false },
    { 88, "ParticleEmitter", 2, true },
    { 89, "Cubemap", 28, false },
    { 90, "Avatar", 130, false },
    { 91, "AnimatorController", 93, false },
    { 92, "GUILayer", 8, false },
    { 93, "RuntimeAnimatorController", 130, false },
    { 94, "ScriptMapper", 6, false },
    { 95, "Animator", 8, false },
    { 96, "TrailRenderer", 25, false },
    { 98, "DelayedCallManager", 6, false },
    { 102, "TextMesh", 2, false },
    { 104, "RenderSettings", 3, false },
    { 108, "Light", 8, false },
    { 109, "CGProgram", 49, false },
    { 111, "Animation", 8, false },
    { 114, "MonoBehaviour", 8, false },
    { 115, "MonoScript", 49, false },
    { 116, "MonoManager", 6, false },
    { 117, "Texture3D", 27, false },
    { 119, "Projector", 8, false },
    { 120, "LineRenderer", 25, false },
    { 121, "Flare", 130, false },
    { 122, "Halo", 8, false },
    { 123, "LensFlare", 8, false },
    { 124, "FlareLayer", 8, false },
    { 125, "HaloLayer", 8, false },
    { 126, "NavMeshLayers", 6, false },
    { 127, "HaloManager", 3, false },
    { 128, "Font", 130, false },
    { 129, "PlayerSettings", 6, false },
    { 130, "NamedObject", 18, true },
    { 131, "GUITexture", 133, false },
    { 132, "GUIText", 133, false },
    { 133, "GUIElement", 8, true },
    { 134, "PhysicMaterial", 130, false },
    { 135, "SphereCollider", 56, false },
    { 136, "CapsuleCollider", 56, false },
    { 137, "SkinnedMeshRenderer", 25, false },
    { 138, "FixedJoint", 57, false },
    { 140, "RaycastCollider", 56, false },
    { 141, "BuildSettings", 6, false },
    { 142, "AssetBundle", 130, false },
    { 143, "CharacterController", 56, false },
    { 144, "CharacterJoint", 57, false },
    { 145, "SpringJoint", 57, false },
    { 146, "WheelCollider", 56, false },
    { 147, "ResourceManager", 6, false },
    { 148, "NetworkView", 8, false },
    { 149, "NetworkManager", 6, false },
    { 150, "PreloadData", 130, false },
    { 153, "ConfigurableJoint", 57, false },
    { 154, "TerrainCollider", 56, false },
    { 155, "MasterServerInterface", 6, false },
    { 156, "TerrainData", 130, false },
    { 157, "LightmapSettings", 3, false },
    { 158, "WebCamTexture", 27, false },
    { 160, "InteractiveCloth", 183, false },
    { 161, "ClothRenderer", 25, false },
    { 163, "SkinnedCloth", 183, false },
    { 164, "AudioReverbFilter", 181, false },
    { 165, "AudioHighPassFilter", 181, false },
    { 166, "AudioChorusFilter", 181, false },
    { 167, "AudioReverbZone", 8, false },
    { 168, "AudioEchoFilter", 181, false },
    { 169, "AudioLowPassFilter", 181, false },
    { 170, "AudioDistortionFilter", 181, false },
    { 180, "AudioBehaviour", 8, true },
    { 181, "AudioFilter", 8, true },
    { 182, "WindZone", 8, false },
    { 183, "Cloth", 8, true },
    { 184, "SubstanceArchive", 130, false },
    { 185, "ProceduralMaterial", 21, false },
    { 186, "ProceduralTexture", 27, false },
    { 191, "OffMeshLink", 2, false },
    { 192, "OcclusionArea", 2, false },
    { 193, "Tree", 2, false },
    { 194, "NavMesh", 130, false },
    { 195, "NavMeshAgent", 8, false },
    { 196, "NavMeshSettings", 3, false },
    { 197, "LightProbes", 130, false },
    { 198, "ParticleSystem", 2, false },
    { 199, "ParticleSystemRenderer", 25, false },
    { 205, "LODGroup", 2, false },
    { 207, "Motion", 130, true },
    { 208, "NavMeshObstacle", 8, false },
    { 220, "LightProbeGroup", 8, false },
};

// Ties a class name to its kClassHas flags, which are single bits combined with OR: initialize and
// cleanup give 1 + 4 = 5, and all three give 7.
struct ClassCallbacksEntry
{
    // Compared as a whole and with case, so it has to be spelled exactly like the name the caller
    // passes. A misspelled row raises no error here; it just never matches.
    const char* name;
    int callbacks;
};

// Lists just the classes that have at least one callback; a class left out counts as having none.
// Flags are not inherited through the base ClassID: Collider has a row, BoxCollider has none and
// so gets 0. The order of rows carries no meaning as long as each name appears once, since the
// scan stops at the first match. The array takes its size from its rows, so adding one needs no
// count changed.
const ClassCallbacksEntry kClassCallbacks[] = {
    { "GameObject", kClassHasInitialize | kClassHasCleanup },
    { "Behaviour", kClassHasInitialize | kClassHasCleanup },
    { "AudioManager", kClassHasInitialize | kClassHasCleanup },
    { "InputManager", kClassHasInitialize | kClassHasCleanup },
    { "Camera", kClassHasInitialize | kClassHasCleanup },
    { "SceneSettings", kClassHasInitialize | kClassHasCleanup },
    { "GraphicsSettings", kClassHasInitialize | kClassHasCleanup },
    { "MeshFilter", kClassHasInitialize | kClassHasCleanup },
    { "QualitySettings", kClassHasInitialize | kClassHasCleanup },
    { "Rigidbody", kClassHasInitialize | kClassHasCleanup },
    { "PhysicsManager", kClassHasInitialize | kClassHasCleanup },
    { "Collider", kClassHasInitialize | kClassHasCleanup },
    { "MeshCollider", kClassHasInitialize | kClassHasCleanup },
    { "AnimationClip", kClassHasInitialize | kClassHasCleanup },
    { "AudioListener", kClassHasInitialize | kClassHasCleanup },
    { "AudioSource", kClassHasInitialize | kClassHasCleanup },
    { "AudioClip", kClassHasInitialize | kClassHasCleanup },
    { "AnimatorController", kClassHasInitialize | kClassHasCleanup },
    { "GUILayer", kClassHasInitialize | kClassHasCleanup },
    { "RuntimeAnimatorController", kClassHasInitialize | kClassHasCleanup },
    { "Animator", kClassHasInitialize | kClassHasCleanup },
    { "TextMesh", kClassHasInitialize | kClassHasCleanup },
    { "Light", kClassHasInitialize | kClassHasCleanup },
    { "Animation", kClassHasInitialize | kClassHasCleanup },
    { "MonoBehaviour", kClassHasInitialize | kClassHasCleanup },
    { "Projector", kClassHasInitialize | kClassHasCleanup },
    { "Halo", kClassHasInitialize | kClassHasCleanup },
    { "LensFlare", kClassHasInitialize | kClassHasCleanup },
    { "Font", kClassHasInitialize | kClassHasCleanup },
    { "GUITexture", kClassHasInitialize | kClassHasCleanup },
    { "PhysicMaterial", kClassHasInitialize | kClassHasCleanup },
    { "SkinnedMeshRenderer", kClassHasInitialize | kClassHasCleanup },
    { "RaycastCollider", kClassHasInitialize | kClassHasCleanup },
    { "CharacterController", kClassHasInitialize | kClassHasCleanup },
    { "WheelCollider", kClassHasInitialize | kClassHasCleanup },
    { "NetworkView", kClassHasInitialize | kClassHasCleanup },
    { "NetworkManager", kClassHasInitialize | kClassHasCleanup },
    { "ConfigurableJoint", kClassHasInitialize | kClassHasCleanup },
    { "TerrainCollider", kClassHasInitialize | kClassHasCleanup },
    { "TerrainData", kClassHasInitialize | kClassHasCleanup },
    { "OcclusionArea", kClassHasInitialize | kClassHasCleanup },
    { "Tree", kClassHasInitialize | kClassHasCleanup },
    { "NavMeshAgent", kClassHasInitialize | kClassHasCleanup },
    { "NavMeshSettings", kClassHasInitialize | kClassHasCleanup },
    { "LightProbes", kClassHasInitialize | kClassHasCleanup },
    { "ParticleSystem", kClassHasInitialize | kClassHasCleanup },
    { "LODGroup", kClassHasInitialize | kClassHasCleanup },
    { "NavMeshObstacle", kClassHasInitialize | kClassHasCleanup },
    { "Renderer", kClassHasInitialize | kClassHasPostInitialize | kClassHasCleanup },
    { "RenderSettings", kClassHasInitialize | kClassHasPostInitialize | kClassHasCleanup },
    { "PlayerSettings", kClassHasInitialize | kClassHasPostInitialize | kClassHasCleanup },
    { "SubstanceArchive", kClassHasInitialize | kClassHasPostInitialize | kClassHasCleanup },
    { "MeshRenderer", kClassHasInitialize },
    { "TrailRenderer", kClassHasInitialize },
    { "LineRenderer", kClassHasInitialize },
};
} // namespace

// Hands out the whole table for callers that walk it, in ascending ClassID order. A walk in that
// order can meet a class before its base.
const EngineClassEntry* GetEngineClassTable(size_t* count)
{
    // The count is optional; a caller that uses kEngineClassCount itself may pass null.
    if (count != nullptr)
        *count = kEngineClassCount;
    // The array has static storage, so the pointer stays valid for the whole run and the caller
    // must not free it.
    return kEngineClasses;
}

// Finds the first row whose ID is not below classID, then checks whether it is the one asked for.
// For 4 the range shrinks from 0..135 to 0..67, 0..33, 0..16, 0..8, 0..4, 3..4 and ends at index
// 4, Transform.
const EngineClassEntry* FindEngineClassEntry(int classID)
{
    size_t low = 0;
    // One past the last row, so the searched range is half open and low can end at
    // kEngineClassCount when classID is above every ID.
    size_t high = kEngineClassCount;
    // Rows before low have smaller IDs, and rows from high on have IDs equal or greater. Each turn
    // shrinks the range, so the loop ends with low == high.
    while (low < high)
    {
        size_t middle = (low + high) / 2;
        // The middle row is ruled out here, hence the + 1; without it a range of one row would
        // never shrink. In the other branch the middle row may be the match, so high stops on it
        // rather than before it.
        if (kEngineClasses[middle].classID < classID)
            low = middle + 1;
        else
            high = middle;
    }
    // The bounds test must come first: for ID 300 low is 135, one past the array. An ID in a gap
    // lands on its next larger neighbour, so 7 reaches Behaviour with ID 8 and gives null.
    return low < kEngineClassCount && kEngineClasses[low].classID == classID ? &kEngineClasses[low] : nullptr;
}

// These classes also have rows in the main table, so code that walks the table needs this test to
// tell them apart.
bool IsNavigationModuleClass(int classID)
{
    // In order: NavMeshLayers, OffMeshLink, NavMesh, NavMeshAgent, NavMeshSettings and
    // NavMeshObstacle. The list is kept by hand, so a new navigation class has to be added here as
    // well as to the table.
    return classID == 126 || classID == 191 || classID == 194 || classID == 195 || classID == 196 || classID == 208;
}

// Takes the bare class name, which must not be null because it goes straight to strcmp.
int GetEngineClassCallbacks(const char* className)
{
    for (const ClassCallbacksEntry& entry : kClassCallbacks)
        if (strcmp(entry.name, className) == 0)
            return entry.callbacks;
    // No row means no callbacks. An unknown name gives the same 0, so the result cannot tell
    // whether a class exists; FindEngineClassEntry can, by ID.
    return 0;
}
