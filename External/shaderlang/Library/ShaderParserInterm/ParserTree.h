#pragma once

#include <cstdint>
#include <vector>
#include "External/shaderlang/Library/ChannelBindings.h"
#include "External/shaderlang/Library/ShaderLangContainers.h"
#include "External/shaderlang/Library/ShaderValues.h"

// The records one parse builds; the runtime shader is made from them and they are destroyed.
namespace ShaderLang
{
    // The render state in force at one place of the text; nested blocks work on pushed copies.
    struct ParserState
    {
        EngineString name;
        int zTest = 4;
        int alphaTest = 0;
        FloatVal alphaRef;
        FloatVal shininess;
        int cull = 2;
        bool zWrite = true;
        bool lighting = false;
        bool alphaToMask = false;
        int srcBlend = 1, dstBlend = 0, srcBlendAlpha = 1, dstBlendAlpha = 0;
        int blendOp = 0, blendOpAlpha = 0;
        int colorMask = 15;
        VectorVal color { 0, 0, 0, 1 };
        VectorVal diffuse { 0, 0, 0, 1 }, ambient { 0, 0, 0, 1 }, specular { 0, 0, 0, 1 }, emission { 0, 0, 0, 1 };
        bool separateSpecular = false;
        // Groups: 0 both faces, 1 front, 2 back; each pass, fail, depth-fail, compare.
        int stencilOp[3][4] = { { 0, 0, 0, 8 }, { 0, 0, 0, 8 }, { 0, 0, 0, 8 } };
        uint8_t stencilReadMask = 255, stencilWriteMask = 255;
        FloatVal stencilRef;
        FloatVal fogStart, fogEnd, fogDensity;
        VectorVal fogColor;
        int fogMode = -1;
        float offsetFactor = 0, offsetUnits = 0;
        int colorMaterial = 0;
        ChannelBindings channels;
        ShaderTagMap tags;
        int lod = 0;

        // The outermost state: the fog values name the built-in fog properties.
        static ParserState MakeDefault();
    };

    // Packed combiner word: scale in byte 3, first source in byte 2, operation in byte 1,
    // second source in byte 0.
    inline uint32_t MakeCombiner(int scale, int first, int operation, int second)
    {
        return (uint32_t(scale & 0xFF) << 24) | (uint32_t(first & 0xFF) << 16) | (uint32_t(operation & 0xFF) << 8)
            | uint32_t(second & 0xFF);
    }

    struct ParserTexStage
    {
        int textureName = -1;
        int matrixName = -1;
        uint32_t colorCombiner = MakeCombiner(1, 1, 0, 0);
        uint32_t alphaCombiner = MakeCombiner(1, 5, 1, 4);
        VectorVal constantColor;
        bool hasConstantColor = false;
    };

    struct ParserSubProgram
    {
        struct VectorParam { EngineString name; int index; int dim; };
        struct MatrixParam { EngineString name; int index; int rows; };
        struct TextureParam { EngineString name; int index; int samplerIndex; int dim; };
        struct BufferParam { EngineString name; int index; };
        struct ConstantBuffer
        {
            EngineString name;
            std::vector<MatrixParam> matrixParams;
            std::vector<VectorParam> vectorParams;
            int size;
        };
        struct ConstantBufferBinding { EngineString name; int index; };

        EngineString source;
        ChannelBindings channels;
        uint64_t keywordMask = 0;
        std::vector<VectorParam> vectorParams;
        std::vector<MatrixParam> matrixParams;
        std::vector<TextureParam> textureParams;
        std::vector<BufferParam> bufferParams;
        std::vector<ConstantBuffer> constantBuffers;
        std::vector<ConstantBufferBinding> constantBufferBindings;

        ParserSubProgram()
        {
            vectorParams.reserve(8);
            matrixParams.reserve(4);
            textureParams.reserve(4);
        }
    };

    struct ParserProgram
    {
        std::vector<ParserSubProgram*> subPrograms;
        ~ParserProgram();
    };
    enum { kProgramSlotCount = 6 };
    // "vp" 1, "fp" 2, "gp" 3, "hp" 4, "dp" 5; -1 for any other text.
    int GetProgramSlot(const char* type);

    enum ParserPropertyType { kColorType = 0, kVectorType, kFloatType, kRangeType, kTexEnvType };

    struct ParserProperty
    {
        EngineString name;
        EngineString description;
        int type = kFloatType;
        int flags = 0;                  // bit 0: HideInInspector
        float defaultValues[4] = { 0, 0, 0, 0 };
        EngineString matrixName;
        EngineString defaultTextureName;
        int dimension = 5;
        int texGenMode = 0;
    };

    struct ParserBasePass
    {
        enum Kind { kNormal = 0, kUsePass = 1, kGrabPass = 2 };
        explicit ParserBasePass(int k) : kind(k) {}
        virtual ~ParserBasePass() {}
        int kind;
    };

    struct ParserPass : ParserBasePass
    {
        ParserPass() : ParserBasePass(kNormal) {}
        ~ParserPass() override;
        ParserState state;
        std::vector<ParserTexStage> stages;
        ParserProgram* programs[kProgramSlotCount] = {};
    };

    struct ParserUsePass : ParserBasePass
    {
        ParserUsePass() : ParserBasePass(kUsePass) {}
        EngineString name;
    };

    struct ParserGrabPass : ParserBasePass
    {
        ParserGrabPass() : ParserBasePass(kGrabPass) {}
        EngineString name;
        EngineString textureName;
        ShaderTagMap tags;
    };

    struct ParserSubShader
    {
        ~ParserSubShader();
        std::vector<ParserBasePass*> passes;
        ShaderTagMap tags;
        int lod = 0;
    };

    struct ParserShader
    {
        ~ParserShader();
        std::vector<ParserProperty> properties;
        std::vector<ParserSubShader*> subShaders;
        EngineString name;
        EngineString customEditorName;
        EngineString fallbackName;
        std::vector<std::pair<EngineString, EngineString> > dependencies;
        bool fallbackOff = false;
    };
}
