/*
 * Keeps one material's values in a MaterialDesc, next to its index, its scene pointer and a
 * released flag. Whole descriptions go in and out through loadFromDesc and saveToDesc, single
 * values through the setter and getter pairs.
 */
#pragma once

#include "Platform/PhysicsKit/Descriptors.h"

namespace PhysicsKit
{
    class Scene;

    // A scene's surface material. Its index stays valid until it is released; index 0 is the
    // scene's default material and cannot be released.
    class Material
    {
    public:
        uint16_t getMaterialIndex() const { return m_Index; }
        bool isReleased() const { return m_Released; }

        void loadFromDesc(const MaterialDesc& desc);
        void saveToDesc(MaterialDesc& desc) const;

        void setDynamicFriction(float value);
        float getDynamicFriction() const;
        void setStaticFriction(float value);
        float getStaticFriction() const;
        void setRestitution(float value);
        float getRestitution() const;
        void setDynamicFrictionV(float value);
        float getDynamicFrictionV() const;
        void setStaticFrictionV(float value);
        float getStaticFrictionV() const;
        void setDirOfAnisotropy(const Vec3& direction);
        Vec3 getDirOfAnisotropy() const;
        void setFlags(uint32_t flags);
        uint32_t getFlags() const;
        void setFrictionCombineMode(int mode);
        int getFrictionCombineMode() const;
        void setRestitutionCombineMode(int mode);
        int getRestitutionCombineMode() const;

        // Returns a reference to the material's own description, not a copy, so it must not be
        // used after the material is destroyed.
        const MaterialDesc& desc() const { return m_Desc; }

    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend struct SceneImpl;
        friend class Scene;
        // Construction and destruction are private, so ordinary callers cannot make, copy onto the
        // stack or delete a material.
        Material() = default;
        ~Material() = default;
        bool Check(const char* what, float value, bool unitRange) const;
        Scene* m_Scene = nullptr;
        MaterialDesc m_Desc;
        // Stays 0, the default material's index, until the maker assigns another.
        uint16_t m_Index = 0;
        bool m_Released = false;
    };
}
