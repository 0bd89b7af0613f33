// A terrain tree's trunk and branches: opaque, lit by the terrain's lights and the scene's ambient light, fogged.
Shader "Nature/Soft Occlusion Bark" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
        _SquashAmount ("Squash", Float) = 1
    }
    SubShader {
        Tags { "Queue"="Geometry" "RenderType"="Opaque" }
        Pass {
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
vec3 TreeLight(vec3 n, vec4 d, vec4 c) { return c.rgb * (2.0 * max(0.0, dot(n, d.xyz))); }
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
        Tags { "Queue"="Geometry" "RenderType"="Opaque" }
        Pass {
            Tags { "LightMode"="Vertex" }
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary }
        }
    }
    Dependency "BillboardShader" = "Hidden/Nature/Soft Occlusion Bark Billboard"
    Fallback Off
}
