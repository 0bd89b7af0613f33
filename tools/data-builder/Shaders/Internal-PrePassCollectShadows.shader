Shader "Hidden/Internal-PrePassCollectShadows" {
    Properties {
        _ShadowMapTexture ("", 2D) = "white" {}
    }
    SubShader {
        Tags { "RenderType"="Opaque" }
        Pass {
            ZTest Always
            Cull Off
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying vec3 ray;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = _glesNormal;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _ProjectionParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
varying vec3 ray;
varying vec2 uv;
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec3 viewPos = ray * DecodeDepth(texture2D(_CameraNormalsTexture, uv).zw);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    float lit = DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy)) < shadow.z ? _LightShadowData.x : 1.0;
    gl_FragData[0] = vec4(lit);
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
