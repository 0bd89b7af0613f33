Shader "Materials/Strength" {
    Properties {
        _Color ("Color", Color) = (1, 1, 1, 1)
        _Strength ("Strength", Range(0, 1)) = 0
    }
    SubShader {
        Tags { "RenderType"="Opaque" }
        Pass {
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform mediump float _Strength;
void main() { gl_FragData[0] = vec4(_Color.rgb * _Strength, 1.0); }
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " { "!!GLES" }
            }
        }
    }
    Fallback Off
}
