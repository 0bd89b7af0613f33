#pragma once

#include "Runtime/Utilities/EngineString.h"

namespace ShaderLang
{
    class PropertySheet;

    // A float literal, or the name of the property it is read from at draw time (-1: literal).
    struct FloatVal
    {
        float val = 0.0f;
        int name = -1;

        FloatVal() = default;
        FloatVal(float v, int n) : val(v), name(n) {}
        float Resolve(const PropertySheet* sheet) const;
    };

    // Four float values, or one vector property read whole (vector name not -1).
    struct VectorVal
    {
        FloatVal x, y, z, w;
        int vectorName = -1;

        VectorVal() = default;
        VectorVal(float vx, float vy, float vz, float vw) : x(vx, -1), y(vy, -1), z(vz, -1), w(vw, -1) {}
        FloatVal& operator[](int i) { return (&x)[i]; }
        const FloatVal& operator[](int i) const { return (&x)[i]; }
        // Four floats, valid until the next call.
        const float* Resolve(const PropertySheet* sheet) const;
    };

    // A colour or vector as written in the text: the *[name]* text comes first.
    struct ParserVectorVal
    {
        EngineString text;
        VectorVal value;
    };
}
