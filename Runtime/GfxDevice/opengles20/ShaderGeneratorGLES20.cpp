/*
 * Generates the GLSL ES text of a vertex and a fragment shader from one FixedFunctionStateGLES20.
 * The two generators share nothing but that state, so both must derive the same varyings, with the
 * same types, from its cube map, texture generation and fog settings. Helpers append to one stream
 * in the order GLSL needs: declarations, then functions, then main. In the fragment text each
 * texture stage becomes a block working on color, which WriteCombiner writes from packed words
 * with operands supplied by WriteCombinerArgument.
 */
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    enum { kChannelsAll = 0, kChannelsRGB = 1, kChannelsAlpha = 2 };

    // Built-in per-draw matrix and vector indices the texts name.
    enum { kMatrixTexture0 = 6, kVectorLightColor0 = 0, kVectorLightPosition0 = 8, kVectorSpotDirection0 = 16,
        kVectorLightAtten0 = 24, kVectorLightModelAmbient = 32 };

    const char* MVP() { return GetBuiltinPerDrawMatrixName(0); }
    const char* MV() { return GetBuiltinPerDrawMatrixName(1); }
    const char* TextureMatrix(int stage) { return GetBuiltinPerDrawMatrixName(kMatrixTexture0 + stage); }

    int StageCount(const FixedFunctionStateGLES20& state)
    {
        // Limits the count to 0..8, so -1 gives 0 and 12 gives 8. The stage loops take their bound
        // from here, which keeps their indices at 7 or below.
        return state.textureUnitCount < 0 ? 0 : state.textureUnitCount > 8 ? 8 : state.textureUnitCount;
    }

    // Decides both whether the model-view uniform is declared and whether main computes
    // eyePosition. onlyDirectionalLights must be false if a spot or point light is in use, since
    // the calls written for those lights pass eyePosition.
    bool NeedsEyePosition(const FixedFunctionStateGLES20& state)
    {
        if (state.lighting && state.lightCount >= 1 && !state.onlyDirectionalLights)
            return true;
        for (int i = 0; i < StageCount(state); ++i)
            if (state.texGen[i] == kTexGenCubeReflect)
                return true;
        return false;
    }

    // A cube-map stage always transforms its coordinates, so it always declares its matrix.
    bool DeclaresTextureMatrix(const FixedFunctionStateGLES20& state, int stage)
    {
        return state.HasTextureMatrix(stage) || state.cubeMap[stage];
    }

    // Writes the opening brace and first lines of a light function; the caller must add the return
    // and the closing brace. dirToLight is left unnormalised because its squared length feeds the
    // attenuation: with atten.z at 0.25 and a distance of 2, distSqr is 4 and att is 0.5.
    void WriteAttenuationPreamble(std::ostringstream& out)
    {
        out << "{\n"
            << "    vec3 dirToLight = direction(eyePosition, light.position);\n"
            << "    float distSqr = dot(dirToLight, dirToLight);\n"
            << "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n";
    }

    // Must run after the material uniforms are written, because the bodies can name
    // _glesFrontMaterial. The diffuse argument is a piece of GLSL, either a member of that uniform
    // or vertexColor, which is why the light functions pass vertexColor down as a parameter.
    void WriteLightingFunctions(std::ostringstream& out, const FixedFunctionStateGLES20& state, const char* diffuse)
    {
        out << "struct LightSourceParameters {\n"
            << "    vec4 diffuse;\n"
            << "    vec4 position;\n"
            << "    vec3 spotDirection;\n"
            << "    vec4 atten;\n"
            << "};\n";
        out << "uniform vec4 " << GetBuiltinVectorName(kVectorLightModelAmbient) << ";\n";
        // Four sets are declared whatever lightCount is. The names come from groups eight apart,
        // so light 2 uses indices 2, 10, 18 and 26.
        for (int light = 0; light < 4; ++light)
        {
            out << "uniform vec4 " << GetBuiltinVectorName(kVectorLightColor0 + light) << ";\n";
            out << "uniform vec4 " << GetBuiltinVectorName(kVectorLightPosition0 + light) << ";\n";
            out << "uniform vec4 " << GetBuiltinVectorName(kVectorSpotDirection0 + light) << ";\n";
            out << "uniform vec4 " << GetBuiltinVectorName(kVectorLightAtten0 + light) << ";\n";
        }
        out << "uniform mat3 _glesNormalMatrix;\n";
        // Cross-multiplying by w gives the direction between two homogeneous points without a
        // division. When both w are 1 the result is simply to minus from.
        out << "\nvec3 direction (vec4 from, vec4 to)\n"
            << "{\n"
            << "    return (to.xyz * from.w - from.xyz * to.w);\n"
            << "}\n";
        out << "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
            << "{\n"
            << "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
            << "    vec3 color = NdotL * " << diffuse << ".rgb * light.diffuse.rgb;\n";
        // The half vector uses a fixed view direction of +Z in eye space, so no per-vertex view
        // vector is needed. The NdotL guard keeps highlights off surfaces that face away from the
        // light.
        if (state.specular)
            out << "    if (NdotL > 0.0)\n"
                << "    {\n"
                << "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                << "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                << "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * light.diffuse.rgb;\n"
                << "    }\n";
        out << "    return color;\n"
            << "}\n";
        // The position is used as the direction without normalising, so a directional light must
        // supply a unit vector pointing towards the light.
        out << "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
            << "{\n"
            << "    vec3 dirToLight = light.position.xyz;\n"
            << "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
            << "}\n";
        out << "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
        WriteAttenuationPreamble(out);
        out << "    dirToLight *= inversesqrt(distSqr);\n"
            << "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
            << "}\n";
        out << "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
        WriteAttenuationPreamble(out);
        // The cone fades linearly in rho: with atten.x at 0.5 and atten.y at 4, a rho of 0.625
        // gives 0.5, and 0.75 or more gives full strength. spotDirection is compared with the
        // vector towards the light, so it has to point back along the beam.
        out << "    dirToLight *= inversesqrt(distSqr);\n"
            << "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
            << "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
            << "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
            << "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
            << "}\n";
    }

    // The order of these tests decides which varying is written and must match the declarations in
    // both generators: a cube map wins over object texture generation, which wins over a plain
    // matrix.
    void WriteTexCoordLine(std::ostringstream& out, const FixedFunctionStateGLES20& state, int k)
    {
        if (state.cubeMap[k])
        {
            out << "    v_texCoord" << k << " = " << "vec3(" << TextureMatrix(k) << " * _glesMultiTexCoord" << k << ");\n";
            // The transformed coordinate serves as the normal and is then overwritten by the
            // reflected vector. The emitted braces keep n local, so several stages can each
            // declare one.
            if (state.texGen[k] == kTexGenCubeReflect)
                out << "{\n"
                    << "    vec3 n = v_texCoord" << k << ".xyz;\n"
                    << "    v_texCoord" << k << " = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                    << "}\n";
        }
        else if (state.texGen[k] == kTexGenObject)
            out << "    v_texGenObjCoord" << k << " = " << "(" << TextureMatrix(k) << " * _glesMultiTexCoord" << k << ").xyzw;\n";
        else if (state.HasTextureMatrix(k))
        {
            // The temporary keeps w for the projected case, which divides per vertex.
            // Object-generated coordinates instead pass on four components and are divided per
            // pixel.
            out << "    vec4 tmpTexCoord" << k << " = (" << TextureMatrix(k) << " * _glesMultiTexCoord" << k << ").xyzw;\n";
            out << "    v_texCoord" << k << " = tmpTexCoord" << k;
            if (state.IsProjected(k))
                out << ".xy / tmpTexCoord" << k << ".w;\n";
            else
                out << ".xy;\n";
        }
        else
            out << "    v_texCoord" << k << " = _glesMultiTexCoord" << k << ".xy;\n";
    }

    // Reads gl_Position.z, so it must be emitted after the position is assigned. _glesFogVar is
    // the share of the surface colour that remains: at 0.25 a pixel gets a quarter of its own
    // colour and three quarters of the fog colour. Its alpha is forced to 1, which makes the
    // premultiplied fog alpha 0, so fog leaves the pixel's alpha alone.
    void WriteVertexFog(std::ostringstream& out, int fogMode)
    {
        const char* kApply = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
                             "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
        switch (fogMode)
        {
        case kFogExp2:
            // The product is squared before the base-2 exponential, so 2 becomes 4 and leaves 1/16
            // of the colour; in kFogExp mode a product of 2 leaves 1/4.
            out << "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
                << "    _patchFog = _patchFog * _patchFog;\n"
                << kApply;
            break;
        case kFogExp:
            out << "    float _patchFog = _glesFogParams.y * gl_Position.z;\n" << kApply;
            break;
        case kFogLinear:
            // With _glesFogParams.z at -0.1 and w at 1.5, a depth of 10 gives 0.5; the clamp holds
            // depths up to 5 at 1 and those from 15 at 0.
            out << "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
                << "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
            break;
        default:
            break;
        }
    }

    // Sums emission, ambient and one term per light into v_color. The string arguments are GLSL
    // expressions, so vertexColor, and eyePosition for spot and point lights, must already be
    // declared in main. Alpha comes from the diffuse source alone, so lighting does not change it.
    void WriteLightingMain(std::ostringstream& out, const FixedFunctionStateGLES20& state, const char* emission,
        const char* ambient, const char* diffuse)
    {
        out << "    vec3 color        = " << emission << ".rgb + " << ambient << ".rgb * _glesLightModel.ambient.rgb;\n";
        // The same condition guards WriteLightingFunctions, so the normal matrix and the light
        // functions exist whenever this block uses them.
        if (state.lightCount >= 1)
        {
            out << "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int light = 0; light < state.lightCount && light < 4; ++light)
            {
                out << "    LightSourceParameters light" << light << ";\n";
                out << "    light" << light << ".diffuse = " << GetBuiltinVectorName(kVectorLightColor0 + light) << ";\n";
                out << "    light" << light << ".position = " << GetBuiltinVectorName(kVectorLightPosition0 + light) << ";\n";
                out << "    light" << light << ".spotDirection = " << GetBuiltinVectorName(kVectorSpotDirection0 + light) << ".xyz;\n";
                out << "    light" << light << ".atten = " << GetBuiltinVectorName(kVectorLightAtten0 + light) << ";\n";
                switch (state.GetLightType(light))
                {
                case kLightSpot:
                    out << "    color += computeSpotLight(light" << light << ", eyePosition, eyeNormal, vertexColor);\n";
                    break;
                case kLightDirectional:
                    out << "    color += computeDirLight(light" << light << ", eyeNormal, vertexColor);\n";
                    break;
                default:
                    out << "    color += computePointLight(light" << light << ", eyePosition, eyeNormal, vertexColor);\n";
                    break;
                }
            }
        }
        out << "    float alpha = " << diffuse << ".a;\n";
        out << "    v_color = vec4(color, alpha);\n";
    }

    const char* TypeName(int channels)
    {
        return channels == kChannelsAll ? "vec4" : channels == kChannelsRGB ? "vec3" : "float";
    }

    const char* TargetSwizzle(int channels)
    {
        return channels == kChannelsAll ? "" : channels == kChannelsRGB ? ".rgb" : ".a";
    }

    // A test that always passes needs no code, so it counts as absent. The uniform declaration and
    // the discard both depend on this one answer, which keeps them in step.
    bool HasAlphaTest(const FixedFunctionStateGLES20& state)
    {
        return state.alphaTestFunc != kFuncDisabled && state.alphaTestFunc != kFuncAlways;
    }

    // The comparison under which a fragment fails the test.
    const char* DiscardComparison(int function)
    {
        // Each operator is the negation of its function: with kFuncGreater and a reference of 0.5,
        // an alpha of exactly 0.5 fails and is discarded through <=. kFuncNever has no operator
        // here and is handled by the caller.
        switch (function)
        {
        case kFuncLess: return ">=";
        case kFuncEqual: return "!=";
        case kFuncLEqual: return ">";
        case kFuncGreater: return "<=";
        case kFuncNotEqual: return "==";
        case kFuncGEqual: return "<";
        default: return "";
        }
    }
}

std::string GenerateVertexShaderText(const FixedFunctionStateGLES20& state)
{
    std::ostringstream out;
    const bool eyePosition = NeedsEyePosition(state);
    // Colour material works by substitution: these strings are pasted into the lighting
    // expressions, so choosing vertexColor replaces the material member there.
    const char* emission = state.colorMaterialEmission ? "vertexColor" : "_glesFrontMaterial.emission";
    const char* ambient = state.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
    const char* diffuse = state.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const int stages = StageCount(state);

    out << "uniform highp mat4 " << MVP() << ";\n";
    if (eyePosition)
        out << "uniform highp mat4 " << MV() << ";\n";
    out << "attribute highp vec4 _glesVertex;\n"
        << "attribute mediump vec3 _glesNormal;\n";
    if (state.useUniformColor)
        out << "uniform lowp vec4 _glesFFColor;\n";
    else
        out << "attribute lowp vec4 _glesColor;\n";
    out << "varying lowp vec4 v_color;\n";
    if (state.fogMode > kFogDisabled)
        out << "uniform highp vec4 _glesFogParams;\n"
            << "uniform lowp  vec4 _glesFogColor;\n"
            << "varying lowp  vec4 _glesFogColorPreMul;\n"
            << "varying lowp  vec4 _glesFogVar;\n";
    for (int k = 0; k < stages; ++k)
    {
        out << "attribute " << (state.HasTextureMatrix(k) ? "highp" : "mediump") << " vec4 _glesMultiTexCoord" << k << ";\n";
        if (state.cubeMap[k])
            out << "varying highp vec3 v_texCoord";
        else if (state.texGen[k] == kTexGenObject)
            out << "varying highp vec4 v_texGenObjCoord";
        else
            out << "varying mediump vec2 v_texCoord";
        out << k << ";\n";
        if (DeclaresTextureMatrix(state, k))
            out << "uniform highp mat4 " << TextureMatrix(k) << ";\n";
    }
    if (state.lighting)
    {
        out << "struct LightModelParameters {\n"
            << "    vec4 ambient;\n"
            << "};\n";
        out << "struct MaterialParameters {\n"
            << "    vec4 emission;\n"
            << "    vec4 ambient;\n"
            << "    vec4 diffuse;\n"
            << "    vec4 specular;\n"
            << "    float shininess;\n"
            << "};\n";
        out << "uniform LightModelParameters _glesLightModel;\n"
            << "uniform MaterialParameters _glesFrontMaterial;\n";
        if (state.lightCount >= 1)
            WriteLightingFunctions(out, state, diffuse);
    }

    out << "\nvoid main()\n"
        << "{\n"
        << "    gl_Position = " << MVP() << " * _glesVertex;\n";
    out << (state.useUniformColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n");
    if (eyePosition)
        out << "    highp vec4 eyePosition  = " << MV() << " * _glesVertex;\n";
    for (int k = 0; k < stages; ++k)
        WriteTexCoordLine(out, state, k);
    WriteVertexFog(out, state.fogMode);
    if (state.lighting)
        WriteLightingMain(out, state, emission, ambient, diffuse);
    else
        out << "    v_color = vertexColor;\n";
    out << "}\n";
    return out.str();
}

std::string GenerateFragmentShaderText(const FixedFunctionStateGLES20& state)
{
    std::ostringstream out;
    const int stages = StageCount(state);
    out << "varying lowp vec4 v_color;\n";
    if (HasAlphaTest(state))
        out << "uniform lowp float _glesAlphaTestReference;\n";
    if (state.fogMode > kFogDisabled)
        out << "varying lowp vec4 _glesFogColorPreMul;\n"
            << "varying lowp vec4 _glesFogVar;\n";
    for (int i = 0; i < stages; ++i)
    {
        if (state.cubeMap[i])
            out << "varying highp vec3 v_texCoord" << i << ";\n"
                << "uniform samplerCube u_sampler" << i << ";\n";
        else
        {
            out << (state.texGen[i] == kTexGenObject ? "varying highp vec4 v_texGenObjCoord" : "varying mediump vec2 v_texCoord")
                << i << ";\n";
            out << "uniform sampler2D u_sampler" << i << ";\n";
        }
        out << "uniform lowp vec4 _glesTextureEnvColor" << i << ";\n";
    }
    out << "\nvoid main()\n"
        << "{\n"
        << "    lowp vec4 color = v_color;\n";
    // The local takes the name that other stages use for their varying, so the sampling line can
    // say v_texCoord for any kind of stage. Dividing per pixel keeps the projection correct,
    // because the quotient does not interpolate linearly.
    for (int i = 0; i < stages; ++i)
        if (!state.cubeMap[i] && state.texGen[i] == kTexGenObject)
            out << "\thighp vec2 v_texCoord" << i << " = v_texGenObjCoord" << i << ".xy / v_texGenObjCoord" << i << ".w;\n";
    for (int i = 0; i < stages; ++i)
    {
        out << "    {\n        /* Combiner " << i << " */\n";
        out << "        lowp vec4 texture = " << (state.cubeMap[i] ? "textureCube" : "texture2D") << "(u_sampler" << i
            << ", v_texCoord" << i << ");\n";
        // prev holds the result of the stage before. Colour and alpha may be written by separate
        // statements, and the second must still see the old value, not the rgb just assigned.
        out << "        lowp vec4 prev = " << (i > 0 ? "color" : "v_color") << ";\n";
        // Colour goes first, so that the alpha statement can replace the alpha that a dot product
        // combiner writes along with its colour.
        if (state.colorCombiners[i] != state.alphaCombiners[i])
        {
            WriteCombiner(out, i, state.colorCombiners[i], kChannelsRGB);
            WriteCombiner(out, i, state.alphaCombiners[i], kChannelsAlpha);
        }
        else
            WriteCombiner(out, i, state.colorCombiners[i], kChannelsAll);
        out << "    }\n";
    }
    if (state.fogMode > kFogDisabled)
        out << "    gl_FragColor = color * _glesFogVar + _glesFogColorPreMul;\n";
    else
        out << "    gl_FragColor = color;\n";
    if (HasAlphaTest(state))
    {
        if (state.alphaTestFunc == kFuncNever)
            out << "        discard;\n";
        else
            out << "    if (color.a " << DiscardComparison(state.alphaTestFunc) << "_glesAlphaTestReference)\n"
                << "        discard;\n";
    }
    out << "}\n";
    return out.str();
}

// Decodes one packed word into an assignment to color. For example, 0x01010100 holds scale 1,
// operation 1 (modulate), first source 1 (texture) and second source 0 (prev), so with
// kChannelsAll it gives color = (texture).rgba * (prev).rgba.
void WriteCombiner(std::ostringstream& out, int stage, uint32_t word, int channels)
{
    enum Operation { kReplace = 0, kModulate, kAdd, kAddSigned, kSubtract, kDot3RGB = 6, kDot3RGBA = 7,
        kInterpolate = 100, kMultiplyAdd, kMultiplySubtract, kUnsupported };

    const int source0 = int((word >> 16) & 3), operand0 = int((word >> 18) & 63);
    const int source1 = int(word & 3), operand1 = int((word >> 2) & 63);
    // With bit 12 clear, operand2 is 1 (alpha) or, when bit 11 is set, 3 (one minus alpha).
    const int source2 = int((word >> 8) & 3), operand2 = 1 + 2 * int((word >> 11) & 1) + 4 * int((word >> 12) & 1);
    const int scale = int((word >> 24) & 255);

    int operation;
    int reported = 0;
    // Bit 15 marks the three-source form, in which the bits from 8 up hold the third source, its
    // operand and the function; otherwise bits 8 to 15 are the operation number. 0x01018100 thus
    // becomes mix((prev).rgba, (texture).rgba, (texture).a).
    if ((word & 0x8000u) != 0)
    {
        switch ((word >> 13) & 3)
        {
        case 0: operation = kInterpolate; break;
        case 1: operation = kMultiplyAdd; break;
        case 3: operation = kMultiplySubtract; break;
        default:
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
            operation = kInterpolate;
            break;
        }
    }
    else
    {
        reported = int((word >> 8) & 255);
        operation = reported;
        // A dot product sets colour and alpha together, so the RGB call widens to four channels
        // and the alpha call writes nothing. The return has to come before the assignment is
        // started, or half a statement would be left in the text.
        if (operation == kDot3RGB || operation == kDot3RGBA)
        {
            if (channels == kChannelsAlpha)
                return;
            if (channels == kChannelsRGB)
                channels = kChannelsAll;
        }
        else if (operation > kSubtract)
            operation = kUnsupported;
    }

    out << "        color" << TargetSwizzle(channels) << " = ";
    switch (operation)
    {
    case kReplace:
        WriteCombinerArgument(out, stage, channels, operand0, source0);
        break;
    case kModulate:
        WriteCombinerArgument(out, stage, channels, operand0, source0);
        out << " * ";
        WriteCombinerArgument(out, stage, channels, operand1, source1);
        break;
    case kAdd:
    case kAddSigned:
    case kSubtract:
        out << "(";
        WriteCombinerArgument(out, stage, channels, operand0, source0);
        out << (operation == kSubtract ? " - " : " + ");
        WriteCombinerArgument(out, stage, channels, operand1, source1);
        if (operation == kAddSigned)
            out << " - " << TypeName(channels) << "(0.5)";
        out << ")";
        break;
    // mix weights its second argument by the third, so source 0 goes second: a weight of 1 gives
    // source 0 and a weight of 0 gives source 1.
    case kInterpolate:
        out << "mix(";
        WriteCombinerArgument(out, stage, channels, operand1, source1);
        out << ", ";
        WriteCombinerArgument(out, stage, channels, operand0, source0);
        out << ", ";
        WriteCombinerArgument(out, stage, kChannelsAlpha, operand2, source2);
        out << ")";
        break;
    case kDot3RGB:
    case kDot3RGBA:
        // Inputs are shifted from 0..1 to -0.5..0.5 and the factor 4 restores the scale: (1, 0.5,
        // 0.5) with itself gives 4 * 0.25 = 1. The RGB form takes alpha from source 0, while the
        // RGBA form repeats the dot product in alpha.
        out << "vec4" << (operation == kDot3RGB ? "(vec3(4.0 * dot(" : "(4.0 * dot(");
        WriteCombinerArgument(out, stage, kChannelsRGB, operand0, source0);
        out << " - vec3(0.5), ";
        WriteCombinerArgument(out, stage, kChannelsRGB, operand1, source1);
        out << " - vec3(0.5))";
        if (operation == kDot3RGB)
        {
            out << "), ";
            WriteCombinerArgument(out, stage, kChannelsAlpha, operand0, source0);
            out << ")";
        }
        else
            out << ")";
        break;
    case kMultiplyAdd:
    case kMultiplySubtract:
        out << "(";
        WriteCombinerArgument(out, stage, channels, operand0, source0);
        out << " * ";
        WriteCombinerArgument(out, stage, channels, operand2, source2);
        out << (operation == kMultiplyAdd ? " + " : " - ");
        WriteCombinerArgument(out, stage, channels, operand1, source1);
        out << ")";
        break;
    default:
        // A constant 1.0 keeps the emitted statement complete after the error is logged; the scale
        // below still applies to it.
        ErrorString(FormatString("Error: Unsupported combiner operation %d\n", reported).c_str());
        out << TypeName(channels) << "(1.0)";
        break;
    }
    // The sums above are wrapped in parentheses so that the scale multiplies the whole result; a
    // scale of 2 appends * float(2.0).
    if (scale != 1)
        out << " * float(" << scale << ".0)";
    out << ";\n";
}

// The swizzle follows the closing parenthesis, so it applies to the complemented value: operand 3
// on source 1 for RGB gives (vec4(1.0) - texture).aaa.
void WriteCombinerArgument(std::ostringstream& out, int stage, int channels, int operand, int source)
{
    out << "(";
    if (operand == 2 || operand == 3)
        out << "vec4(1.0) - ";
    switch (source)
    {
    case 0: out << "prev"; break;
    case 1: out << "texture"; break;
    case 2: out << "_glesTextureEnvColor" << stage; break;
    case 3: out << "v_color"; break;
    default:
        PrintConsole("Error: Unsupported combiner source %d\n", source);
        out << "vec4(1.0)";
        break;
    }
    out << ")";
    if (operand > 3)
        return;
    // Alpha is repeated to the width of the statement, so that it can be combined with a colour
    // operand of the same size.
    const bool alpha = operand == 1 || operand == 3;
    if (channels == kChannelsAlpha)
        out << ".a";
    else if (channels == kChannelsRGB)
        out << (alpha ? ".aaa" : ".rgb");
    else
        out << (alpha ? ".aaaa" : ".rgba");
}
