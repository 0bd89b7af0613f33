Shader "Kesto Game/Creature Voxels" {
    Properties {
        _Color ("Main Color", Color) = (1,1,1,1)
    }
    SubShader {
        Tags { "Queue"="Geometry" "RenderType"="Opaque" }
        Pass {
            Cull Off
            Lighting Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "color" Color
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec3 tint;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // A light fixed to the model, from above and in front: faces keep their shade as it turns.
    tint = _glesColor.rgb * (0.55 + 0.45 * max(dot(_glesNormal, vec3(0.0, 0.6, -0.8)), 0.0));
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
varying lowp vec3 tint;
void main() {
    gl_FragData[0] = vec4(_Color.rgb * tint, 1.0);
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
        Tags { "Queue"="Geometry" "RenderType"="Opaque" }
        Pass {
            Cull Off
            Lighting Off
            Color [_Color]
        }
    }
    Fallback Off
}
