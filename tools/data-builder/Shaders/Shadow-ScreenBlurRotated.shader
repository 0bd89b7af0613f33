Shader "Hidden/Shadow-ScreenBlurRotated" {
    Properties {
        _MainTex ("", 2D) = "white" {}
    }
    SubShader {
        Pass {
            ZTest Always
            Cull Off
            ZWrite Off
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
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
uniform sampler2D _MainTex;
uniform vec4 _BlurOffsets0;
uniform vec4 _BlurOffsets1;
uniform vec4 _BlurOffsets2;
uniform vec4 _BlurOffsets3;
uniform vec4 _BlurOffsets4;
uniform vec4 _BlurOffsets5;
uniform vec4 _BlurOffsets6;
uniform vec4 _BlurOffsets7;
varying vec2 uv;
// The eight offsets turned by an angle of the pixel's own, so the pattern does not band.
vec2 Turn(vec2 offset, vec2 cs) {
    return vec2(offset.x * cs.x - offset.y * cs.y, offset.x * cs.y + offset.y * cs.x);
}
void main() {
    float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.547) * 6.2831853;
    vec2 cs = vec2(cos(angle), sin(angle));
    vec4 sum = texture2D(_MainTex, uv);
    sum += texture2D(_MainTex, uv + Turn(_BlurOffsets0.xy, cs));
    sum += texture2D(_MainTex, uv + Turn(_BlurOffsets1.xy, cs));
    sum += texture2D(_MainTex, uv + Turn(_BlurOffsets2.xy, cs));
    sum += texture2D(_MainTex, uv + Turn(_BlurOffsets3.xy, cs));
    sum += texture2D(_MainTex, uv + Turn(_BlurOffsets4.xy, cs));
    sum += texture2D(_MainTex, uv + Turn(_BlurOffsets5.xy, cs));
    sum += texture2D(_MainTex, uv + Turn(_BlurOffsets6.xy, cs));
    sum += texture2D(_MainTex, uv + Turn(_BlurOffsets7.xy, cs));
    gl_FragData[0] = sum / 9.0;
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
}
