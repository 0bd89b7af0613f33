/*
 * Supplies the constructor, destructor and class registration of CGProgram; its data handling
 * comes from TextAsset.
 */
#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"

CGProgram::CGProgram(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

CGProgram::~CGProgram() {}

KESTO_IMPLEMENT_OBJECT_CLASS(CGProgram)
KESTO_IMPLEMENT_CLASS_REGISTRATION(CGProgram, nullptr, nullptr, nullptr)
