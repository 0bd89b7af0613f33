#pragma once

#include <cstdint>

// Shader values the engine supplies (transforms, lights, fog, time, shadows, built-in textures):
// their names by group, their current values inside the device and the per-program table of
// where a program wants its per-draw values.

enum BuiltinShaderMatrixParam { kShaderMatMVP = 0, kShaderMatModelView, kShaderMatWorld, kShaderMatInvWorld,
    kShaderMatTransMV, kShaderMatInvTransMV, kShaderMatTexture0, kShaderMatNormalMatrix = 14, kShaderInstanceMatCount = 15 };
enum BuiltinShaderVectorParam { kShaderInstanceVecScale = 0, kShaderInstanceVecCount = 1 };
enum { kShaderVecLightPosition0 = 8, kShaderVecCount = 118, kShaderMatCount = 15, kShaderTexEnvCount = 14 };

namespace ShaderLang { class TexEnv; }

struct BuiltinShaderParamNames
{
    // True and the index when the name, or one of its aliases, is in the group.
    static bool FindPerDrawMatrix(const char* name, int* index);
    static bool FindPerDrawVector(const char* name, int* index);
    static bool FindVector(const char* name, int* index);
    static bool FindMatrix(const char* name, int* index);
    static bool FindTexEnv(const char* name, int* index);

    // The sorted tables are built on first use (or here) and freed by Cleanup.
    static void Initialize();
    static void Cleanup();
};

// Direct reads of the name lists; callers pass valid indices.
const char* GetBuiltinPerDrawMatrixName(int index);
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinTexEnvName(int index);

struct BuiltinShaderVector { float x, y, z, w; };
struct BuiltinShaderMatrix { float m[16]; };

class BuiltinShaderParamValues
{
public:
    BuiltinShaderParamValues();

    BuiltinShaderVector& GetWritableVector(int index) { return m_Vectors[index]; }
    const BuiltinShaderVector& GetVector(int index) const { return m_Vectors[index]; }
    BuiltinShaderMatrix& GetWritableMatrix(int index) { return m_Matrices[index]; }
    const BuiltinShaderMatrix& GetMatrix(int index) const { return m_Matrices[index]; }
    ShaderLang::TexEnv*& GetTexEnvSlot(int index) { return m_TexEnvs[index]; }
    ShaderLang::TexEnv* GetTexEnv(int index) const { return m_TexEnvs[index]; }
    BuiltinShaderVector& GetWritableInstanceVector() { return m_InstanceVector; }
    const BuiltinShaderVector& GetInstanceVector() const { return m_InstanceVector; }

private:
    BuiltinShaderVector m_Vectors[kShaderVecCount];
    BuiltinShaderMatrix m_Matrices[kShaderMatCount];
    // Made by the shader system; the device destroys them with itself.
    ShaderLang::TexEnv* m_TexEnvs[kShaderTexEnvCount];
    BuiltinShaderVector m_InstanceVector;
};

class BuiltinShaderParamIndices
{
public:
    struct MatrixParamData
    {
        int gpuIndex;      // uniform location, -1 when unused
        uint16_t rows;
        uint16_t cols;
    };
    struct VectorParamData
    {
        int gpuIndex;
        uint16_t dim;
    };

    BuiltinShaderParamIndices();

    bool SetPerDrawMatrix(const char* name, int location, int rows, int columns);
    bool SetPerDrawVector(const char* name, int location, int components);

    MatrixParamData mat[kShaderInstanceMatCount];
    VectorParamData vec[kShaderInstanceVecCount];
};
