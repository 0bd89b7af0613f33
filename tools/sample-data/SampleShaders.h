#pragma once

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class Shader;

// The sample shaders (local IDs 1200 and on) and the script mapper's list of every sample shader,
// the given ones included. The script mapper is the manager of that class among the objects.
void AddSampleShaders(const char* sourceFolder, const std::vector<Shader*>& existing, std::vector<TestObjectToWrite>& objects);
// A shader asset holding the file's text under the name; null when the file cannot be read.
Shader* MakeSampleShaderFromFile(const std::string& path, const char* name);
// Lists the shader under the name in the script mapper among the objects.
void AddSampleShaderToMapper(Shader* shader, const char* name, std::vector<TestObjectToWrite>& objects);
