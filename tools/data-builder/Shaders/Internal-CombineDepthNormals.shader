Shader "Hidden/Internal-CombineDepthNormals" {
    SubShader {
        Tags { "RenderType"="Opaque" }
        Pass {
            ZTest Always
            Cull Off
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
varying vec2 uv;
void main() { gl_FragData[0] = texture2D(_CameraNormalsTexture, uv); }
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " { "!!GLES" }
            }
        }
    }
}
