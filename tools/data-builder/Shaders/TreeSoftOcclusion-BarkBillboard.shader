// The bark's picture in the terrain's billboard atlas, which the billboard tree shader fogs where it stands.
Shader "Hidden/Nature/Soft Occlusion Bark Billboard" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Geometry" }
        Pass {
            Fog { Mode Off }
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
vec3 TreeLight(vec3 n, vec4 d, vec4 c) { return c.rgb * (2.0 * max(0.0, dot(n, d.xyz))); }
vec3 Lighting(vec3 n) {
    // The scene's ambient light (the device holds half of it) and the terrain's four lights.
    return glstate_lightmodel_ambient.rgb * 2.0 + TreeLight(n, _TerrainTreeLightDirections0, _TerrainTreeLightColors0)
        + TreeLight(n, _TerrainTreeLightDirections1, _TerrainTreeLightColors1)
        + TreeLight(n, _TerrainTreeLightDirections2, _TerrainTreeLightColors2)
        + TreeLight(n, _TerrainTreeLightDirections3, _TerrainTreeLightColors3);
}
void main() {
    // The tree as its prototype stands, at its own size, lit as its mesh is.
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    shade = vec4(_Color.rgb * Lighting(normalize(_glesNormal)), _Color.a);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying vec2 uv;
varying vec4 shade;
void main() { gl_FragData[0] = vec4(texture2D(_MainTex, uv).rgb * shade.rgb, 1.0); }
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
        Tags { "Queue"="Geometry" }
        Pass {
            Fog { Mode Off }
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant, texture }
        }
    }
    Fallback Off
}
