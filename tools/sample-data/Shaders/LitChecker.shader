Shader "Sample/Lit Checker" {
    Properties {
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "RenderType"="Opaque" }
        Pass {
            Tags { "LightMode"="PrePassBase" }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 _Object2World;
uniform vec4 _ProjectionParams;
varying vec3 worldNormal;
varying float depth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = mat3(_Object2World) * _glesNormal;
    depth = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying vec3 worldNormal;
varying float depth;
vec2 EncodeNormal(vec3 n) {
    n /= abs(n.x) + abs(n.y) + abs(n.z);
    vec2 s = vec2(n.x >= 0.0 ? 1.0 : -1.0, n.y >= 0.0 ? 1.0 : -1.0);
    vec2 e = n.z >= 0.0 ? n.xy : (1.0 - abs(n.yx)) * s;
    return e * 0.5 + 0.5;
}
vec2 EncodeDepth(float d) {
    vec2 e = fract(vec2(1.0, 255.0) * clamp(d, 0.0, 0.99998));
    e.x -= e.y / 255.0;
    return e;
}
void main() { gl_FragData[0] = vec4(EncodeNormal(normalize(worldNormal)), EncodeDepth(depth)); }
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " { "!!GLES" }
            }
        }
        Pass {
            Tags { "LightMode"="PrePassFinal" }
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    SetTexture 1 [_LightBuffer] 2D
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _MainTex_ST;
varying vec2 uv;
varying vec4 screen;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightBuffer;
uniform vec4 kesto_SHAr;
uniform vec4 kesto_SHAg;
uniform vec4 kesto_SHAb;
varying vec2 uv;
varying vec4 screen;
void main() {
    vec2 at = screen.xy / screen.w * 0.5 + 0.5;
    vec3 light = -log2(max(texture2D(_LightBuffer, at).rgb, vec3(1.0 / 1024.0)));
    vec3 ambient = vec3(kesto_SHAr.w, kesto_SHAg.w, kesto_SHAb.w);
    gl_FragData[0] = vec4(texture2D(_MainTex, uv).rgb * (light + ambient), 1.0);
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
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 kesto_SHAr;
uniform vec4 kesto_SHAg;
uniform vec4 kesto_SHAb;
varying vec3 worldNormal;
varying vec2 uv;
void main() {
    float diffuse = max(0.0, dot(normalize(worldNormal), _WorldSpaceLightPos0.xyz));
    vec3 ambient = vec3(kesto_SHAr.w, kesto_SHAg.w, kesto_SHAb.w);
    vec3 light = _LightColor0.rgb * (2.0 * diffuse) + ambient;
    gl_FragData[0] = vec4(texture2D(_MainTex, uv).rgb * light, 1.0);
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
    gl_FragData[0] = vec4(texture2D(_MainTex, uv).rgb * _LightColor0.rgb * (2.0 * diffuse * atten), 1.0);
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
        Pass {
            Tags { "LightMode"="Vertex" }
            Material { Diffuse (1, 1, 1, 1) Ambient (1, 1, 1, 1) }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary DOUBLE }
        }
    }
}
