Shader "Kesto Game/Creature Fade" {
    Properties {
        _Color ("Main Color", Color) = (1,1,1,1)
        _FadeAlpha ("Fade Alpha", Float) = 1
        _FadeEdge ("Fade Edge", Float) = 1
        _FadeMix ("Fade Mix", Float) = 1
        _FadeGlow ("Fade Glow", Float) = 0
    }
    SubShader {
        Tags { "Queue"="Transparent" "RenderType"="Transparent" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha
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
uniform float _FadeEdge;
varying float height;
varying lowp vec3 tint;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // 0 at the bottom of a unit cube, 1 at the top: the edge rises with _FadeEdge.
    height = _glesVertex.y + 0.5 - _FadeEdge;
    // The model's own colours under the voxel shader's light, so the fade ends where it shows.
    tint = _glesColor.rgb * (0.55 + 0.45 * max(dot(_glesNormal, vec3(0.0, 0.6, -0.8)), 0.0));
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform float _FadeAlpha;
uniform float _FadeMix;
uniform float _FadeGlow;
varying float height;
varying lowp vec3 tint;
void main() {
    // The model's colours, paled by at most 40 % of white while the mix is low, a glow (0 to
    // 1000) brightening them, shown below the edge.
    vec3 model = _Color.rgb * tint;
    vec3 c = mix(vec3(1.0), model, 0.6 + 0.4 * clamp(_FadeMix, 0.0, 1.0)) + vec3(_FadeGlow / 1000.0);
    float below = height > 0.0 ? 0.0 : 1.0;
    gl_FragData[0] = vec4(min(c, vec3(1.0)), clamp(_FadeAlpha, 0.0, 1.0) * below);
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
            Blend SrcAlpha OneMinusSrcAlpha
            Color [_Color]
        }
    }
    Fallback Off
}
