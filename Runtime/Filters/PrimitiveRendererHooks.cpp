/*
 * Installs the two functions through which a new primitive's mesh and material reach its
 * components. Both test the component's class before casting and ignore one of another kind; a
 * null object is passed on as instance ID 0.
 */
#include "Runtime/Filters/PrimitiveRendererHooks.h"

#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    void SetPrimitiveMesh(Kesto::Component& filter, Object* mesh)
    {
        if (filter.IsDerivedFrom(MeshFilter::GetClassIDStatic()))
            static_cast<MeshFilter&>(filter).SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
    }

    void SetPrimitiveMaterial(Kesto::Component& component, Object* material, int index)
    {
        if (!component.IsDerivedFrom(Renderer::GetClassIDStatic()))
            return;
        Renderer& renderer = static_cast<Renderer&>(component);
        // SetMaterial rejects an index past the end, so the array grows first: index 2 on a
        // one-slot renderer makes three slots.
        if (index >= renderer.GetMaterialCount())
            renderer.SetMaterialCount(index + 1);
        renderer.SetMaterial(PPtr<Kesto::Material>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0), index);
    }
}

void SetPrimitiveRendererHooks(PrimitiveHooks& hooks)
{
    hooks.setSharedMesh = &SetPrimitiveMesh;
    hooks.setMaterial = &SetPrimitiveMaterial;
}
