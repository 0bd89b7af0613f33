#pragma once

#include "Runtime/BaseClasses/PPtr.h"

class Shader;
namespace Kesto { class Material; }

// The engine's own hidden material (hide flags 13) of a shader, kept in the slot: made on first
// use, and made again when the slot's material is gone or belongs to another shader. Null for a
// missing or unsupported shader.
Kesto::Material* GetHiddenMaterial(PPtr<Kesto::Material>& slot, Shader* shader);
