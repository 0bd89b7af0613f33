// A terrain tree's leaves: both sides drawn, cut where the texture's alpha is at most _Cutoff, lit softly, fogged.
Shader "Nature/Soft Occlusion Leaves" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Range(0, 1)) = 0.5
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
        _SquashAmount ("Squash", Float) = 1
    }
    SubShader {
        Tags { "Queue"="Geometry+1" "RenderType"="TransparentCutout" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _TerrainEngineBendTree;
uniform vec4 _Scale;
uniform vec4 _SquashPlaneNormal;
uniform float _SquashAmount;
uniform vec4 _Color;
uniform vec4 _MainTex_ST;
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 _TerrainTreeLightDirections0;
uniform vec4 _TerrainTreeLightDirections1;
uniform vec4 _TerrainTreeLightDirections2;
uniform vec4 _TerrainTreeLightDirections3;
uniform vec4 _TerrainTreeLightColors0;
uniform vec4 _TerrainTreeLightColors1;
uniform vec4 _TerrainTreeLightColors2;
uniform vec4 _TerrainTreeLightColors3;
varying vec2 uv;
varying vec4 shade;
// Leaves are lit softly: half lit where the light grazes them, dark only facing away.
vec3 TreeLight(vec3 n, vec4 d, vec4 c) { return c.rgb * (2.0 * max(0.0, dot(n, d.xyz) * 0.5 + 0.5)); }
vec3 Lighting(vec3 n) {
    // The scene's ambient light (the device holds half of it) and the terrain's four lights.
    return glstate_lightmodel_ambient.rgb * 2.0 + TreeLight(n, _TerrainTreeLightDirections0, _TerrainTreeLightColors0)
        + TreeLight(n, _TerrainTreeLightDirections1, _TerrainTreeLightColors1)
        + TreeLight(n, _TerrainTreeLightDirections2, _TerrainTreeLightColors2)
        + TreeLight(n, _TerrainTreeLightDirections3, _TerrainTreeLightColors3);
}
void main() {
    // Scaled by the tree's width and height, then bent by the wind about its root (no bend outside
    // a terrain, where the matrix is unset).
    mat4 bend = _TerrainEngineBendTree[3][3] == 0.0 ? mat4(1.0) : _TerrainEngineBendTree;
    vec4 p = bend * vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    // Squashed towards the plane facing the camera as the tree fades into its billboard.
    vec3 squashed = p.xyz - _SquashPlaneNormal.xyz * (dot(_SquashPlaneNormal.xyz, p.xyz) + _SquashPlaneNormal.w);
    p.xyz = mix(squashed, p.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * p;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    shade = vec4(_Color.rgb * Lighting(normalize(_glesNormal)), _Color.a);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Cutoff;
varying vec2 uv;
varying vec4 shade;
void main() {
    vec4 c = texture2D(_MainTex, uv);
    if (c.a * shade.a <= _Cutoff)
        discard;
    gl_FragData[0] = vec4(c.rgb * shade.rgb, 1.0);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " { "!!GLES" }
            }
        }
    }
    SubShader {
        Tags { "Queue"="Geometry+1" "RenderType"="TransparentCutout" }
        Pass {
            Tags { "LightMode"="Vertex" }
            Cull Off
            AlphaTest Greater [_Cutoff]
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary DOUBLE, texture }
        }
    }
    Dependency "BillboardShader" = "Hidden/Nature/Soft Occlusion Leaves Billboard"
    Fallback Off
}
