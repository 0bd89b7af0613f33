/*
 * Creates the preload list's vector with an allocator for the object's own memory label, and
 * supplies the class's registration code.
 */
#include "Runtime/Misc/PreloadData.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"

PreloadData::PreloadData(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Assets(stl_allocator<PPtr<Object> >(label))
{
}

PreloadData::~PreloadData() {}

KESTO_IMPLEMENT_OBJECT_CLASS(PreloadData)
KESTO_IMPLEMENT_CLASS_REGISTRATION(PreloadData, nullptr, nullptr, nullptr)
