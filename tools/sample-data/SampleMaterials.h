#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// "Sample Material" on the shader "Sample/Unlit Color" (found among the objects by its asset
// name) with a saved colour and a saved float the shader does not declare, and a small compute
// shader; "Transparent Tint Material" on "Sample/Transparent Tint" with a half-transparent red and
// the shared assets' "Sample Checker"; local IDs 1300 and on.
void AddSampleMaterials(std::vector<ObjectToWrite>& objects, const std::vector<ObjectToWrite>& sharedAssets);
