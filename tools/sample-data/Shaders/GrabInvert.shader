// Grabs the screen behind the object and draws it inverted: 1 - the grabbed colour.
Shader "Sample/Grab Invert" {
    SubShader {
        Tags { "Queue"="Transparent" }
        GrabPass { }
        Pass {
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    SetTexture 0 [_GrabTexture] 2D
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying vec4 clip;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clip = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _GrabTexture;
varying vec4 clip;
void main() {
    vec2 uv = clip.xy / clip.w * 0.5 + 0.5;
    gl_FragData[0] = vec4(1.0 - texture2D(_GrabTexture, uv).rgb, 1.0);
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
    // Fixed function: the grab pass's texture matrix maps the eye position into the grab.
    SubShader {
        Tags { "Queue"="Transparent" }
        GrabPass { }
        Pass {
            ZWrite Off
            Lighting Off
            SetTexture [_GrabTexture] { combine one - texture }
        }
    }
    Fallback Off
}
