Shader "Transparent/Diffuse" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        Pass {
            Tags { "LightMode"="ForwardBase" }
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha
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
uniform vec4 kesto_SHAr;
uniform vec4 kesto_SHAg;
uniform vec4 kesto_SHAb;
uniform vec4 kesto_SHBr;
uniform vec4 kesto_SHBg;
uniform vec4 kesto_SHBb;
uniform vec4 kesto_SHC;
#ifdef VERTEXLIGHT_ON
uniform vec4 kesto_4LightPosX0;
uniform vec4 kesto_4LightPosY0;
uniform vec4 kesto_4LightPosZ0;
uniform vec4 kesto_4LightAtten0;
uniform vec4 kesto_LightColor0;
uniform vec4 kesto_LightColor1;
uniform vec4 kesto_LightColor2;
uniform vec4 kesto_LightColor3;
#endif
varying vec3 worldNormal;
varying vec3 vertexLight;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // A mesh without normals has zero ones: lit by the ambient alone, as the fixed-function path.
    vec3 n = mat3(_Object2World) * _glesNormal;
    n *= inversesqrt(max(dot(n, n), 1.0e-12));
    worldNormal = n;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    // The ambient and the lights folded into the spherical harmonics, at the normal.
    vec4 n1 = vec4(n, 1.0);
    vec4 n2 = n.xyzz * n.yzzx;
    vec3 light = vec3(dot(kesto_SHAr, n1), dot(kesto_SHAg, n1), dot(kesto_SHAb, n1));
    light += vec3(dot(kesto_SHBr, n2), dot(kesto_SHBg, n2), dot(kesto_SHBb, n2));
    light += kesto_SHC.rgb * (n.x * n.x - n.y * n.y);
#ifdef VERTEXLIGHT_ON
    // Four point lights at the vertex (unused ones have no colour).
    vec3 position = (_Object2World * _glesVertex).xyz;
    vec4 toX = kesto_4LightPosX0 - position.x;
    vec4 toY = kesto_4LightPosY0 - position.y;
    vec4 toZ = kesto_4LightPosZ0 - position.z;
    vec4 squared = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 facing = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(squared));
    vec4 strength = facing / (1.0 + squared * kesto_4LightAtten0);
    light += kesto_LightColor0.rgb * strength.x + kesto_LightColor1.rgb * strength.y
        + kesto_LightColor2.rgb * strength.z + kesto_LightColor3.rgb * strength.w;
#endif
    vertexLight = light;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec3 worldNormal;
varying vec3 vertexLight;
varying vec2 uv;
void main() {
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    vec3 normal = worldNormal * inversesqrt(max(dot(worldNormal, worldNormal), 0.0001));
    float diffuse = max(0.0, dot(normal, _WorldSpaceLightPos0.xyz));
    vec3 light = _LightColor0.rgb * (2.0 * diffuse) + vertexLight;
    gl_FragData[0] = vec4(albedo.rgb * light, albedo.a);
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "VERTEXLIGHT_ON" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#define VERTEXLIGHT_ON 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
uniform vec4 kesto_SHAr;
uniform vec4 kesto_SHAg;
uniform vec4 kesto_SHAb;
uniform vec4 kesto_SHBr;
uniform vec4 kesto_SHBg;
uniform vec4 kesto_SHBb;
uniform vec4 kesto_SHC;
#ifdef VERTEXLIGHT_ON
uniform vec4 kesto_4LightPosX0;
uniform vec4 kesto_4LightPosY0;
uniform vec4 kesto_4LightPosZ0;
uniform vec4 kesto_4LightAtten0;
uniform vec4 kesto_LightColor0;
uniform vec4 kesto_LightColor1;
uniform vec4 kesto_LightColor2;
uniform vec4 kesto_LightColor3;
#endif
varying vec3 worldNormal;
varying vec3 vertexLight;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // A mesh without normals has zero ones: lit by the ambient alone, as the fixed-function path.
    vec3 n = mat3(_Object2World) * _glesNormal;
    n *= inversesqrt(max(dot(n, n), 1.0e-12));
    worldNormal = n;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    // The ambient and the lights folded into the spherical harmonics, at the normal.
    vec4 n1 = vec4(n, 1.0);
    vec4 n2 = n.xyzz * n.yzzx;
    vec3 light = vec3(dot(kesto_SHAr, n1), dot(kesto_SHAg, n1), dot(kesto_SHAb, n1));
    light += vec3(dot(kesto_SHBr, n2), dot(kesto_SHBg, n2), dot(kesto_SHBb, n2));
    light += kesto_SHC.rgb * (n.x * n.x - n.y * n.y);
#ifdef VERTEXLIGHT_ON
    // Four point lights at the vertex (unused ones have no colour).
    vec3 position = (_Object2World * _glesVertex).xyz;
    vec4 toX = kesto_4LightPosX0 - position.x;
    vec4 toY = kesto_4LightPosY0 - position.y;
    vec4 toZ = kesto_4LightPosZ0 - position.z;
    vec4 squared = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 facing = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(squared));
    vec4 strength = facing / (1.0 + squared * kesto_4LightAtten0);
    light += kesto_LightColor0.rgb * strength.x + kesto_LightColor1.rgb * strength.y
        + kesto_LightColor2.rgb * strength.z + kesto_LightColor3.rgb * strength.w;
#endif
    vertexLight = light;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec3 worldNormal;
varying vec3 vertexLight;
varying vec2 uv;
void main() {
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    vec3 normal = worldNormal * inversesqrt(max(dot(worldNormal, worldNormal), 0.0001));
    float diffuse = max(0.0, dot(normal, _WorldSpaceLightPos0.xyz));
    vec3 light = _LightColor0.rgb * (2.0 * diffuse) + vertexLight;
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
            ZWrite Off
            Blend SrcAlpha One
            Fog { Color (0,0,0,0) }
            Program "vp" {
                SubProgram "gles " {
                    Keywords { "POINT" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#define POINT 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform vec4 _MainTex_ST;
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = mat3(_Object2World) * _glesNormal;
    vec4 world = _Object2World * _glesVertex;
    worldPosition = world.xyz;
    lightCoord = _LightMatrix0 * world;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
#if defined(POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined(DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined(SPOT) || defined(POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    // The light textures are alpha-only or read in alpha; a point light's attenuation texture is
    // looked up at the squared distance over the squared range.
#if defined(DIRECTIONAL) || defined(DIRECTIONAL_COOKIE)
    vec3 towards = _WorldSpaceLightPos0.xyz;
#else
    vec3 towards = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    vec2 reach = vec2(dot(lightCoord.xyz, lightCoord.xyz));
#endif
#if defined(POINT)
    float atten = texture2D(_LightTexture0, reach).a;
#elif defined(POINT_COOKIE)
    float atten = texture2D(_LightTextureB0, reach).a * textureCube(_LightTexture0, lightCoord.xyz).a;
#elif defined(SPOT)
    float cone = texture2D(_LightTexture0, lightCoord.xy / max(lightCoord.w, 0.00001) + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cone : 0.0) * texture2D(_LightTextureB0, reach).a;
#elif defined(DIRECTIONAL_COOKIE)
    float atten = texture2D(_LightTexture0, lightCoord.xy).a;
#else
    float atten = 1.0;
#endif
    vec3 normal = worldNormal * inversesqrt(max(dot(worldNormal, worldNormal), 0.0001));
    float diffuse = max(0.0, dot(normal, towards));
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    gl_FragData[0] = vec4(albedo.rgb * _LightColor0.rgb * (2.0 * diffuse * atten), albedo.a);
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "SPOT" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#define SPOT 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform vec4 _MainTex_ST;
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = mat3(_Object2World) * _glesNormal;
    vec4 world = _Object2World * _glesVertex;
    worldPosition = world.xyz;
    lightCoord = _LightMatrix0 * world;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
#if defined(POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined(DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined(SPOT) || defined(POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    // The light textures are alpha-only or read in alpha; a point light's attenuation texture is
    // looked up at the squared distance over the squared range.
#if defined(DIRECTIONAL) || defined(DIRECTIONAL_COOKIE)
    vec3 towards = _WorldSpaceLightPos0.xyz;
#else
    vec3 towards = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    vec2 reach = vec2(dot(lightCoord.xyz, lightCoord.xyz));
#endif
#if defined(POINT)
    float atten = texture2D(_LightTexture0, reach).a;
#elif defined(POINT_COOKIE)
    float atten = texture2D(_LightTextureB0, reach).a * textureCube(_LightTexture0, lightCoord.xyz).a;
#elif defined(SPOT)
    float cone = texture2D(_LightTexture0, lightCoord.xy / max(lightCoord.w, 0.00001) + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cone : 0.0) * texture2D(_LightTextureB0, reach).a;
#elif defined(DIRECTIONAL_COOKIE)
    float atten = texture2D(_LightTexture0, lightCoord.xy).a;
#else
    float atten = 1.0;
#endif
    vec3 normal = worldNormal * inversesqrt(max(dot(worldNormal, worldNormal), 0.0001));
    float diffuse = max(0.0, dot(normal, towards));
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    gl_FragData[0] = vec4(albedo.rgb * _LightColor0.rgb * (2.0 * diffuse * atten), albedo.a);
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "POINT_COOKIE" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#define POINT_COOKIE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform vec4 _MainTex_ST;
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = mat3(_Object2World) * _glesNormal;
    vec4 world = _Object2World * _glesVertex;
    worldPosition = world.xyz;
    lightCoord = _LightMatrix0 * world;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
#if defined(POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined(DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined(SPOT) || defined(POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    // The light textures are alpha-only or read in alpha; a point light's attenuation texture is
    // looked up at the squared distance over the squared range.
#if defined(DIRECTIONAL) || defined(DIRECTIONAL_COOKIE)
    vec3 towards = _WorldSpaceLightPos0.xyz;
#else
    vec3 towards = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    vec2 reach = vec2(dot(lightCoord.xyz, lightCoord.xyz));
#endif
#if defined(POINT)
    float atten = texture2D(_LightTexture0, reach).a;
#elif defined(POINT_COOKIE)
    float atten = texture2D(_LightTextureB0, reach).a * textureCube(_LightTexture0, lightCoord.xyz).a;
#elif defined(SPOT)
    float cone = texture2D(_LightTexture0, lightCoord.xy / max(lightCoord.w, 0.00001) + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cone : 0.0) * texture2D(_LightTextureB0, reach).a;
#elif defined(DIRECTIONAL_COOKIE)
    float atten = texture2D(_LightTexture0, lightCoord.xy).a;
#else
    float atten = 1.0;
#endif
    vec3 normal = worldNormal * inversesqrt(max(dot(worldNormal, worldNormal), 0.0001));
    float diffuse = max(0.0, dot(normal, towards));
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    gl_FragData[0] = vec4(albedo.rgb * _LightColor0.rgb * (2.0 * diffuse * atten), albedo.a);
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "DIRECTIONAL" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#define DIRECTIONAL 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform vec4 _MainTex_ST;
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = mat3(_Object2World) * _glesNormal;
    vec4 world = _Object2World * _glesVertex;
    worldPosition = world.xyz;
    lightCoord = _LightMatrix0 * world;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
#if defined(POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined(DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined(SPOT) || defined(POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    // The light textures are alpha-only or read in alpha; a point light's attenuation texture is
    // looked up at the squared distance over the squared range.
#if defined(DIRECTIONAL) || defined(DIRECTIONAL_COOKIE)
    vec3 towards = _WorldSpaceLightPos0.xyz;
#else
    vec3 towards = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    vec2 reach = vec2(dot(lightCoord.xyz, lightCoord.xyz));
#endif
#if defined(POINT)
    float atten = texture2D(_LightTexture0, reach).a;
#elif defined(POINT_COOKIE)
    float atten = texture2D(_LightTextureB0, reach).a * textureCube(_LightTexture0, lightCoord.xyz).a;
#elif defined(SPOT)
    float cone = texture2D(_LightTexture0, lightCoord.xy / max(lightCoord.w, 0.00001) + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cone : 0.0) * texture2D(_LightTextureB0, reach).a;
#elif defined(DIRECTIONAL_COOKIE)
    float atten = texture2D(_LightTexture0, lightCoord.xy).a;
#else
    float atten = 1.0;
#endif
    vec3 normal = worldNormal * inversesqrt(max(dot(worldNormal, worldNormal), 0.0001));
    float diffuse = max(0.0, dot(normal, towards));
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    gl_FragData[0] = vec4(albedo.rgb * _LightColor0.rgb * (2.0 * diffuse * atten), albedo.a);
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "DIRECTIONAL_COOKIE" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D
                    "!!GLES
#define DIRECTIONAL_COOKIE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform vec4 _MainTex_ST;
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = mat3(_Object2World) * _glesNormal;
    vec4 world = _Object2World * _glesVertex;
    worldPosition = world.xyz;
    lightCoord = _LightMatrix0 * world;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
#if defined(POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined(DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined(SPOT) || defined(POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
varying vec3 worldNormal;
varying vec3 worldPosition;
varying vec4 lightCoord;
varying vec2 uv;
void main() {
    // The light textures are alpha-only or read in alpha; a point light's attenuation texture is
    // looked up at the squared distance over the squared range.
#if defined(DIRECTIONAL) || defined(DIRECTIONAL_COOKIE)
    vec3 towards = _WorldSpaceLightPos0.xyz;
#else
    vec3 towards = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    vec2 reach = vec2(dot(lightCoord.xyz, lightCoord.xyz));
#endif
#if defined(POINT)
    float atten = texture2D(_LightTexture0, reach).a;
#elif defined(POINT_COOKIE)
    float atten = texture2D(_LightTextureB0, reach).a * textureCube(_LightTexture0, lightCoord.xyz).a;
#elif defined(SPOT)
    float cone = texture2D(_LightTexture0, lightCoord.xy / max(lightCoord.w, 0.00001) + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cone : 0.0) * texture2D(_LightTextureB0, reach).a;
#elif defined(DIRECTIONAL_COOKIE)
    float atten = texture2D(_LightTexture0, lightCoord.xy).a;
#else
    float atten = 1.0;
#endif
    vec3 normal = worldNormal * inversesqrt(max(dot(worldNormal, worldNormal), 0.0001));
    float diffuse = max(0.0, dot(normal, towards));
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    gl_FragData[0] = vec4(albedo.rgb * _LightColor0.rgb * (2.0 * diffuse * atten), albedo.a);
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
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        Pass {
            Tags { "LightMode"="Vertex" }
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary }
        }
    }
    Fallback Off
}
