/*
 * Collects the uniforms, textures and buffers a GPU program reads, and later writes their current
 * values into a flat byte buffer. The Add methods fill the tables and grow m_ValuesSize, while
 * vectors and matrices accepted as per-draw built-ins stay out of them. MakeReady sorts the value
 * parameters by name id, and PrepareValues then writes values, textures and buffers in that order,
 * noting what may change between draws. Adding a value or texture parameter makes the next
 * FindParam or PrepareValues call prepare again.
 */
#include "Runtime/Shaders/GpuPrograms/GpuProgramParameters.h"
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include <algorithm>
#include <cstring>

namespace
{
    const int kVectorBytes = 16;
    const int kMatrixBytes = 68;    // the count, then 16 floats
    const int kTextureBytes = 80;   // the binding record
    const int kBufferBytes = 4;

    // Default is included because a property that is not available now may be by a later draw.
    bool Varies(int source)
    {
        return source == ShaderLang::kPropertySourceGlobal || source == ShaderLang::kPropertySourceBuiltin ||
            source == ShaderLang::kPropertySourceDefault;
    }

    int NameID(const char* name) { return ShaderPropertyID(name).index; }

    // memcpy puts no alignment demand on out; the returned pointer is where the next value goes.
    template<class T>
    uint8_t* Write(uint8_t* out, const T& value)
    {
        memcpy(out, &value, sizeof(T));
        return out + sizeof(T);
    }
}

// Built-in ids start at 0x40000000 when read as unsigned. A repeated name adds nothing, so its
// first byte count stands: a vector entered twice adds 16, not 32.
void GpuProgramUsedProperties::Add(int nameID, int valueBytes)
{
    if (nameID == -1 || uint32_t(nameID) >= 0x40000000u)
        return;
    if (names.insert(nameID).second)
        bytes += valueBytes;
}

GpuProgramParameters::GpuProgramParameters()
    : m_ValueParams(kMemShader), m_NamedParams(kMemShader), m_TextureParams(kMemShader), m_BufferParams(kMemShader),
      m_ValuesSize(0), m_State(kEmpty)
{
}

void GpuProgramParameters::AddVectorParam(const char* name, int location, int components, GpuProgramUsedProperties* used)
{
    // A name taken as a per-draw built-in gets no table entry and no bytes in m_ValuesSize or
    // used.
    if (m_BuiltinParams.SetPerDrawVector(name, location, components))
        return;
    ValueParameter p = { NameID(name), location, 1, 1, uint8_t(components) };
    m_ValueParams.push_back(p);
    m_ValuesSize += kVectorBytes;
    m_State = kNeedsPreparing;
    if (used != nullptr)
        used->Add(p.name, kVectorBytes);
}

void GpuProgramParameters::AddMatrixParam(const char* name, int location, int rows, int columns, GpuProgramUsedProperties* used)
{
    if (m_BuiltinParams.SetPerDrawMatrix(name, location, rows, columns))
        return;
    ValueParameter p = { NameID(name), location, 1, uint8_t(rows), uint8_t(columns) };
    m_ValueParams.push_back(p);
    // Counts a full 4x4 matrix whatever the shape. A 3x4 one takes only 4 + 12 * 4 = 52 bytes when
    // written, so later values can start earlier than this sum suggests.
    m_ValuesSize += kMatrixBytes;
    m_State = kNeedsPreparing;
    if (used != nullptr)
        used->Add(p.name, kMatrixBytes);
}

void GpuProgramParameters::AddTextureParam(const char* name, int location, int samplerUnit, TextureDimension dimension,
    GpuProgramUsedProperties* used)
{
    TextureParameter p = { NameID(name), location, samplerUnit, int(dimension) };
    m_TextureParams.push_back(p);
    m_ValuesSize += kTextureBytes;
    m_State = kNeedsPreparing;
    if (used != nullptr)
        used->Add(p.name, 4);
}

void GpuProgramParameters::AddBufferParam(const char* name, int location, GpuProgramUsedProperties* used)
{
    BufferParameter p = { NameID(name), location };
    m_BufferParams.push_back(p);
    // m_State stays as it is, since MakeReady sorts and indexes the value parameters alone.
    m_ValuesSize += kBufferBytes;
    if (used != nullptr)
        used->Add(p.name, 4);
}

void GpuProgramParameters::MakeReady()
{
    if (m_State != kNeedsPreparing)
        return;
    m_NamedParams.clear();
    // This is also the order in which PrepareValues writes, so offsets recorded earlier may not
    // hold once a parameter is added and the table sorted again.
    std::sort(m_ValueParams.begin(), m_ValueParams.end(),
        [](const ValueParameter& a, const ValueParameter& b) { return a.name < b.name; });
    // Positions must be taken after the sort above, or they would lead FindParam to other
    // parameters.
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
    {
        NameIndex entry = { m_ValueParams[i].name, 0xFFFF, uint16_t(i) };
        m_NamedParams.push_back(entry);
    }
    std::sort(m_NamedParams.begin(), m_NamedParams.end(), [](const NameIndex& a, const NameIndex& b) { return a.name < b.name; });
    m_State = kReady;
}

// The result points into m_ValueParams, so use it only until the next vector or matrix is added.
const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindParam(int nameID)
{
    MakeReady();
    for (const NameIndex& entry : m_NamedParams)
        if (entry.name == nameID)
            return &m_ValueParams[entry.position];
    return nullptr;
}

// Recorded offsets count from bufferStart, so out may begin further along. Pass null dependencies
// to write the values without recording anything.
uint8_t* GpuProgramParameters::PrepareValues(const ShaderLang::PropertySheet* sheet, uint8_t* out, const uint8_t* bufferStart,
    DependencyLists* dependencies, bool* perDrawUpdate)
{
    MakeReady();
    for (const ValueParameter& p : m_ValueParams)
    {
        const FastPropertyName name(p.name);
        int source = 0;
        const int offset = int(out - bufferStart);
        if (p.rowCount != 1 || p.arraySize > 1)
        {
            const int count = p.arraySize * p.rowCount * p.colCount;
            int available = 0;
            // At least 16 floats are requested even for smaller shapes, but only count are
            // written, with 0 for those beyond available.
            const float* values = ShaderLang::GetMatrixForDraw(sheet, name, count > 16 ? count : 16, &available, &source);
            out = Write(out, count);
            for (int i = 0; i < count; ++i)
                out = Write(out, values != nullptr && i < available ? values[i] : 0.0f);
            // The extra 4 skips the count, so the entry leads to the floats: a matrix written at
            // offset 32 is recorded at 36.
            if (dependencies != nullptr && Varies(source))
                dependencies->matrices.push_back(
                    { p.name, source == ShaderLang::kPropertySourceDefault ? nullptr : values, offset + 4, 0 });
        }
        else if (p.colCount == 1)
        {
            const float value = ShaderLang::GetFloatForDraw(sheet, name, &source);
            // A single float still fills a 16-byte slot, matching the kVectorBytes that
            // AddVectorParam counted.
            const float vector[4] = { value, 0.0f, 0.0f, 0.0f };
            out = Write(out, vector);
            if (dependencies != nullptr && Varies(source))
                dependencies->floats.push_back({ p.name, nullptr, offset, 0 });
        }
        else
        {
            const float* vector = ShaderLang::GetVectorForDraw(sheet, name, &source);
            for (int i = 0; i < 4; ++i)
                out = Write(out, vector != nullptr ? vector[i] : 0.0f);
            if (dependencies != nullptr && Varies(source))
                dependencies->vectors.push_back({ p.name, source == ShaderLang::kPropertySourceDefault ? nullptr : vector, offset, 0 });
        }
    }
    for (const TextureParameter& t : m_TextureParams)
    {
        int source = 0;
        const int offset = int(out - bufferStart);
        ShaderLang::TexEnvData data;
        // When no texture environment is found, the record goes out as zeros and still takes its
        // place, which keeps the layout unchanged.
        memset(&data, 0, sizeof(data));
        if (ShaderLang::TexEnv* env = ShaderLang::GetTexEnvForDraw(sheet, FastPropertyName(t.name), TextureDimension(t.dimension), &source))
            env->PrepareData(t.name, sheet, data);
        out = Write(out, data);
        if (dependencies != nullptr)
        {
            // The flag is only ever set to true here, so the caller has to clear it first. A
            // default texture gets no dependency entry, whether or not perDrawUpdate is given.
            if (source == ShaderLang::kPropertySourceDefault && perDrawUpdate != nullptr)
                *perDrawUpdate = true;
            else if (source == ShaderLang::kPropertySourceGlobal || source == ShaderLang::kPropertySourceBuiltin)
                dependencies->textures.push_back({ t.name, nullptr, offset, 1 });
        }
    }
    for (const BufferParameter& b : m_BufferParams)
    {
        int source = 0;
        const int offset = int(out - bufferStart);
        out = Write(out, ShaderLang::GetBufferForDraw(sheet, FastPropertyName(b.name), &source));
        if (dependencies != nullptr && Varies(source))
            dependencies->buffers.push_back({ b.name, nullptr, offset, 0 });
    }
    return out;
}
