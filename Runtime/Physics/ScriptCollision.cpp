/*
 * Builds the managed collision object that scripts receive from a native collision record, told
 * from the receiver's side. The installed service callback takes an untyped record and passes it
 * on to the conversion, which writes straight into managed memory at field offsets. Those offsets
 * are looked up by name in the loaded engine image and cached until a different image appears. If
 * the image, a class or a field is not found, the result is null instead of a partly filled
 * object.
 */
#include "Runtime/Physics/ScriptCollision.h"

#include <cstring>
#include <mutex>
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsMessages.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    // Offsets of the managed records' fields, from the instance start (class) or value start (struct).
    struct CollisionLayout
    {
        // The cache key: the offsets below belong to this image and are dropped when another one
        // is loaded.
        MonoImage* image = nullptr;
        MonoClass* collisionClass = nullptr;
        MonoClass* contactClass = nullptr;
        int relativeVelocity = -1, rigidbody = -1, collider = -1, contacts = -1;
        int point = -1, normal = -1, thisCollider = -1, otherCollider = -1;
        int contactSize = 0;
        bool valid = false;
    };

    // Mono counts the object header in the offsets of struct fields too, but array elements have
    // none. Callers pass the header size for a struct and 0 for a class; with a 16-byte header a
    // struct's first field goes from 16 to 0. A missing class or field gives -1.
    int FieldOffset(MonoClass* klass, const char* name, int header)
    {
        MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
        return field != nullptr ? int(mono_field_get_offset(field)) - header : -1;
    }

    const CollisionLayout* GetLayout()
    {
        static std::mutex lock;
        static CollisionLayout layout;
        MonoImage* image = mono_image_loaded("KestoEngine");
        std::lock_guard<std::mutex> guard(lock);
        // A failed lookup is remembered as well: the image is stored before the search, so the
        // names are not searched again until the image changes.
        if (image == layout.image)
            return layout.valid ? &layout : nullptr;
        layout = CollisionLayout();
        layout.image = image;
        if (image == nullptr)
            return nullptr;
        layout.collisionClass = mono_class_from_name(image, "KestoEngine", "Collision");
        layout.contactClass = mono_class_from_name(image, "KestoEngine", "ContactPoint");
        if (layout.collisionClass == nullptr || layout.contactClass == nullptr)
            return nullptr;
        const int header = int(sizeof(MonoObject));
        layout.relativeVelocity = FieldOffset(layout.collisionClass, "m_RelativeVelocity", 0);
        layout.rigidbody = FieldOffset(layout.collisionClass, "m_Rigidbody", 0);
        layout.collider = FieldOffset(layout.collisionClass, "m_Collider", 0);
        layout.contacts = FieldOffset(layout.collisionClass, "m_Contacts", 0);
        layout.point = FieldOffset(layout.contactClass, "m_Point", header);
        layout.normal = FieldOffset(layout.contactClass, "m_Normal", header);
        layout.thisCollider = FieldOffset(layout.contactClass, "m_ThisCollider", header);
        layout.otherCollider = FieldOffset(layout.contactClass, "m_OtherCollider", header);
        layout.contactSize = mono_class_value_size(layout.contactClass, nullptr);
        // Besides finding all fields, the element must have room for two vectors and two
        // references: 2 * 12 + 2 * 8 = 40 bytes with 8-byte pointers.
        layout.valid = layout.relativeVelocity >= 0 && layout.rigidbody >= 0 && layout.collider >= 0 && layout.contacts >= 0 &&
            layout.point >= 0 && layout.normal >= 0 && layout.thisCollider >= 0 && layout.otherCollider >= 0 &&
            layout.contactSize >= int(2 * sizeof(Vector3f) + 2 * sizeof(void*));
        return layout.valid ? &layout : nullptr;
    }

    void StoreReference(char* slot, Object* object)
    {
        // References go through the write barrier so that the garbage collector learns of them; a
        // plain copy would do only for the vectors.
        mono_gc_wbarrier_generic_store(slot, object != nullptr ? ScriptingObjectOfObject(object) : nullptr);
    }

    ScriptingObjectPtr CreateFromRecord(const void* record)
    {
        return record != nullptr ? CreateScriptCollision(*static_cast<const Collision*>(record)) : nullptr;
    }
}

ScriptingObjectPtr CreateScriptCollision(const Collision& collision)
{
    const CollisionLayout* layout = GetLayout();
    if (layout == nullptr)
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    MonoObject* managed = mono_object_new(domain, layout->collisionClass);
    if (managed == nullptr)
        return nullptr;
    char* base = reinterpret_cast<char*>(managed);
    // The receiver is side 1 while swapped: the other party is side 0.
    const bool swapped = collision.swapped;
    // The sign turns on the opposite condition to the normals below: (0, -3, 0) becomes (0, 3, 0)
    // for side 0 and stays as it is for side 1.
    const Vector3f velocity = swapped ? collision.relativeVelocity : -collision.relativeVelocity;
    memcpy(base + layout->relativeVelocity, &velocity, sizeof(velocity));
    StoreReference(base + layout->rigidbody, swapped ? collision.rigidbody0 : collision.rigidbody1);
    StoreReference(base + layout->collider, swapped ? collision.collider0 : collision.collider1);
    const size_t count = collision.contacts.size();
    MonoArray* contacts = mono_array_new(domain, layout->contactClass, count);
    // Without an array the object is still returned, with its contacts field left null.
    if (contacts != nullptr)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const ContactRecord& contact = collision.contacts[i];
            // The contacts are structs stored inline, so the stride is the struct's size and the
            // offsets count from the element itself.
            char* element = mono_array_addr_with_size(contacts, layout->contactSize, i);
            const Vector3f normal = swapped ? -contact.normal : contact.normal;
            memcpy(element + layout->point, &contact.point, sizeof(Vector3f));
            memcpy(element + layout->normal, &normal, sizeof(Vector3f));
            // The two colliders change places for side 1, so that a script finds its own collider
            // in the first field.
            StoreReference(element + layout->thisCollider, swapped ? contact.otherCollider : contact.thisCollider);
            StoreReference(element + layout->otherCollider, swapped ? contact.thisCollider : contact.otherCollider);
        }
        mono_gc_wbarrier_generic_store(base + layout->contacts, reinterpret_cast<MonoObject*>(contacts));
    }
    return managed;
}

void InstallScriptCollisionService()
{
    ScriptPhysicsServices services;
    // The callback is handed over as a plain function pointer; the other members of the struct
    // keep their defaults.
    services.createManagedCollision = &CreateFromRecord;
    SetScriptPhysicsServices(services);
}
