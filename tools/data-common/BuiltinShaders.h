#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class Shader;
class ScriptMapper;

// A shader text built into the program (tools/data-builder/Shaders), by its file name.
struct BuiltinShaderText
{
    const char* file;
    const char* text;
    size_t length;
};
extern const BuiltinShaderText kBuiltinShaderTexts[];
extern const size_t kBuiltinShaderTextCount;
// Null for a file that is not built in.
const BuiltinShaderText* FindBuiltinShaderText(const char* file);

// A shader asset of the text under the object name. Parsed, it knows its declared name and
// properties at once, so that materials made of it keep the values set on them; unparsed, it is
// parsed when the player loads it. Null when the object cannot be made.
Shader* MakeShaderAsset(const std::string& text, const char* name, bool parse);

// Every built-in shader of the built-in resources file, made and parsed once a process, with its
// local ID there: the hidden ones the render loops and the GUI find by name (depth textures, the
// pre-pass lighting and shadow collection, the depth-and-normals combination, the blit copy, the
// clear, the flare and halo, the two blurs of the screen-space shadows, the GUI's four), the
// font's (10101), the three a game names by text: "Diffuse" (7, lit per pixel by the scene's
// lights, _Color and _MainTex), "Transparent/Diffuse" (20, Diffuse blended by its alpha in the
// transparent queue) and "VertexLit" (3, lit per vertex by the device's lights, _Color and
// _MainTex), and the terrain's, which its renderers find by name (10500-10505): the splat passes
// "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" and "-AddPass" (four layers each, _Control
// and _Splat0-3, tagged "SplatCount" "4"), the detail shaders
// "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Vertexlit" and "WavingDoublePass"
// (_MainTex, _WaveAndDistance) and the tree billboard "Hidden/TerrainEngine/BillboardTree"
// (_MainTex, _TreeBillboardCameraRight and _TreeBillboardCameraUp), and the trees' a game names
// (10506-10509): "Nature/Soft Occlusion Bark" and "Nature/Soft Occlusion Leaves" (_Color, _MainTex,
// the leaves' _Cutoff; lit by the terrain's tree lights and the ambient light), each with its
// "BillboardShader" dependency, "Hidden/Nature/Soft Occlusion Bark Billboard" and "... Leaves
// Billboard", which draw the tree's picture for its far billboards. Parsing needs the graphics
// device.
const std::vector<ObjectToWrite>& GetBuiltinShaders();
// The built-in shader of that declared name ("Diffuse", "Hidden/BlitCopy"...); null for another.
Shader* FindBuiltinShader(const char* name);
// Its local ID in the built-in resources file; 0 for another name.
int32_t GetBuiltinShaderLocalID(const char* name);

// Lists every built-in shader in the script mapper by its declared name, but for a name the
// mapper already lists (a game's own shader of that name keeps its place).
void ListBuiltinShaders(ScriptMapper& mapper);
// The script mapper among the objects; null when there is none.
ScriptMapper* FindScriptMapper(const std::vector<ObjectToWrite>& objects);
// The built-in shaders (GetBuiltinShaders), listed in the script mapper among mainData
// (ListBuiltinShaders).
const std::vector<ObjectToWrite>& MakeBuiltinShaders(std::vector<ObjectToWrite>& mainData);
