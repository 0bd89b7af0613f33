Shader "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" {
    Properties {
        _MainTex ("Detail atlas", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Float) = 0.5
    }
    SubShader {
        Tags { "Queue"="Geometry+200" }
        Pass {
            Fog { Mode Off }
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _WaveAndDistance;
varying vec2 uv;
void main() {
    // The blade's top (vertex alpha 1) sways along x with the wave phase.
    vec4 p = _glesVertex;
    p.x += sin(_WaveAndDistance.x * 6.2831853 + p.x) * _WaveAndDistance.z * 0.02 * _glesColor.a;
    gl_Position = glstate_matrix_mvp * p;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying vec2 uv;
void main() { gl_FragData[0] = vec4(texture2D(_MainTex, uv).rgb, 1.0); }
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
        Tags { "Queue"="Geometry+200" }
        Pass {
            Fog { Mode Off }
            Cull Off
            SetTexture [_MainTex] { combine texture }
        }
    }
    Fallback Off
}
