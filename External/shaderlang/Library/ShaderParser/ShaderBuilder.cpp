/*
 * Turns a shader text into the runtime objects that draw with it. ParseShader gets a tree from the
 * parser and hands it to BuildShader, which fills the default property sheet and builds
 * subshaders, passes, programs and variants from the top down, then resolves the fallback and the
 * dependencies. A subshader that cannot be built comes back null and is left out while the rest go
 * on. On the way down, property ids are gathered in two places, the subshader's list and the
 * pass's usage. Messages collect in one ShaderErrors and are logged at the end of the parse.
 */
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"

#include <algorithm>
#include <map>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "External/shaderlang/Library/ShaderState.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramText.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace ShaderLang
{
    namespace
    {
        // Index of the keyword, or -1 while it has not been looked up.
        int s_ShadowsNativeKeyword = -1;

        int ShadowsNativeKeyword()
        {
            if (s_ShadowsNativeKeyword == -1)
                s_ShadowsNativeKeyword = GetShaderKeywordIndex("SHADOWS_NATIVE");
            return s_ShadowsNativeKeyword;
        }

        // Keeps either the property id or the literal, not both: a named value drops its number to
        // 0, an unnamed one gets the id -1. Later code can then test the name alone.
        FloatVal ConvertFloat(const FloatVal& value)
        {
            return value.name != -1 ? FloatVal(0, value.name) : FloatVal(value.val, -1);
        }

        // A vector named as a whole keeps just that id, as with Color [_Tint]. Otherwise each
        // component is converted by itself, so a vector may mix literals and named floats.
        VectorVal ConvertVector(const VectorVal& value)
        {
            if (value.vectorName != -1)
            {
                VectorVal named;
                named.vectorName = value.vectorName;
                return named;
            }
            VectorVal converted;
            for (int i = 0; i < 4; ++i)
                converted[i] = ConvertFloat(value[i]);
            return converted;
        }

        void RegisterFloat(SubShaderPropertyIDs& properties, PassPropertyUsage& usage, const FloatVal& value)
        {
            RegisterPropertyUse(properties, usage, value.name, 4);
        }

        // Counts one id of 16 bytes for a vector named as a whole, or 4 bytes for each named
        // component. A literal such as (1,0,1,1) adds nothing, because RegisterPropertyUse ignores
        // the id -1.
        void RegisterVector(SubShaderPropertyIDs& properties, PassPropertyUsage& usage, const VectorVal& value)
        {
            if (value.vectorName != -1)
            {
                RegisterPropertyUse(properties, usage, value.vectorName, 16);
                return;
            }
            for (int i = 0; i < 4; ++i)
                RegisterPropertyUse(properties, usage, value[i].name, 4);
        }

        // A face is an array of the pass, fail and depth-fail operations followed by the
        // comparison. It is empty when the three operations are 0, which is keep, and the
        // comparison lets everything through, so that it neither rejects nor changes anything.
        bool IsEmptyFace(const int face[4])
        {
            return face[0] == 0 && face[1] == 0 && face[2] == 0 && face[3] == kFuncAlways;
        }

        void SetFace(const int face[4], uint32_t& compare, uint32_t& pass, uint32_t& fail, uint32_t& zfail)
        {
            pass = uint32_t(face[0]);
            fail = uint32_t(face[1]);
            zfail = uint32_t(face[2]);
            compare = uint32_t(face[3]);
        }

        void LogMessages(const ShaderErrors& errors, const char* shaderName)
        {
            for (const ShaderError& error : errors.GetErrors())
            {
                // Persistent messages outlive ClearNonPersistent at the start of a parse, so
                // logging them here would repeat them on each parse.
                if (error.persistent)
                    continue;
                const EngineString message = FormatString("Shader '%s' (line %d): %s", shaderName, error.line, error.message.c_str());
                LogMessage(message.c_str(), 0, "", 0, error.warning ? kLogModeWarning : kLogModeError, 0, 0);
            }
        }
    }

    // Needed when the keyword table is emptied: the same name may get another index afterwards,
    // and BuildProgram would then filter variants by the wrong bit.
    void ResetShaderBuilderCache()
    {
        s_ShadowsNativeKeyword = -1;
    }

    void RegisterPropertyUse(SubShaderPropertyIDs& properties, PassPropertyUsage& usage, int propertyID, int size)
    {
        if (propertyID == -1)
            return;
        // Recorded before the search below, because the usage belongs to one pass and the list to
        // the whole subshader: an id that another pass has already listed must still count for
        // this one.
        usage.Add(propertyID, size);
        if (std::find(properties.begin(), properties.end(), propertyID) == properties.end())
            properties.push_back(propertyID);
    }

    IntShader* ParseShader(const char* text, int length, ShaderLookupList* shaders, bool shaderIsBaked,
        ParserShader** outTree, ShaderErrors& errors, int renderer)
    {
        errors.ClearNonPersistent();
        // When baked, the list is the input in which names are looked up, so it must survive.
        if (!shaderIsBaked && shaders != nullptr)
            shaders->clear();
        ParserShader* tree = ParseShaderText(text, length, renderer, errors);
        // Handed over before the build, so the caller has the tree even if no shader comes of it.
        if (outTree != nullptr)
            *outTree = tree;
        IntShader* shader = nullptr;
        if (tree != nullptr && !errors.HasErrors())
        {
            shader = BuildShader(*tree, shaders, shaderIsBaked, errors);
            // This comes after the resolve steps in BuildShader, so subshaders that were built but
            // cannot run on the device are already gone, and an empty list means that nothing is
            // left to draw with.
            if (shader->GetSubShaders().empty())
            {
                // Fallback Off accepts that nothing may run, so the null result then comes without
                // a message.
                if (!tree->fallbackOff)
                    errors.AddShaderError("No subshaders can run on this graphics card", -1, true);
                delete shader;
                shader = nullptr;
            }
        }
        // Must come before the tree is deleted, because it uses the tree's name. Without a tree
        // the last parsed name stands in, so a syntax error still tells which shader it is in.
        LogMessages(errors, tree != nullptr ? tree->name.c_str() : GetLastParsedShaderName().c_str());
        if (outTree == nullptr)
            delete tree;
        return shader;
    }

    IntShader* BuildShader(const ParserShader& tree, ShaderLookupList* shaders, bool shaderIsBaked, ShaderErrors& errors)
    {
        IntShader* shader = new IntShader();
        // A shader that falls back to itself is reported and its fallback name left unset, so
        // ResolveFallback is not sent back to the same shader. The rest of the shader is still
        // built.
        if (!tree.fallbackName.empty() && tree.fallbackName == tree.name)
            errors.AddShaderError(FormatString("can't fallback to the same shader name '%s'", tree.name.c_str()), 0, true);
        else
            shader->GetFallbackName() = tree.fallbackName;
        shader->GetCustomEditorName() = tree.customEditorName;
        shader->GetDependencies() = tree.dependencies;

        PropertySheet* sheet = new PropertySheet();
        for (const ParserProperty& property : tree.properties)
        {
            const FastPropertyName id = ShaderPropertyID(property.name.c_str());
            const float* v = property.defaultValues;
            switch (property.type)
            {
                case kColorType:
                    // The mark is what tells a colour from a plain vector, since both are stored
                    // as four floats.
                    sheet->MarkColorProperty(id);
                    sheet->SetVector(id, Vector4f(v[0], v[1], v[2], v[3]));
                    break;
                case kVectorType:
                    sheet->SetVector(id, Vector4f(v[0], v[1], v[2], v[3]));
                    break;
                case kFloatType:
                case kRangeType:
                    sheet->SetFloat(id, v[0]);
                    break;
                case kTexEnvType:
                    sheet->InitTexEnvEntry(id, new TexEnv(property.matrixName.c_str(), property.defaultTextureName.c_str(),
                        TextureDimension(property.dimension), TexGenMode(property.texGenMode)), nullptr);
                    break;
                default:
                    break;
            }
        }
        shader->SetDefaultProperties(sheet);

        for (const ParserSubShader* parsed : tree.subShaders)
            if (SubShader* sub = BuildSubShader(*parsed, shaders, shaderIsBaked, errors))
                shader->GetSubShaders().push_back(sub);
        shader->ResolveFallback(shaders, shaderIsBaked);
        shader->ResolveDependencies(shaders, shaderIsBaked);
        return shader;
    }

    SubShader* BuildSubShader(const ParserSubShader& parsed, ShaderLookupList* shaders, bool shaderIsBaked,
        ShaderErrors& errors)
    {
        SubShader* sub = new SubShader();
        sub->GetPasses().reserve(parsed.passes.size());
        for (const ParserBasePass* base : parsed.passes)
        {
            if (base->kind == ParserBasePass::kGrabPass)
                sub->AppendPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*base)));
            else if (base->kind == ParserBasePass::kNormal)
                sub->AppendPass(BuildPass(static_cast<const ParserPass&>(*base), errors, sub->GetPropertyIDs()));
            else
            {
                const EngineString& name = static_cast<const ParserUsePass&>(*base).name;
                // The last slash divides the two names, since shader names can contain slashes
                // themselves: Lib/Base/BASE asks for pass BASE of shader Lib/Base. With a single
                // slash in front, as in /BASE, no shader name is left, which is an error.
                const size_t slash = name.rfind('/');
                if (slash == EngineString::npos || slash == 0)
                {
                    errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + name + "'", -1, false);
                    delete sub;
                    return nullptr;
                }
                const EngineString shaderName = name.substr(0, slash);
                const EngineString passName = name.substr(slash + 1);
                const size_t before = sub->GetPasses().size();
                Shader* found = FindShaderForParse(shaderName.c_str(), shaders, shaderIsBaked);
                IntShader* other = found != nullptr ? found->GetShaderLangShader() : nullptr;
                // The search covers the first subshader of the other shader. Its passes are
                // shared, not copied: both subshaders then hold a reference to the same Pass.
                if (other != nullptr && !other->GetSubShaders().empty())
                    other->GetSubShader(0).AppendPassesByName(passName, *sub);
                const size_t added = sub->GetPasses().size() - before;
                // One UsePass that finds nothing discards the whole subshader, including passes
                // already built. No message is added here; ParseShader reports it if no other
                // subshader remains.
                if (added == 0)
                {
                    delete sub;
                    return nullptr;
                }
                // AppendPass keeps the count up to date itself, while AppendPassesByName just
                // extends the list, so the borrowed passes are counted here. One borrowed pass and
                // one of its own give 2.
                sub->SetPassCount(sub->GetPassCount() + int(added));
            }
        }
        sub->GetTags() = parsed.tags;
        sub->SetLOD(parsed.lod);
        return sub;
    }

    Pass* BuildGrabPass(const ParserGrabPass& parsed)
    {
        Pass* pass = new Pass(Pass::kGrab);
        pass->SetName(parsed.name);
        pass->GetTags() = parsed.tags;
        if (!parsed.textureName.empty())
            pass->SetGrabTextureName(ShaderPropertyID(parsed.textureName.c_str()).index);
        return pass;
    }

    Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, SubShaderPropertyIDs& properties)
    {
        Pass* pass = new Pass(Pass::kNormal);
        PassPropertyUsage& usage = pass->GetUsage();
        BuildShaderState(pass->GetState(), parsed.state, properties, usage);

        ChannelAssigns& channels = pass->GetChannels();
        // A source outside 0 to kShaderChannelCount - 1 leaves its target unbound.
        for (int target = 0; target < ChannelBindings::kTargetCount; ++target)
            if (parsed.state.channels.source[target] >= 0 && parsed.state.channels.source[target] < kShaderChannelCount)
                channels.Bind(ShaderChannel(parsed.state.channels.source[target]), VertexComponent(target));
        channels.RecalculateIsDirectlyWired();
        pass->GetTags() = parsed.state.tags;
        pass->SetName(parsed.state.name);

        for (int slot = 0; slot < kProgramSlotCount; ++slot)
        {
            if (parsed.programs[slot] == nullptr)
                continue;
            Program* program = BuildProgram(*parsed.programs[slot], errors, usage);
            // The program is offered even when a variant failed: the state then leaves the slot
            // null and marks itself invalid, which makes the pass unsupported.
            pass->AddFeatureFlags(pass->GetState().SetProgram(slot, program));
            // The state has its own reference to a program it keeps, so the one from new is given
            // up here.
            program->Release();
        }

        dynamic_array<PassTextureStages>& stages = pass->GetTextureStages();
        stages.resize_initialized(parsed.stages.size(), PassTextureStages());
        for (size_t i = 0; i < parsed.stages.size(); ++i)
        {
            const ParserTexStage& from = parsed.stages[i];
            PassTextureStages& to = stages[i];
            to.textureName = from.textureName;
            RegisterPropertyUse(properties, usage, from.textureName, 80);
            to.matrixName = from.matrixName;
            RegisterPropertyUse(properties, usage, from.matrixName, 64);
            to.colorCombiner = from.colorCombiner;
            to.alphaCombiner = from.alphaCombiner;
            if (from.hasConstantColor)
            {
                // A literal constant leaves the usage as it was: a stage with SetTexture[_Dummy]
                // and the constant (1,0,1,1) counts 80 bytes, all for the texture.
                to.constantColor = ConvertVector(from.constantColor);
                RegisterVector(properties, usage, to.constantColor);
                to.hasConstantColor = true;
            }
        }
        return pass;
    }

    void BuildShaderState(ShaderState& state, const ParserState& parsed, SubShaderPropertyIDs& properties, PassPropertyUsage& usage)
    {
        // These values may name properties, so they stay in the state and are resolved when it is
        // applied. What goes into the device objects further down is fixed at build time.
        state.alphaRef = ConvertFloat(parsed.alphaRef);
        state.shininess = ConvertFloat(parsed.shininess);
        state.stencilRef = ConvertFloat(parsed.stencilRef);
        state.fogStart = ConvertFloat(parsed.fogStart);
        state.fogEnd = ConvertFloat(parsed.fogEnd);
        state.fogDensity = ConvertFloat(parsed.fogDensity);
        for (const FloatVal* f : { &state.alphaRef, &state.shininess, &state.stencilRef, &state.fogStart, &state.fogEnd, &state.fogDensity })
            RegisterFloat(properties, usage, *f);
        state.color = ConvertVector(parsed.color);
        state.diffuse = ConvertVector(parsed.diffuse);
        state.ambient = ConvertVector(parsed.ambient);
        state.specular = ConvertVector(parsed.specular);
        state.emission = ConvertVector(parsed.emission);
        state.fogColor = ConvertVector(parsed.fogColor);
        for (const VectorVal* v : { &state.color, &state.diffuse, &state.ambient, &state.specular, &state.emission, &state.fogColor })
            RegisterVector(properties, usage, *v);

        state.lighting = parsed.lighting;
        state.alphaToMask = parsed.alphaToMask;
        state.separateSpecular = parsed.separateSpecular;
        state.fogMode = parsed.fogMode;
        state.colorMaterial = parsed.colorMaterial;

        // The objects below are made by the device, so without one the state ends here with its
        // values and switches.
        if (!HasGfxDevice())
            return;
        GfxDevice& device = GetGfxDevice();
        GfxBlendState blend;
        blend.srcBlend = uint32_t(parsed.srcBlend);
        blend.dstBlend = uint32_t(parsed.dstBlend);
        blend.srcBlendAlpha = uint32_t(parsed.srcBlendAlpha);
        blend.dstBlendAlpha = uint32_t(parsed.dstBlendAlpha);
        blend.blendOp = uint32_t(parsed.blendOp);
        blend.blendOpAlpha = uint32_t(parsed.blendOpAlpha);
        blend.renderTargetWriteMask = uint32_t(parsed.colorMask);
        blend.alphaTest = uint32_t(parsed.alphaTest);
        blend.alphaToMask = parsed.alphaToMask ? 1 : 0;
        state.blendState = device.CreateBlendState(blend);

        GfxDepthState depth;
        depth.depthWrite = parsed.zWrite ? 1 : 0;
        depth.depthFunc = uint32_t(parsed.zTest);
        state.depthState = device.CreateDepthState(depth);

        GfxRasterState raster;
        raster.cullMode = uint32_t(parsed.cull);
        // The units become a whole number within the range of int before they are stored as a
        // float, while the factor keeps its fraction.
        raster.depthBias = float(ClampToInt(parsed.offsetUnits));
        raster.slopeScaledDepthBias = parsed.offsetFactor;
        state.rasterState = device.CreateRasterState(raster);

        // Index 0 holds the operations given for both sides, 1 those for the front and 2 those for
        // the back.
        const int (*both)[4] = &parsed.stencilOp[0];
        const int* front = parsed.stencilOp[1];
        const int* back = parsed.stencilOp[2];
        const int* frontFace = front;
        const int* backFace = back;
        if (!IsEmptyFace(*both))
        {
            // With Cull Front the front faces are not drawn, so the shared operations go to the
            // back and the front keeps its own. Cull Front with Pass Replace thus gives replace on
            // the back and keep on the front.
            frontFace = parsed.cull == kCullFront ? front : *both;
            backFace = parsed.cull == kCullFront ? *both : back;
        }
        static const int kEmpty[4] = { 0, 0, 0, kFuncAlways };
        const bool frontEnabled = !IsEmptyFace(frontFace);
        const bool backEnabled = !IsEmptyFace(backFace);
        GfxStencilState stencil;
        stencil.stencilEnable = frontEnabled || backEnabled;
        stencil.readMask = parsed.stencilReadMask;
        stencil.writeMask = parsed.stencilWriteMask;
        SetFace(frontEnabled ? frontFace : kEmpty, stencil.stencilFuncFront, stencil.stencilPassOpFront, stencil.stencilFailOpFront,
            stencil.stencilZFailOpFront);
        SetFace(backEnabled ? backFace : kEmpty, stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack,
            stencil.stencilZFailOpBack);
        state.stencilState = device.CreateStencilState(stencil);
    }

    Program* BuildProgram(const ParserProgram& parsed, ShaderErrors& errors, PassPropertyUsage& usage)
    {
        const int shadowsNative = ShadowsNativeKeyword();
        // An index too large for the mask gives 0, which matches no variant, because shifting a
        // 64-bit value by 64 or more is undefined.
        const uint64_t shadowsNativeBit = shadowsNative < kMaxShaderKeywords ? uint64_t(1) << shadowsNative : 0;
        const bool nativeShadows = GetGraphicsCaps().hasNativeShadowMap;
        // By high word, then low word: the plain order of the 64-bit mask.
        std::map<uint64_t, SubProgram*> byMask;
        // Masks in the order in which they first appear. The variants are added in this order,
        // while the map alone would return them sorted by number.
        std::vector<uint64_t> order;
        for (const ParserSubProgram* sub : parsed.subPrograms)
        {
            std::map<uint64_t, SubProgram*>::iterator it = byMask.find(sub->keywordMask);
            // The first usable variant of a mask wins, and later ones are skipped before they cost
            // a compile. An unusable one stays until a later variant with the same mask replaces
            // it.
            if (it != byMask.end() && it->second != nullptr && it->second->IsUsable())
                continue;
            if (!nativeShadows && (sub->keywordMask & shadowsNativeBit) != 0)
                continue;
            if (!CheckGpuProgramUsable(sub->source.c_str()))
                continue;
            SubProgram* built = BuildSubProgram(*sub, errors, usage);
            if (it != byMask.end())
            {
                // The mask is already in the order list, so the new variant inherits the place of
                // the failed one.
                delete it->second;
                it->second = built;
            }
            else
            {
                byMask[sub->keywordMask] = built;
                order.push_back(sub->keywordMask);
            }
        }
        Program* program = new Program(int(order.size()));
        // A mask whose built variants all failed still adds the last of them, so the failure shows
        // in the program instead of passing for a missing variant.
        for (uint64_t mask : order)
            program->AddSubProgram(byMask[mask], mask);
        return program;
    }

    SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, PassPropertyUsage& usage)
    {
        SubProgram* sub = new SubProgram(parsed.source.c_str(), errors, &usage);
        sub->SetKeywordMask(parsed.keywordMask);
        ChannelAssigns& channels = sub->GetChannels();
        // Bindings that the constructor has already made win; the parsed ones are used when there
        // are none.
        if (channels.IsEmpty())
        {
            for (int target = 0; target < ChannelBindings::kTargetCount; ++target)
                if (parsed.channels.source[target] >= 0 && parsed.channels.source[target] < kShaderChannelCount)
                    channels.Bind(ShaderChannel(parsed.channels.source[target]), VertexComponent(target));
            // With neither source of bindings, the program still gets the vertex position.
            if (channels.IsEmpty())
                channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        }
        // Declared on every distinct parameter set (one, or one per fog variant).
        for (int set = 0; set < sub->GetParameterSetCount(); ++set)
        {
            GpuProgramParameters& params = sub->GetParams(set);
            for (const ParserSubProgram::VectorParam& p : parsed.vectorParams)
                params.AddVectorParam(p.name.c_str(), p.index, p.dim, &usage);
            for (const ParserSubProgram::MatrixParam& p : parsed.matrixParams)
                params.AddMatrixParam(p.name.c_str(), p.index, p.rows, 4, &usage);
            for (const ParserSubProgram::TextureParam& p : parsed.textureParams)
                params.AddTextureParam(p.name.c_str(), p.index, p.samplerIndex, TextureDimension(p.dim), &usage);
            for (const ParserSubProgram::BufferParam& p : parsed.bufferParams)
                params.AddBufferParam(p.name.c_str(), p.index, &usage);
        }
        // The textures of set 0 are the measure. With a limit of 8, eight textures pass and nine
        // make the variant unusable, which lets BuildProgram try a later one with the same mask.
        if (sub->GetGpuProgram() != nullptr && int(sub->GetParams(0).GetTextureParams().size()) > GetGraphicsCaps().maxTexImageUnits)
            sub->SetUnusable();
        return sub;
    }
}
