Shader "Diffuse" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "RenderType"="Opaque" }
        Pass {
            Tags { "LightMode"="ForwardBase" }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
varying vec3 worldNormal;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = mat3(_Object2World) * _glesNormal;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 kesto_SHAr;
uniform vec4 kesto_SHAg;
uniform vec4 kesto_SHAb;
varying vec3 worldNormal;
varying vec2 uv;
void main() {
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    float diffuse = max(0.0, dot(normalize(worldNormal), _WorldSpaceLightPos0.xyz));
    vec3 ambient = vec3(kesto_SHAr.w, kesto_SHAg.w, kesto_SHAb.w);
    vec3 light = _LightColor0.rgb * (2.0 * diffuse) + ambient;
    gl_FragData[0] = vec4(albedo.rgb * light, albedo.a);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " { "!!GLES" }
            }
        }
        Pass {
            Tags { "LightMode"="ForwardAdd" }
            Blend One One
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = mat3(_Object2World) * _glesNormal;
    worldPosition = (_Object2World * _glesVertex).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec2 uv;
void main() {
    vec3 towards = _WorldSpaceLightPos0.xyz - worldPosition * _WorldSpaceLightPos0.w;
    vec3 local = (_LightMatrix0 * vec4(worldPosition, 1.0)).xyz;
    float atten = _WorldSpaceLightPos0.w > 0.5 ? max(0.0, 1.0 - dot(local, local)) : 1.0;
    float diffuse = max(0.0, dot(normalize(worldNormal), normalize(towards)));
    vec3 albedo = texture2D(_MainTex, uv).rgb * _Color.rgb;
    gl_FragData[0] = vec4(albedo * _LightColor0.rgb * (2.0 * diffuse * atten), 1.0);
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
        Tags { "RenderType"="Opaque" }
        Pass {
            Tags { "LightMode"="Vertex" }
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary }
        }
    }
    Fallback Off
}
