/*
 * Holds the surface properties of a material and turns those of two touching shapes into the
 * friction and restitution of a Bullet contact point. Setters go through one gate that rejects
 * changes after release and reports bad values, so a failed call leaves the descriptor as it was.
 * The contact callback later reads the descriptors through the scene's material table, combines
 * them, and may also set the friction directions. It relies on the ranges kept by the setters and
 * does not check them again.
 */
#include "Platform/PhysicsKit/KitInternal.h"

namespace PhysicsKit
{
    // Reports the failure itself, so a caller just returns on false. Zero lies in both ranges, so
    // setters of non-float values pass 0 to test only for release.
    bool Material::Check(const char* what, float value, bool unitRange) const
    {
        if (m_Released)
        {
            KIT_ERROR("%s: the material was released", what);
            return false;
        }
        if (!IsFinite(value) || value < 0 || (unitRange && value > 1))
        {
            KIT_BAD_PARAM("%s: value %g out of range", what, double(value));
            return false;
        }
        return true;
    }

    // Takes the descriptor whole or not at all: one invalid field leaves all the old values in
    // place.
    void Material::loadFromDesc(const MaterialDesc& desc)
    {
        if (m_Released)
        {
            KIT_ERROR("loadFromDesc: the material was released");
            return;
        }
        if (!desc.isValid())
        {
            KIT_BAD_PARAM("loadFromDesc: invalid material descriptor");
            return;
        }
        m_Desc = desc;
    }

    void Material::saveToDesc(MaterialDesc& desc) const
    {
        desc = m_Desc;
    }

// The body expands inside each setter, so __func__ names that setter in the error text. Passing
// true for unit caps the value at 1.
#define MATERIAL_FLOAT(Name, field, unit)                    \
    void Material::set##Name(float value)                    \
    {                                                        \
        if (Check(__func__, value, unit))                    \
            m_Desc.field = value;                            \
    }                                                        \
    float Material::get##Name() const { return m_Desc.field; }

    MATERIAL_FLOAT(DynamicFriction, dynamicFriction, false)
    MATERIAL_FLOAT(StaticFriction, staticFriction, false)
    MATERIAL_FLOAT(Restitution, restitution, true)
    MATERIAL_FLOAT(DynamicFrictionV, dynamicFrictionV, false)
    MATERIAL_FLOAT(StaticFrictionV, staticFrictionV, false)

    void Material::setDirOfAnisotropy(const Vec3& direction)
    {
        if (!Check(__func__, 0, false))
            return;
        // Only finiteness is required; length is free, and ContactAdded copes with a zero vector.
        if (!IsFinite(direction))
        {
            KIT_BAD_PARAM("setDirOfAnisotropy: the direction is not finite");
            return;
        }
        m_Desc.dirOfAnisotropy = direction;
    }

    Vec3 Material::getDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }

    void Material::setFlags(uint32_t flags)
    {
        if (Check(__func__, 0, false))
            m_Desc.flags = flags;
    }

    uint32_t Material::getFlags() const { return m_Desc.flags; }

    void Material::setFrictionCombineMode(int mode)
    {
        if (!Check(__func__, 0, false))
            return;
        // The range test needs kCombineAverage to stay the lowest mode and kCombineMax the
        // highest.
        if (mode < kCombineAverage || mode > kCombineMax)
        {
            KIT_BAD_PARAM("setFrictionCombineMode: unknown mode %d", mode);
            return;
        }
        m_Desc.frictionCombineMode = mode;
    }

    int Material::getFrictionCombineMode() const { return m_Desc.frictionCombineMode; }

    void Material::setRestitutionCombineMode(int mode)
    {
        if (!Check(__func__, 0, false))
            return;
        if (mode < kCombineAverage || mode > kCombineMax)
        {
            KIT_BAD_PARAM("setRestitutionCombineMode: unknown mode %d", mode);
            return;
        }
        m_Desc.restitutionCombineMode = mode;
    }

    int Material::getRestitutionCombineMode() const { return m_Desc.restitutionCombineMode; }

    namespace
    {
        // With 0.5 and 0.4, multiply gives 0.2, while the default, averaging, gives 0.45.
        float Combine(int mode, float a, float b)
        {
            switch (mode)
            {
                case kCombineMin: return btMin(a, b);
                case kCombineMultiply: return a * b;
                case kCombineMax: return btMax(a, b);
                default: return (a + b) * 0.5f;
            }
        }

        // An index past the table or an empty slot falls back to material 0, so that slot must
        // always be filled.
        const MaterialDesc& MaterialOf(const ShapeImpl& s)
        {
            const SceneImpl& scene = *s.actor->scene;
            const Material* m = s.material < scene.materials.size() ? scene.materials[s.material] : nullptr;
            return m ? m->desc() : scene.materials[0]->desc();
        }
    }

    // Friction and restitution of a new contact from the two shapes' materials: the higher
    // combine mode of the two wins.
    bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
        const btCollisionObjectWrapper* wrap1, int, int)
    {
        // A height field's contacts come from the triangles Bullet makes of it: their shape is the
        // field one wrapper up.
        auto shapeOf = [](const btCollisionObjectWrapper* wrap) -> const ShapeImpl* {
            for (; wrap != nullptr; wrap = wrap->m_parent)
                if (const ShapeImpl* s = ShapeOf(wrap->getCollisionShape()))
                    return s;
            return nullptr;
        };
        const ShapeImpl* s0 = shapeOf(wrap0);
        const ShapeImpl* s1 = shapeOf(wrap1);
        // Without both shapes there are no materials to combine, so the point keeps the values it
        // came with.
        if (s0 == nullptr || s1 == nullptr)
            return false;
        const MaterialDesc& m0 = MaterialOf(*s0);
        const MaterialDesc& m1 = MaterialOf(*s1);
        const int frictionMode = btMax(m0.frictionCombineMode, m1.frictionCombineMode);
        const int restitutionMode = btMax(m0.restitutionCombineMode, m1.restitutionCombineMode);
        point.m_combinedRestitution = Combine(restitutionMode, m0.restitution, m1.restitution);
        // One shape with the flag is enough. Restitution is already set by now, and the friction
        // directions are left alone.
        if ((m0.flags | m1.flags) & kMaterialDisableFriction)
        {
            point.m_combinedFriction = 0;
            return true;
        }
        point.m_combinedFriction = Combine(frictionMode, m0.dynamicFriction, m1.dynamicFriction);
        // Anisotropic friction: the first friction direction follows the material's direction
        // in its shape's frame.
        const MaterialDesc* aniso = (m0.flags & kMaterialAnisotropic) ? &m0 : (m1.flags & kMaterialAnisotropic) ? &m1 : nullptr;
        // If both materials are anisotropic, the first shape's direction wins.
        if (aniso)
        {
            const ShapeImpl& owner = aniso == &m0 ? *s0 : *s1;
            const btVector3 n = point.m_normalWorldOnB;
            btVector3 dir = owner.WorldTransform().getBasis() * ToBt(aniso->dirOfAnisotropy);
            // Removes the part along the normal so that friction acts in the contact plane: normal
            // (0,1,0) and direction (1,1,0) leave (1,0,0).
            dir -= n * n.dot(dir);
            // A zero direction, or one almost parallel to the normal, leaves nothing to normalize,
            // so the point's own directions stay.
            if (dir.length2() > 1e-8f)
            {
                point.m_lateralFrictionDir1 = dir.normalized();
                point.m_lateralFrictionDir2 = n.cross(point.m_lateralFrictionDir1);
                // Without this flag Bullet would compute its own friction directions and ignore
                // these two.
                point.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
            }
        }
        return true;
    }
}
