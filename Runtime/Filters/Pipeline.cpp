/*
 * Registers the Pipeline class without initialise, post-initialise or cleanup callbacks.
 */
#include "Runtime/Filters/Pipeline.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"

KESTO_IMPLEMENT_OBJECT_CLASS(Pipeline)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Pipeline, nullptr, nullptr, nullptr)
