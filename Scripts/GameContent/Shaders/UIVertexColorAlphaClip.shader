Shader "Kesto UI/Vertex Color (AlphaClip)" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" { }
    }
    SubShader {
        Tags { "Queue"="Transparent" "RenderType"="Transparent" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _MainTex_ST;
varying vec2 clip;
varying lowp vec4 tint;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    tint = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clip = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying vec2 clip;
varying lowp vec4 tint;
varying vec2 uv;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * tint;
    vec2 outside = abs(clip);
    if (max(outside.x, outside.y) > 1.0)
        c.a = 0.0;
    gl_FragData[0] = c;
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
        Tags { "Queue"="Transparent" "RenderType"="Transparent" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            BindChannels { Bind "vertex", vertex Bind "color", color Bind "texcoord", texcoord }
            SetTexture [_MainTex] { combine texture * primary }
        }
    }
    Fallback Off
}
