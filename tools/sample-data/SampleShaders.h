#pragma once

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tools/data-common/BuiltinShaders.h"

class Shader;

// The sample shaders (local IDs 1200 and on) and the script mapper's list of every sample shader,
// the given ones included. The script mapper is the manager of that class among the objects.
void AddSampleShaders(const std::vector<Shader*>& existing, std::vector<ObjectToWrite>& objects);
// The texts of the sample's shader files (tools/sample-data/Shaders), built into the writer, each
// under its path in tools/sample-data ("Shaders/UI/Depth.shader"): the writer reads no source file.
extern const BuiltinShaderText kSampleShaderTexts[];
extern const size_t kSampleShaderTextCount;
// The text of the sample shader file; null, with the reason on standard error, for another name.
const BuiltinShaderText* FindSampleShaderText(const std::string& file);
// A shader asset holding the sample shader file's text under the name; null for another file.
Shader* MakeSampleShaderFromFile(const std::string& file, const char* name);
// Lists the shader under the name in the script mapper among the objects.
void AddSampleShaderToMapper(Shader* shader, const char* name, std::vector<ObjectToWrite>& objects);
