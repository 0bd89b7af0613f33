%{
// The shader-language grammar; the actions build the parse tree of one shader text.
#include <cstring>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/Word.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

using namespace ShaderLang;

int ShaderLangParselex(void);
static void ShaderLangParseerror(const char* message) { Parser::ReportError(message); }

%}

%code requires {
#include <cstdint>
#include <vector>
#include "External/shaderlang/Library/ShaderParserInterm/ParserTree.h"

namespace ShaderLang
{
    // Literal values on the parser's stack.
    struct Vec4Lit { float v[4]; };
    struct FloatLit { float val; int name; };
    struct ColorLit { const char* text; FloatLit c[4]; int vectorName; };
}
}

%define api.prefix {ShaderLangParse}

%code {
namespace
{

    FloatVal ToFloatVal(const FloatLit& f) { return FloatVal(f.val, f.name); }
    VectorVal ToVectorVal(const ColorLit& c)
    {
        VectorVal v;
        for (int i = 0; i < 4; ++i)
            v[i] = ToFloatVal(c.c[i]);
        v.vectorName = c.vectorName;
        return v;
    }
    int PropertyID(const char* name) { return ShaderPropertyID(name).index; }
    EngineString UpperCased(const char* text) { return ToUpper(EngineString(text)); }
    void AddTags(ShaderTagMap& to, const ShaderTagMap& from)
    {
        for (const ShaderTagMap::value_type& tag : from)
            to.insert(tag);
    }
    std::vector<ParserSubProgram::VectorParam>& VectorParams(ParserSubProgram* sub)
    {
        return sub->constantBuffers.empty() ? sub->vectorParams : sub->constantBuffers.back().vectorParams;
    }
    std::vector<ParserSubProgram::MatrixParam>& MatrixParams(ParserSubProgram* sub)
    {
        return sub->constantBuffers.empty() ? sub->matrixParams : sub->constantBuffers.back().matrixParams;
    }
    void AddProperty(std::vector<ParserProperty>* list, int flags, const char* name, const char* description, int type,
        const float values[4])
    {
        ParserProperty property;
        property.name = name;
        property.description = description;
        property.type = type;
        property.flags = flags;
        for (int i = 0; i < 4; ++i)
            property.defaultValues[i] = values[i];
        list->push_back(property);
    }
    void AddError(const EngineString& message)
    {
        if (GetParseContext().errors != nullptr)
            GetParseContext().errors->AddShaderError(message, Scanner::GetLineNumber(), false);
    }
}
}

%define api.token.prefix {TOK_}

%union {
    int intValue;
    float number;
    char* text;
    bool flag;
    ShaderLang::Vec4Lit vec4;
    ShaderLang::FloatLit floatLit;
    ShaderLang::ColorLit colorLit;
    uint32_t combiner;
    ShaderLang::ParserState* state;
    ShaderLang::ParserSubShader* subShader;
    ShaderLang::ParserBasePass* pass;
    ShaderLang::ParserGrabPass* grabPass;
    std::vector<ShaderLang::ParserBasePass*>* passList;
    std::vector<ShaderLang::ParserProperty>* properties;
    ShaderLang::ParserProperty* textureOptions;
    ShaderLang::ShaderTagMap* tags;
    ShaderLang::ChannelBindings* bindings;
    std::vector<ShaderLang::ParserTexStage>* stages;
    ShaderLang::ParserTexStage* stage;
    ShaderLang::ParserProgram* program;
    ShaderLang::ParserSubProgram* subProgram;
    std::vector<char*>* keywords;
}

%token <text> IDENTIFIER STRING BRACKETNAME
%token <number> NUMBER
%token <intValue> CULLMODE BLENDFACTOR BLENDOPVALUE COMPARE TEXGENMODE COLORMASKVALUE CHANNEL FOGMODE COMBINERSOURCE
%token <intValue> TEXDIMENSION COLORMATERIALMODE STENCILCOMPARE STENCILOP
%token PROPERTIES RANGE BIND BINDCHANNELS TAGS LOD SHADER SUBSHADER CATEGORY FALLBACK DEPENDENCY CUSTOMEDITOR
%token ON OFF SEPARATESPECULAR OFFSET NAME ZWRITE ZTEST ALPHATEST FOG STENCIL COLORMASK ALPHATOMASK CULL
%token MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION SHININESS BLEND BLENDOP COLORMATERIAL COLOR LIGHTING
%token PASS GRABPASS USEPASS PROGRAM SUBPROGRAM SETTEXTURE FLOAT VECTOR MATRIX KEYWORDS CONSTBUFFER BINDCB SETBUFFER
%token CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN MODE DENSITY
%token REF READMASK WRITEMASK COMP COMPFRONT COMPBACK STENCILPASS FAIL ZFAIL PASSFRONT FAILFRONT ZFAILFRONT
%token PASSBACK FAILBACK ZFAILBACK

%type <state> state_list fog_settings material_settings stencil_settings
%type <subShader> subshader
%type <pass> pass
%type <grabPass> grabpass_items
%type <passList> pass_list
%type <properties> properties_block property_list
%type <textureOptions> texture_options
%type <intValue> property_attributes combiner_source combiner_scale combiner_operator
%type <vec4> vector_literal
%type <floatLit> float_value
%type <colorLit> color_value
%type <flag> on_off
%type <tags> tag_list
%type <bindings> binding_list
%type <stages> texture_stages
%type <stage> texture_stage stage_settings
%type <combiner> combiner
%type <program> subprogram_list
%type <subProgram> subprogram_params
%type <keywords> keyword_list

%destructor { delete $$; } <subShader> <pass> <grabPass> <properties> <textureOptions> <tags> <bindings> <stages> <stage> <program> <subProgram> <keywords>
%destructor { if ($$ != nullptr) { for (ParserBasePass* p : *$$) delete p; delete $$; } } <passList>

%%

shader
    : SHADER STRING shader_begin '{' properties_block properties_end shader_items '}' { (void)$5; }
    ;

shader_begin
    : %empty
        {
            GetParseContext().shader->name = $<text>0;
            GetLastParsedShaderName() = $<text>0;
        }
    ;

properties_end
    : %empty
        {
            std::vector<ParserProperty>* list = $<properties>0;
            if (list != nullptr)
            {
                GetParseContext().shader->properties = *list;
                delete list;
                $<properties>0 = nullptr;
            }
        }
    ;

shader_items
    : %empty
    | shader_items category
    | shader_items fallback_item
    | shader_items custom_editor
    | shader_items subshader
        {
            if ($2 != nullptr)
                GetParseContext().shader->subShaders.push_back($2);
        }
    ;

category
    : CATEGORY '{' category_begin state_list shader_items '}' { PopState(); }
    ;

category_begin
    : %empty { PushState(); }
    ;

subshader
    : SUBSHADER '{' subshader_begin pass_list '}'
        {
            ParserSubShader* sub = new ParserSubShader();
            sub->tags = TopState().tags;
            sub->lod = TopState().lod;
            sub->passes.swap(*$4);
            delete $4;
            $$ = sub;
            PopState();
        }
    ;

subshader_begin
    : %empty { PushState(); }
    ;

fallback_item
    : FALLBACK STRING { GetParseContext().shader->fallbackName = $2; }
    | FALLBACK STRING ',' NUMBER { GetParseContext().shader->fallbackName = $2; }
    | FALLBACK OFF { GetParseContext().shader->fallbackOff = true; }
    | DEPENDENCY STRING '=' STRING { GetParseContext().shader->dependencies.push_back(std::make_pair(EngineString($2), EngineString($4))); }
    ;

custom_editor
    : CUSTOMEDITOR STRING { GetParseContext().shader->customEditorName = $2; }
    ;

pass_list
    : state_list pass { $$ = new std::vector<ParserBasePass*>(); $$->push_back($2); }
    | pass_list state_list pass { $$ = $1; $$->push_back($3); }
    ;

pass
    : PASS '{' pass_begin state_list texture_stages '}'
        {
            ParserPass* pass = new ParserPass();
            pass->state = TopState();
            ParseContext& context = GetParseContext();
            for (int i = 0; i < kProgramSlotCount; ++i)
            {
                pass->programs[i] = context.pendingPrograms[i];
                context.pendingPrograms[i] = nullptr;
            }
            pass->stages = *$5;
            delete $5;
            $$ = pass;
            PopState();
        }
    | GRABPASS '{' grabpass_items '}' { $$ = $3; }
    | USEPASS STRING
        {
            ParserUsePass* use = new ParserUsePass();
            use->name = $2;
            $$ = use;
        }
    ;

pass_begin
    : %empty { PushState(); ClearPendingPrograms(); }
    ;

grabpass_items
    : %empty { $$ = new ParserGrabPass(); }
    | grabpass_items TAGS '{' tag_list '}' { $$ = $1; AddTags($$->tags, *$4); delete $4; }
    | grabpass_items NAME STRING { $$ = $1; $$->name = UpperCased($3); }
    | grabpass_items STRING { $$ = $1; $$->textureName = $2; }
    ;

properties_block
    : %empty { $$ = nullptr; }
    | PROPERTIES '{' property_list '}' { $$ = $3; }
    ;

property_list
    : %empty { $$ = new std::vector<ParserProperty>(); }
    | property_list property_attributes IDENTIFIER '(' STRING ',' COLOR ')' '=' vector_literal
        { $$ = $1; AddProperty($$, $2, $3, $5, kColorType, $10.v); }
    | property_list property_attributes IDENTIFIER '(' STRING ',' FLOAT ')' '=' vector_literal
        { $$ = $1; AddProperty($$, $2, $3, $5, kVectorType, $10.v); }
    | property_list property_attributes IDENTIFIER '(' STRING ',' VECTOR ')' '=' vector_literal
        { $$ = $1; AddProperty($$, $2, $3, $5, kVectorType, $10.v); }
    | property_list property_attributes IDENTIFIER '(' STRING ',' FLOAT ')' '=' NUMBER
        {
            const float values[4] = { $10, 0, 0, 0 };
            $$ = $1;
            AddProperty($$, $2, $3, $5, kFloatType, values);
        }
    | property_list property_attributes IDENTIFIER '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        {
            const float values[4] = { $15, $9, $11, 0 };
            $$ = $1;
            AddProperty($$, $2, $3, $5, kRangeType, values);
        }
    | property_list property_attributes IDENTIFIER '(' STRING ',' TEXDIMENSION ')' '=' STRING
        {
            const float values[4] = { 0, 0, 0, 0 };
            $$ = $1;
            AddProperty($$, $2, $3, $5, kTexEnvType, values);
            $$->back().dimension = $7;
            $$->back().defaultTextureName = $10;
        }
    | property_list property_attributes IDENTIFIER '(' STRING ',' TEXDIMENSION ')' '=' STRING '{' texture_options '}'
        {
            const float values[4] = { 0, 0, 0, 0 };
            $$ = $1;
            AddProperty($$, $2, $3, $5, kTexEnvType, values);
            $$->back().dimension = $7;
            $$->back().defaultTextureName = $10;
            $$->back().matrixName = $12->matrixName;
            $$->back().texGenMode = $12->texGenMode;
            delete $12;
        }
    ;

property_attributes
    : %empty { $$ = 0; }
    | property_attributes BRACKETNAME { $$ = $1 | (StrICmp($2, "HideInInspector") == 0 ? 1 : 0); }
    ;

texture_options
    : %empty { $$ = new ParserProperty(); $$->dimension = 5; }
    | texture_options TEXDIMENSION { $$ = $1; $$->dimension = $2; }
    | texture_options TEXGEN TEXGENMODE { $$ = $1; $$->texGenMode = $3; }
    | texture_options MATRIX BRACKETNAME { $$ = $1; $$->matrixName = $3; }
    | texture_options LIGHTMAPMODE { $$ = $1; }
    ;

vector_literal
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = Vec4Lit { { $2, $4, $6, $8 } }; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = Vec4Lit { { $2, $4, $6, 1 } }; }
    ;

state_list
    : %empty { $$ = &TopState(); }
    | state_list LOD NUMBER { $$ = $1; $$->lod = ClampToInt($3); }
    | state_list NAME STRING { $$ = $1; $$->name = UpperCased($3); }
    | state_list TAGS '{' tag_list '}' { $$ = $1; AddTags($$->tags, *$4); delete $4; }
    | state_list BINDCHANNELS '{' binding_list '}' { $$ = $1; $$->channels.Merge(*$4); delete $4; }
    | state_list MATERIAL '{' material_settings '}'
        {
            $$ = $1;
            $$->diffuse = $4->diffuse;
            $$->ambient = $4->ambient;
            $$->specular = $4->specular;
            $$->emission = $4->emission;
            $$->shininess = $4->shininess;
            PopState();
        }
    | state_list FOG '{' fog_settings '}'
        {
            $$ = $1;
            $$->fogStart = $4->fogStart;
            $$->fogEnd = $4->fogEnd;
            $$->fogDensity = $4->fogDensity;
            $$->fogColor = $4->fogColor;
            $$->fogMode = $4->fogMode;
            PopState();
        }
    | state_list STENCIL '{' stencil_settings '}'
        {
            $$ = $1;
            memcpy($$->stencilOp, $4->stencilOp, sizeof($$->stencilOp));
            $$->stencilReadMask = $4->stencilReadMask;
            $$->stencilWriteMask = $4->stencilWriteMask;
            $$->stencilRef = $4->stencilRef;
            PopState();
        }
    | state_list COLOR color_value { $$ = $1; $$->color = ToVectorVal($3); }
    | state_list LIGHTING on_off { $$ = $1; $$->lighting = $3; }
    | state_list ALPHATOMASK on_off { $$ = $1; $$->alphaToMask = $3; }
    | state_list ZWRITE on_off { $$ = $1; $$->zWrite = $3; }
    | state_list SEPARATESPECULAR on_off { $$ = $1; $$->separateSpecular = $3; }
    | state_list ZTEST COMPARE { $$ = $1; $$->zTest = $3; }
    | state_list ZTEST OFF { $$ = $1; $$->zTest = 0; }
    | state_list ALPHATEST COMPARE float_value { $$ = $1; $$->alphaTest = $3; $$->alphaRef = ToFloatVal($4); }
    | state_list ALPHATEST OFF { $$ = $1; $$->alphaTest = 0; }
    | state_list COLORMATERIAL COLORMATERIALMODE { $$ = $1; $$->colorMaterial = $3; }
    | state_list COLORMASK COLORMASKVALUE { $$ = $1; $$->colorMask = $3; }
    | state_list COLORMASK OFF { $$ = $1; $$->colorMask = 0; }
    | state_list CULL CULLMODE { $$ = $1; $$->cull = $3; }
    | state_list CULL OFF { $$ = $1; $$->cull = 0; }
    | state_list BLEND BLENDFACTOR BLENDFACTOR ',' BLENDFACTOR BLENDFACTOR
        { $$ = $1; $$->srcBlend = $3; $$->dstBlend = $4; $$->srcBlendAlpha = $6; $$->dstBlendAlpha = $7; }
    | state_list BLEND BLENDFACTOR BLENDFACTOR
        { $$ = $1; $$->srcBlend = $$->srcBlendAlpha = $3; $$->dstBlend = $$->dstBlendAlpha = $4; }
    | state_list BLEND OFF { $$ = $1; $$->srcBlend = 1; $$->dstBlend = 0; $$->srcBlendAlpha = 1; $$->dstBlendAlpha = 0; }
    | state_list BLENDOP BLENDOPVALUE ',' BLENDOPVALUE { $$ = $1; $$->blendOp = $3; $$->blendOpAlpha = $5; }
    | state_list BLENDOP BLENDOPVALUE { $$ = $1; $$->blendOp = $$->blendOpAlpha = $3; }
    | state_list OFFSET NUMBER ',' NUMBER { $$ = $1; $$->offsetFactor = $3; $$->offsetUnits = $5; }
    | state_list PROGRAM STRING '{' subprogram_list '}'
        {
            $$ = $1;
            const int slot = GetProgramSlot($3);
            ParseContext& context = GetParseContext();
            if (slot < 0)
            {
                AddError("Shader program had errors");
                delete $5;
            }
            else
            {
                if (context.pendingPrograms[slot] != nullptr)
                {
                    AddError(FormatString("Shader program of type '%s' already exists", $3));
                    delete context.pendingPrograms[slot];
                }
                context.pendingPrograms[slot] = $5;
            }
        }
    ;

fog_settings
    : %empty { PushState(); $$ = &TopState(); }
    | fog_settings COLOR color_value { $$ = $1; $$->fogColor = ToVectorVal($3); }
    | fog_settings MODE FOGMODE { $$ = $1; $$->fogMode = $3; }
    | fog_settings DENSITY float_value { $$ = $1; $$->fogDensity = ToFloatVal($3); }
    | fog_settings RANGE float_value ',' float_value { $$ = $1; $$->fogStart = ToFloatVal($3); $$->fogEnd = ToFloatVal($5); }
    ;

material_settings
    : %empty { PushState(); $$ = &TopState(); }
    | material_settings AMBIENT color_value { $$ = $1; $$->ambient = ToVectorVal($3); }
    | material_settings DIFFUSE color_value { $$ = $1; $$->diffuse = ToVectorVal($3); }
    | material_settings SPECULAR color_value { $$ = $1; $$->specular = ToVectorVal($3); }
    | material_settings EMISSION color_value { $$ = $1; $$->emission = ToVectorVal($3); }
    | material_settings SHININESS float_value { $$ = $1; $$->shininess = ToFloatVal($3); }
    ;

stencil_settings
    : %empty { PushState(); $$ = &TopState(); }
    | stencil_settings REF float_value { $$ = $1; $$->stencilRef = ToFloatVal($3); }
    | stencil_settings READMASK NUMBER { $$ = $1; $$->stencilReadMask = uint8_t(ClampToInt($3) & 0xFF); }
    | stencil_settings WRITEMASK NUMBER { $$ = $1; $$->stencilWriteMask = uint8_t(ClampToInt($3) & 0xFF); }
    | stencil_settings COMP STENCILCOMPARE { $$ = $1; $$->stencilOp[0][3] = $3; }
    | stencil_settings COMPFRONT STENCILCOMPARE { $$ = $1; $$->stencilOp[1][3] = $3; }
    | stencil_settings COMPBACK STENCILCOMPARE { $$ = $1; $$->stencilOp[2][3] = $3; }
    | stencil_settings STENCILPASS STENCILOP { $$ = $1; $$->stencilOp[0][0] = $3; }
    | stencil_settings FAIL STENCILOP { $$ = $1; $$->stencilOp[0][1] = $3; }
    | stencil_settings ZFAIL STENCILOP { $$ = $1; $$->stencilOp[0][2] = $3; }
    | stencil_settings PASSFRONT STENCILOP { $$ = $1; $$->stencilOp[1][0] = $3; }
    | stencil_settings FAILFRONT STENCILOP { $$ = $1; $$->stencilOp[1][1] = $3; }
    | stencil_settings ZFAILFRONT STENCILOP { $$ = $1; $$->stencilOp[1][2] = $3; }
    | stencil_settings PASSBACK STENCILOP { $$ = $1; $$->stencilOp[2][0] = $3; }
    | stencil_settings FAILBACK STENCILOP { $$ = $1; $$->stencilOp[2][1] = $3; }
    | stencil_settings ZFAILBACK STENCILOP { $$ = $1; $$->stencilOp[2][2] = $3; }
    ;

binding_list
    : BIND STRING ',' CHANNEL
        { $$ = new ChannelBindings(); $$->Bind(GetChannelFromName($2), $4, true, GetParseContext().errors); }
    | binding_list BIND STRING ',' CHANNEL
        { $$ = $1; $$->Bind(GetChannelFromName($3), $5, true, GetParseContext().errors); }
    ;

tag_list
    : %empty { $$ = new ShaderTagMap(); }
    | tag_list IDENTIFIER '=' IDENTIFIER { $$ = $1; (*$$)[GetTagID($2)] = GetTagID($4); }
    | tag_list STRING '=' STRING { $$ = $1; (*$$)[GetTagID($2)] = GetTagID($4); }
    ;

float_value
    : NUMBER { $$ = FloatLit { $1, -1 }; }
    | BRACKETNAME { $$ = FloatLit { 0, PropertyID($1) }; }
    ;

on_off
    : ON { $$ = true; }
    | OFF { $$ = false; }
    ;

color_value
    : '(' float_value ',' float_value ',' float_value ',' float_value ')'
        { $$ = ColorLit { "", { $2, $4, $6, $8 }, -1 }; }
    | '(' float_value ',' float_value ',' float_value ')'
        { $$ = ColorLit { "", { $2, $4, $6, FloatLit { 1, -1 } }, -1 }; }
    | BRACKETNAME
        { $$ = ColorLit { $1, { FloatLit { 0, -1 }, FloatLit { 0, -1 }, FloatLit { 0, -1 }, FloatLit { 0, -1 } }, PropertyID($1) }; }
    ;

texture_stages
    : %empty { $$ = new std::vector<ParserTexStage>(); }
    | texture_stages texture_stage { $$ = $1; $$->push_back(*$2); delete $2; }
    ;

texture_stage
    : SETTEXTURE BRACKETNAME { $$ = new ParserTexStage(); $$->textureName = PropertyID($2); }
    | SETTEXTURE BRACKETNAME '{' stage_settings '}' { $$ = $4; $$->textureName = PropertyID($2); }
    ;

stage_settings
    : %empty { $$ = new ParserTexStage(); }
    | stage_settings CONSTANTCOLOR color_value { $$ = $1; $$->constantColor = ToVectorVal($3); $$->hasConstantColor = true; }
    | stage_settings COMBINE combiner { $$ = $1; $$->colorCombiner = $$->alphaCombiner = $3; }
    | stage_settings COMBINE combiner ',' combiner { $$ = $1; $$->colorCombiner = $3; $$->alphaCombiner = $5 | 0x00040004u; }
    | stage_settings MATRIX BRACKETNAME { $$ = $1; $$->matrixName = PropertyID($3); }
    ;

combiner
    : combiner_source combiner_scale { $$ = MakeCombiner($2, $1, 0, 0); }
    | combiner_source combiner_operator combiner_source combiner_scale { $$ = MakeCombiner($4, $1, $2, $3); }
    | combiner_source '*' combiner_source combiner_scale { $$ = MakeCombiner($4, $1, 1, $3); }
    | combiner_source '*' combiner_source '+' combiner_source combiner_scale { $$ = MakeCombiner($6, $1, 0xA0 + $3, $5); }
    | combiner_source '*' combiner_source '+' '-' combiner_source combiner_scale { $$ = MakeCombiner($7, $1, 0xC0 + $3, $6); }
    | combiner_source '*' combiner_source '-' combiner_source combiner_scale { $$ = MakeCombiner($6, $1, 0xE0 + $3, $5); }
    ;

combiner_source
    : ONE '-' COMBINERSOURCE { $$ = $3 + 8; }
    | COMBINERSOURCE { $$ = $1; }
    ;

combiner_scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

combiner_operator
    : '+' { $$ = 2; }
    | '+' '-' { $$ = 3; }
    | '-' { $$ = 4; }
    | DOT3 { $$ = 6; }
    | DOT3RGBA { $$ = 7; }
    | LERP '(' COMBINERSOURCE ')' { $$ = 0x80 + $3; }
    ;

subprogram_list
    : %empty { $$ = new ParserProgram(); }
    | subprogram_list SUBPROGRAM STRING '{' subprogram_begin subprogram_params '}'
        {
            $$ = $1;
            if ($6 != nullptr)
                $$->subPrograms.push_back($6);
            GetParseContext().skipSubProgram = false;
        }
    | subprogram_list SUBPROGRAM '{' subprogram_params '}'
        {
            $$ = $1;
            if ($4 != nullptr)
                $$->subPrograms.push_back($4);
            GetParseContext().skipSubProgram = false;
        }
    ;

subprogram_begin
    : %empty { GetParseContext().skipSubProgram = SubProgramPlatformSkipped(GetParseContext().renderer, $<text>-1); }
    ;

subprogram_params
    : %empty { $$ = GetParseContext().skipSubProgram ? nullptr : new ParserSubProgram(); }
    | subprogram_params STRING { $$ = $1; if ($$) $$->source = $2; }
    | subprogram_params BIND STRING CHANNEL { $$ = $1; if ($$) $$->channels.Bind(GetChannelFromName($3), $4, false, nullptr); }
    | subprogram_params FLOAT NUMBER BRACKETNAME
        { $$ = $1; if ($$) VectorParams($$).push_back({ $4, ClampToInt($3), 1 }); }
    | subprogram_params VECTOR NUMBER BRACKETNAME
        { $$ = $1; if ($$) VectorParams($$).push_back({ $4, ClampToInt($3), 4 }); }
    | subprogram_params VECTOR NUMBER BRACKETNAME NUMBER
        { $$ = $1; if ($$) VectorParams($$).push_back({ $4, ClampToInt($3), ClampToInt($5) }); }
    | subprogram_params MATRIX NUMBER BRACKETNAME
        { $$ = $1; if ($$) MatrixParams($$).push_back({ $4, ClampToInt($3), 4 }); }
    | subprogram_params MATRIX NUMBER BRACKETNAME NUMBER
        { $$ = $1; if ($$) MatrixParams($$).push_back({ $4, ClampToInt($3), ClampToInt($5) }); }
    | subprogram_params SETTEXTURE NUMBER BRACKETNAME TEXDIMENSION NUMBER
        { $$ = $1; if ($$) $$->textureParams.push_back({ $4, ClampToInt($3), ClampToInt($6), $5 }); }
    | subprogram_params SETTEXTURE NUMBER BRACKETNAME TEXDIMENSION
        { $$ = $1; if ($$) $$->textureParams.push_back({ $4, ClampToInt($3), ClampToInt($3), $5 }); }
    | subprogram_params SETTEXTURE BRACKETNAME TEXDIMENSION
        {
            $$ = $1;
            if ($$)
            {
                const int index = int($$->textureParams.size());
                $$->textureParams.push_back({ $3, index, index, $4 });
            }
        }
    | subprogram_params KEYWORDS '{' keyword_list '}'
        {
            $$ = $1;
            if ($$)
            {
                uint64_t mask = 0;
                for (const char* keyword : *$4)
                {
                    const int index = GetShaderKeywordIndex(keyword);
                    if (index >= 0 && index < kMaxShaderKeywords)
                        mask |= uint64_t(1) << index;
                }
                $$->keywordMask = mask;
            }
            delete $4;
        }
    | subprogram_params CONSTBUFFER STRING NUMBER
        { $$ = $1; if ($$) $$->constantBuffers.push_back({ $3, {}, {}, ClampToInt($4) }); }
    | subprogram_params BINDCB STRING NUMBER
        { $$ = $1; if ($$) $$->constantBufferBindings.push_back({ $3, ClampToInt($4) }); }
    | subprogram_params SETBUFFER NUMBER BRACKETNAME
        { $$ = $1; if ($$) $$->bufferParams.push_back({ $4, ClampToInt($3) }); }
    ;

keyword_list
    : %empty { $$ = new std::vector<char*>(); }
    | keyword_list STRING { $$ = $1; $$->push_back($2); }
    ;

%%

namespace ShaderLang
{
    namespace Parser
    {
        int Parse()
        {
            return ShaderLangParseparse();
        }
    }
}
