Shader "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Splat0 ("Layer 0 (R)", 2D) = "white" {}
        _Splat1 ("Layer 1 (G)", 2D) = "white" {}
        _Splat2 ("Layer 2 (B)", 2D) = "white" {}
        _Splat3 ("Layer 3 (A)", 2D) = "white" {}
        _MainTex ("Base map", 2D) = "white" {}
    }
    SubShader {
        Tags { "SplatCount"="4" "Queue"="Geometry-99" "RenderType"="Opaque" }
        Pass {
            // Added to the first pass: fogged towards black, so the sum fades into the fog colour once.
            Fog { Color (0,0,0,0) }
            Blend One One
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _Splat0_ST;
uniform vec4 _Splat1_ST;
uniform vec4 _Splat2_ST;
uniform vec4 _Splat3_ST;
varying vec2 uvControl;
varying vec2 uv0;
varying vec2 uv1;
varying vec2 uv2;
varying vec2 uv3;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uvControl = _glesMultiTexCoord0.xy;
    uv0 = _glesMultiTexCoord0.xy * _Splat0_ST.xy + _Splat0_ST.zw;
    uv1 = _glesMultiTexCoord0.xy * _Splat1_ST.xy + _Splat1_ST.zw;
    uv2 = _glesMultiTexCoord0.xy * _Splat2_ST.xy + _Splat2_ST.zw;
    uv3 = _glesMultiTexCoord0.xy * _Splat3_ST.xy + _Splat3_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
varying vec2 uvControl;
varying vec2 uv0;
varying vec2 uv1;
varying vec2 uv2;
varying vec2 uv3;
void main() {
    vec4 weights = texture2D(_Control, uvControl);
    vec3 color = weights.r * texture2D(_Splat0, uv0).rgb + weights.g * texture2D(_Splat1, uv1).rgb
        + weights.b * texture2D(_Splat2, uv2).rgb + weights.a * texture2D(_Splat3, uv3).rgb;
    gl_FragData[0] = vec4(color, 1.0);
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
        Tags { "SplatCount"="4" "Queue"="Geometry-99" }
        Pass {
            // The first pass's base map holds every splat already: this one adds nothing (and, as
            // an added pass, fogs towards black).
            Fog { Color (0,0,0,0) }
            Blend One One
            SetTexture [_MainTex] { constantColor (0,0,0,0) combine constant }
        }
    }
    Fallback Off
}
