Shader "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" {
    Properties {
        _MainTex ("Detail atlas", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Float) = 0.5
    }
    SubShader {
        Tags { "Queue"="Geometry+200" }
        Pass {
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
attribute vec4 _glesTANGENT;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _WaveAndDistance;
uniform vec4 _CameraPosition;
uniform vec4 _CameraRight;
uniform vec4 _CameraUp;
varying vec2 uv;
varying vec4 tint;
void main() {
    // The four corners of a blade sit on its base point: the tangent holds each corner's offset
    // across (x) and up (y) the camera's view.
    vec4 p = _glesVertex;
    p.xyz += _CameraRight.xyz * _glesTANGENT.x + _CameraUp.xyz * _glesTANGENT.y;
    // The blade's top (vertex alpha 1) sways along x with the wave phase.
    p.x += sin(_WaveAndDistance.x * 6.2831853 + p.x) * _WaveAndDistance.z * 0.02 * _glesColor.a;
    gl_Position = glstate_matrix_mvp * p;
    uv = _glesMultiTexCoord0.xy;
    // The instance's colour; blades thin out over the far half of the view distance.
    vec3 offset = _glesVertex.xyz - _CameraPosition.xyz;
    tint = vec4(_glesColor.rgb, clamp(2.0 * (1.0 - dot(offset, offset) * _CameraPosition.w), 0.0, 1.0));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Cutoff;
varying vec2 uv;
varying vec4 tint;
void main() {
    vec4 c = texture2D(_MainTex, uv);
    if (c.a * tint.a <= _Cutoff)
        discard;
    gl_FragData[0] = vec4(c.rgb * tint.rgb, 1.0);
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
        Tags { "Queue"="Geometry+200" }
        Pass {
            Cull Off
            SetTexture [_MainTex] { combine texture }
        }
    }
    Fallback Off
}
