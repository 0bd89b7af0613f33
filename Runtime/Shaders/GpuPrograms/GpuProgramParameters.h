#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <set>

namespace ShaderLang { class PropertySheet; }

// The property names a program reads, with the bytes their values take (owned by the caller).
struct GpuProgramUsedProperties
{
    std::set<int> names;
    int bytes = 0;
    // Enters a non-built-in name; a new one adds its bytes.
    void Add(int nameID, int valueBytes);
};

// Where the values a program reads come from and go to: its uniforms by property name, its
// textures with their sampler units, its buffers and the per-draw built-ins.
class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int name;
        int index;        // uniform location
        int arraySize;
        uint8_t rowCount; // 1 for vectors
        uint8_t colCount;
    };
    struct NameIndex
    {
        int name;
        uint16_t unused;
        uint16_t position;
    };
    struct TextureParameter
    {
        int name;
        int index;
        int samplerIndex;
        int dimension;
    };
    struct BufferParameter
    {
        int name;
        int index;
    };
    // What PrepareValues records of a value that may change between draws.
    struct Dependency
    {
        int name;
        const void* source;   // null when not available now
        int offset;           // bytes into the values
        uint8_t flags;        // textures: bit 0 environment varies, bit 1 its matrix varies
    };
    struct DependencyLists
    {
        dynamic_array<Dependency> floats { kMemShader };
        dynamic_array<Dependency> vectors { kMemShader };
        dynamic_array<Dependency> matrices { kMemShader };
        dynamic_array<Dependency> textures { kMemShader };
        dynamic_array<Dependency> buffers { kMemShader };
    };

    enum State { kEmpty = 0, kNeedsPreparing = 1, kReady = 2 };

    GpuProgramParameters();

    void AddVectorParam(const char* name, int location, int components, GpuProgramUsedProperties* used);
    void AddMatrixParam(const char* name, int location, int rows, int columns, GpuProgramUsedProperties* used);
    void AddTextureParam(const char* name, int location, int samplerUnit, TextureDimension dimension, GpuProgramUsedProperties* used);
    void AddBufferParam(const char* name, int location, GpuProgramUsedProperties* used);

    void MakeReady();
    bool NeedsPreparing() const { return m_State != kReady; }
    // The value parameter of the name id, or null when the program does not read it.
    const ValueParameter* FindParam(int nameID);
    // Writes the current values, in table order, from the sheet; returns the end of the data.
    uint8_t* PrepareValues(const ShaderLang::PropertySheet* sheet, uint8_t* out, const uint8_t* bufferStart,
        DependencyLists* dependencies, bool* perDrawUpdate);

    const dynamic_array<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const dynamic_array<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    BuiltinShaderParamIndices& GetBuiltinParams() { return m_BuiltinParams; }
    const BuiltinShaderParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    int GetValuesSize() const { return m_ValuesSize; }
    int GetState() const { return m_State; }

private:
    dynamic_array<ValueParameter> m_ValueParams;
    dynamic_array<NameIndex> m_NamedParams;
    dynamic_array<TextureParameter> m_TextureParams;
    dynamic_array<BufferParameter> m_BufferParams;
    BuiltinShaderParamIndices m_BuiltinParams;
    int m_ValuesSize;
    int m_State;
};
