/*
 * Keeps two lookup tables: stored type names to the current names they may be read as, and a class
 * with its current field name to that field's old names. The Register functions fill them one pair
 * at a time or from the constant arrays below, and the Is functions query them. Keys are char
 * pointers compared by text, so a lookup may use any buffer, while registered strings must outlive
 * their entries. All functions share one table object without a lock, so callers must not register
 * and query concurrently.
 */
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace
{
// The default ordering of const char* compares addresses, which would miss the same name held in
// another buffer.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};

// Compares the class first and the field only on a tie, so equal field names in two classes stay
// separate keys.
struct ClassFieldLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        int c = strcmp(a.first, b.first);
        if (c != 0)
            return c < 0;
        return strcmp(a.second, b.second) < 0;
    }
};

struct TransferNameConversions
{
    // Keyed by old name, and one old name may have several targets: "Vector3f" leads to both
    // "Vector2f" and "Vector4f".
    std::multimap<const char*, const char*, CStringLess> typeConversions;
    // Runs the other way from typeConversions: the key holds the current field name and the set
    // holds its old names.
    std::map<std::pair<const char*, const char*>, std::set<const char*, CStringLess>, ClassFieldLess> fieldRenames;
};

TransferNameConversions& Conversions()
{
    // Created on first use and never deleted, so calls made during static destruction still find
    // the tables.
    static TransferNameConversions* conversions = new TransferNameConversions();
    return *conversions;
}

struct TypeConversion
{
    const char* oldName;
    const char* newName;
};

// Each row is one-way and rows are not chained: "vector_map" to "map" and "map" to "vector"
// together do not allow "vector_map" to "vector". The tests check the number of rows.
const TypeConversion kPersistentManagerTypeConversions[] = {
    { "PPtr<TransformComponent>", "PPtr<Transform>" },
    { "PPtr<FileTexture>", "PPtr<Texture2D>" },
    { "PPtr<FileTexture>", "PPtr<Texture>" },
    { "PPtr<Animation>", "PPtr<AnimationClip>" },
    { "PPtr<GOComponent>", "PPtr<Component>" },
    { "PPtr<Script>", "PPtr<TextAsset>" },
    { "UniqueIdentifier", "GUID" },
    { "Vector3f", "Vector2f" },
    { "Vector3f", "Vector4f" },
    { "vector_set", "set" },
    { "vector_map", "map" },
    { "map", "vector" },
    { "set", "vector" },
    { "list", "vector" },
    { "deque", "vector" },
    { "dynamic_array", "vector" },
    { "TypelessData", "dynamic_array" },
    { "tricky_vector", "vector" },
    { "PPtr<DataTemplate>", "PPtr<Prefab>" },
    { "PPtr<EditorExtension>", "PPtr<Object>" },
    { "GUIStyle", "vector" },
    { "Generic Mono", "GUIStyle" },
    { "Generic Mono", "RectOffset" },
    { "Generic Mono", "GUIStyleState" },
    { "PPtr<$Texture2D>", "PPtr<Texture2D>" },
    { "PPtr<$Font>", "PPtr<Font>" },
    { "PPtr<AvatarBodyMask>", "PPtr<AvatarMask>" },
    { "AvatarSkeletonMaskElement", "TransformMaskElement" },
};

struct ClassTypeConversion
{
    const char* className;
    const char* oldName;
    const char* newName;
};

const ClassTypeConversion kClassTypeConversions[] = {
    { "MeshFilter", "PPtr<LodMesh>", "PPtr<Mesh>" },
};

struct FieldRename
{
    const char* className;
    const char* oldName;
    const char* newName;
};

// Rows of one class need not be adjacent, because registration scans the whole array.
const FieldRename kFieldRenames[] = {
    { "Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics" },
    { "Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible" },
    { "AnimationClip", "m_UseCompression", "m_Compressed" },
    { "Camera", "is ortho graphic", "orthographic" },
    { "OcclusionArea", "m_Resolution", "m_TargetResolution" },
    { "Projector", "m_IsOrthoGraphic", "m_Orthographic" },
    { "Projector", "m_OrthoGraphicSize", "m_OrthographicSize" },
    { "RenderSettings", "m_Ambient", "m_AmbientLight" },
    { "PhysicMaterial", "bouncyness", "bounciness" },
    { "PhysicsManager", "m_BounceTreshold", "m_BounceThreshold" },
    { "SkinnedMeshRenderer", "m_LodMesh", "m_Mesh" },
    { "SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen" },
    { "MeshFilter", "m_LodMesh", "m_Mesh" },
    { "LineRenderer", "m_WorldSpace", "m_UseWorldSpace" },
    { "GUISkin", "customStyles", "m_CustomStyles" },
    { "PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb" },
    { "PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb" },
};
} // namespace

void RegisterAllowTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    Conversions().typeConversions.insert(std::make_pair(oldTypeName, newTypeName));
}

void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName)
{
    // The first old name for a field creates its set; later ones join it, and a repeated name
    // changes nothing.
    Conversions().fieldRenames[std::make_pair(className, newFieldName)].insert(oldFieldName);
}

void ClearTransferNameConversions()
{
    Conversions().typeConversions.clear();
    Conversions().fieldRenames.clear();
}

bool IsTypeNameConversionAllowed(const char* oldTypeName, const char* newTypeName)
{
    // The multimap is sorted by old name only, so the new name is searched for among the entries
    // sharing that key.
    auto range = Conversions().typeConversions.equal_range(oldTypeName);
    for (auto it = range.first; it != range.second; ++it)
        if (strcmp(it->second, newTypeName) == 0)
            return true;
    return false;
}

bool IsOldFieldName(const char* className, const char* newFieldName, const char* oldFieldName)
{
    auto& renames = Conversions().fieldRenames;
    // Uses find rather than operator[], which would insert an empty set and keep the caller's
    // pointers, possibly to a temporary buffer, as a key.
    auto it = renames.find(std::make_pair(className, newFieldName));
    return it != renames.end() && it->second.count(oldFieldName) != 0;
}

size_t GetTypeNameConversionCount()
{
    return Conversions().typeConversions.size();
}

// Counts old names, not fields: one field with two old names adds 2.
size_t GetFieldRenameCount()
{
    size_t count = 0;
    for (const auto& entry : Conversions().fieldRenames)
        count += entry.second.size();
    return count;
}

// A second call without a clear adds all rows again; the count doubles but lookups answer the
// same.
void RegisterPersistentManagerTypeNameConversions()
{
    for (const TypeConversion& c : kPersistentManagerTypeConversions)
        RegisterAllowTypeNameConversion(c.oldName, c.newName);
}

// className must not be null, since strcmp reads it. The result counts matching rows, not new
// entries: a second call for "MeshFilter" again returns 2, although the rename set does not grow.
int RegisterBuiltinNameConversions(const char* className)
{
    int count = 0;
    for (const ClassTypeConversion& c : kClassTypeConversions)
        if (strcmp(c.className, className) == 0)
        {
            RegisterAllowTypeNameConversion(c.oldName, c.newName);
            ++count;
        }
    for (const FieldRename& r : kFieldRenames)
        if (strcmp(r.className, className) == 0)
        {
            RegisterFieldRename(r.className, r.oldName, r.newName);
            ++count;
        }
    return count;
}
