#pragma once

namespace Kesto { class GameObject; class Component; }
class Object;

// The managed primitive types.
enum PrimitiveType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5,
};

// A game object with a built-in mesh, a collider fitted to it and a renderer with the default
// material; null (nothing created) for any other type.
Kesto::GameObject* CreatePrimitive(int type);

// What primitive creation asks of meshes, renderers, physics and materials, which live in later
// subsystems; a null entry skips its step.
struct PrimitiveHooks
{
    // MeshFilter::SetSharedMesh (also hands the mesh to the renderer).
    void (*setSharedMesh)(Kesto::Component& meshFilter, Object* mesh);
    void (*setCapsuleHeight)(Kesto::Component& capsule, float height);
    void (*setMaterial)(Kesto::Component& renderer, Object* material, int index);
    // The one default material ("Diffuse", hide flags 13), made on first use.
    Object* (*getDefaultMaterial)();
};
void SetPrimitiveHooks(const PrimitiveHooks& hooks);
const PrimitiveHooks& GetPrimitiveHooks();
