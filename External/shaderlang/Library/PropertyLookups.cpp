#include "External/shaderlang/Library/PropertyLookups.h"

#include <cstring>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderValues.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace ShaderLang
{
    namespace
    {
        const float kZero[4] = { 0, 0, 0, 0 };
        const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

        void SetSource(int* source, int value)
        {
            if (source != nullptr)
                *source = value;
        }

        const float* BuiltinVector(const FastPropertyName& name)
        {
            if (!HasGfxDevice() || name.BuiltinIndex() >= kShaderVecCount)
                return nullptr;
            return &GetGfxDevice().GetBuiltinParamValues().GetVector(name.BuiltinIndex()).x;
        }

        const float* BuiltinMatrix(const FastPropertyName& name)
        {
            if (!HasGfxDevice() || name.BuiltinIndex() >= kShaderMatCount)
                return nullptr;
            return GetGfxDevice().GetBuiltinParamValues().GetMatrix(name.BuiltinIndex()).m;
        }

        bool Fits(const TexEnv* env, TextureDimension dimension)
        {
            return env != nullptr && env->GetEffectiveTextureID() != 0 && (dimension == kTexDimAny || env->GetDimension() == dimension);
        }

        const float* SheetMatrix(const PropertySheet* sheet, const FastPropertyName& name, int requestedCount, int* outCount)
        {
            if (sheet == nullptr)
                return nullptr;
            int stored = 0;
            const float* block = sheet->GetMatrix(name, &stored);
            if (block == nullptr || (requestedCount <= 16 && stored < requestedCount))
                return nullptr;
            *outCount = stored < requestedCount ? stored : requestedCount;
            return block;
        }
    }

    const float* FindFloatForDraw(const PropertySheet* sheet, const FastPropertyName& name, int* source)
    {
        if (name.index == -1)
        {
            SetSource(source, kPropertySourceNoName);
            return kZero;
        }
        if (name.IsBuiltin())
        {
            if (const float* v = BuiltinVector(name))
            {
                SetSource(source, kPropertySourceBuiltin);
                return v;
            }
            SetSource(source, kPropertySourceDefault);
            return kZero;
        }
        if (sheet != nullptr)
            if (const float* v = sheet->FindFloat(name))
            {
                SetSource(source, kPropertySourceSheet);
                return v;
            }
        if (const PropertySheet* global = GetGlobalProperties())
            if (const float* v = global->FindFloat(name))
            {
                SetSource(source, kPropertySourceGlobal);
                return v;
            }
        SetSource(source, kPropertySourceDefault);
        return kZero;
    }

    float GetFloatForDraw(const PropertySheet* sheet, const FastPropertyName& name, int* source)
    {
        return *FindFloatForDraw(sheet, name, source);
    }

    const float* GetVectorForDraw(const PropertySheet* sheet, const FastPropertyName& name, int* source)
    {
        if (name.index == -1)
        {
            SetSource(source, kPropertySourceNoName);
            return kZero;
        }
        if (name.IsBuiltin())
        {
            if (const float* v = BuiltinVector(name))
            {
                SetSource(source, kPropertySourceBuiltin);
                return v;
            }
            SetSource(source, kPropertySourceDefault);
            return kZero;
        }
        if (sheet != nullptr)
            if (const Vector4f* v = sheet->FindVector(name))
            {
                SetSource(source, kPropertySourceSheet);
                return v->GetPtr();
            }
        if (const PropertySheet* global = GetGlobalProperties())
            if (const Vector4f* v = global->FindVector(name))
            {
                SetSource(source, kPropertySourceGlobal);
                return v->GetPtr();
            }
        SetSource(source, kPropertySourceDefault);
        return kZero;
    }

    const float* GetMatrixForDraw(const PropertySheet* sheet, const FastPropertyName& name, int requestedCount, int* outCount,
        int* source)
    {
        int count = 0;
        const int capped = requestedCount < 16 ? requestedCount : 16;
        if (name.index == -1)
        {
            SetSource(source, kPropertySourceNoName);
            count = capped;
        }
        else if (name.IsBuiltin())
        {
            if (const float* m = BuiltinMatrix(name))
            {
                SetSource(source, kPropertySourceBuiltin);
                if (outCount != nullptr)
                    *outCount = capped;
                return m;
            }
            SetSource(source, kPropertySourceDefault);
            count = capped;
        }
        else if (const float* m = SheetMatrix(sheet, name, requestedCount, &count))
        {
            SetSource(source, kPropertySourceSheet);
            if (outCount != nullptr)
                *outCount = count;
            return m;
        }
        else if (const float* g = SheetMatrix(GetGlobalProperties(), name, requestedCount, &count))
        {
            SetSource(source, kPropertySourceGlobal);
            if (outCount != nullptr)
                *outCount = count;
            return g;
        }
        else
        {
            SetSource(source, kPropertySourceDefault);
            count = capped;
        }
        if (outCount != nullptr)
            *outCount = count < 0 ? 0 : count;
        return kIdentity;
    }

    int GetBufferForDraw(const PropertySheet* sheet, const FastPropertyName& name, int* source)
    {
        if (name.index == -1)
        {
            SetSource(source, kPropertySourceNoName);
            return 0;
        }
        if (sheet != nullptr && *sheet->GetBuffer(name) != 0)
        {
            SetSource(source, kPropertySourceSheet);
            return *sheet->GetBuffer(name);
        }
        if (const PropertySheet* global = GetGlobalProperties())
            if (*global->GetBuffer(name) != 0)
            {
                SetSource(source, kPropertySourceGlobal);
                return *global->GetBuffer(name);
            }
        SetSource(source, kPropertySourceDefault);
        return 0;
    }

    TexEnv* GetTexEnvForDraw(const PropertySheet* sheet, const FastPropertyName& name, TextureDimension dimension, int* source)
    {
        if (name.IsBuiltin())
        {
            TexEnv* builtin = GetBuiltinTexEnv(name.BuiltinIndex());
            if (Fits(builtin, dimension))
            {
                SetSource(source, kPropertySourceBuiltin);
                return builtin;
            }
        }
        else if (name.index != -1)
        {
            TexEnv* own = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
            if (Fits(own, dimension))
            {
                SetSource(source, kPropertySourceSheet);
                return own;
            }
            if (own != nullptr && own->GetDefaultTextureName() != -1)
            {
                const FastPropertyName fallbackName(own->GetDefaultTextureName());
                if (fallbackName.IsBuiltin())
                {
                    TexEnv* builtin = GetBuiltinTexEnv(fallbackName.BuiltinIndex());
                    if (Fits(builtin, dimension))
                    {
                        SetSource(source, kPropertySourceBuiltin);
                        return builtin;
                    }
                }
                else if (GetGlobalProperties() != nullptr)
                {
                    TexEnv* global = GetGlobalProperties()->GetTexEnv(fallbackName);
                    if (Fits(global, dimension))
                    {
                        SetSource(source, kPropertySourceGlobal);
                        return global;
                    }
                }
            }
            TexEnv* global = GetGlobalProperties() != nullptr ? GetGlobalProperties()->GetTexEnv(name) : nullptr;
            if (Fits(global, dimension))
            {
                SetSource(source, kPropertySourceGlobal);
                return global;
            }
        }
        SetSource(source, kPropertySourceDefault);
        return GetDefaultTexEnv(dimension);
    }

    void GetTexEnvDimensionAndTexGen(const PropertySheet* sheet, const FastPropertyName& name, int* dimension, int* texGen,
        int* source)
    {
        const TexEnv* env = nullptr;
        int from = kPropertySourceDefault;
        if (name.IsBuiltin())
        {
            env = GetBuiltinTexEnv(name.BuiltinIndex());
            from = kPropertySourceBuiltin;
        }
        else if (name.index != -1)
        {
            env = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
            from = kPropertySourceSheet;
            if (env == nullptr && GetGlobalProperties() != nullptr)
            {
                env = GetGlobalProperties()->GetTexEnv(name);
                from = kPropertySourceGlobal;
            }
        }
        if (env == nullptr)
        {
            *dimension = -1;
            *texGen = -1;
            SetSource(source, name.index == -1 ? kPropertySourceNoName : kPropertySourceDefault);
            return;
        }
        *dimension = env->GetDimension();
        *texGen = env->GetTexGen();
        SetSource(source, from);
    }

    void ResolveMatrixValue(const FastPropertyName& name, const float literal[16], const PropertySheet* sheet, float out[16])
    {
        if (name.index == -1)
        {
            memcpy(out, literal, sizeof(float) * 16);
            return;
        }
        int count = 0;
        const float* m = GetMatrixForDraw(sheet, name, 16, &count);
        memcpy(out, kIdentity, sizeof(kIdentity));
        memcpy(out, m, sizeof(float) * size_t(count));
    }

    float FloatVal::Resolve(const PropertySheet* sheet) const
    {
        return name == -1 ? val : GetFloatForDraw(sheet, FastPropertyName(name));
    }

    const float* VectorVal::Resolve(const PropertySheet* sheet) const
    {
        if (vectorName != -1)
            return GetVectorForDraw(sheet, FastPropertyName(vectorName));
        static thread_local float resolved[4];
        resolved[0] = x.Resolve(sheet);
        resolved[1] = y.Resolve(sheet);
        resolved[2] = z.Resolve(sheet);
        resolved[3] = w.Resolve(sheet);
        return resolved;
    }
}
