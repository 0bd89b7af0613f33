Shader "Hidden/Internal-PrePassLighting" {
    Properties {
        _LightTexture0 ("", 2D) = "white" {}
        _LightTextureB0 ("", 2D) = "white" {}
        _ShadowMapTexture ("", 2D) = "white" {}
    }
    SubShader {
        Pass {
            ZWrite Off
            ZTest Always
            Cull Front
            Blend DstColor Zero
            Program "vp" {
                SubProgram "gles " {
                    Keywords { "DIRECTIONAL" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define LIGHT_DIRECTIONAL 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define LIGHT_DIRECTIONAL 1
#define LIGHT_SCREEN_SHADOW 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "POINT" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;

#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "SPOT" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define LIGHT_SPOT 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "SPOT" "SHADOWS_DEPTH" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define LIGHT_SPOT 1
#define LIGHT_DEPTH_SHADOW 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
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
            ZWrite Off
            ZTest Always
            Cull Front
            Blend One One
            Program "vp" {
                SubProgram "gles " {
                    Keywords { "DIRECTIONAL" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define LIGHT_DIRECTIONAL 1
#define ADDITIVE 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define LIGHT_DIRECTIONAL 1
#define LIGHT_SCREEN_SHADOW 1
#define ADDITIVE 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "POINT" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define ADDITIVE 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "SPOT" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define LIGHT_SPOT 1
#define ADDITIVE 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
}
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "SPOT" "SHADOWS_DEPTH" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _LightShadowData;
uniform vec4 _ScreenParams;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying vec3 ray;
vec3 DecodeNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = clamp(-n.z, 0.0, 1.0);
    n.x += n.x >= 0.0 ? -t : t;
    n.y += n.y >= 0.0 ? -t : t;
    return normalize(n);
}
float DecodeDepth(vec2 e) { return dot(e, vec2(1.0, 1.0 / 255.0)); }
float DecodeShadowDepth(vec4 e) { return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)); }
void main() {
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec4 g = texture2D(_CameraNormalsTexture, screen);
    vec3 normal = DecodeNormal(g.xy);
    vec3 viewPos = ray * (DecodeDepth(g.zw) * _ProjectionParams.z / -ray.z);
    vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
#define LIGHT_SPOT 1
#define LIGHT_DEPTH_SHADOW 1
#define ADDITIVE 1
#ifdef LIGHT_DIRECTIONAL
    vec3 toLight = -_LightDir.xyz;
    float atten = 1.0;
#else
    vec3 offset = _LightPos.xyz - worldPos;
    vec3 toLight = normalize(offset);
    float t = dot(offset, offset) * _LightPos.w;
    float atten = t < 0.64 ? 1.0 / (1.0 + 25.0 * t) : max(0.0, (1.0 - (t - 0.64) / 0.36) / (1.0 + 25.0 * t));
#endif
#ifdef LIGHT_SPOT
    vec4 cookie = _LightMatrix0 * vec4(worldPos, 1.0);
    atten *= cookie.w < 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef LIGHT_SCREEN_SHADOW
    atten *= texture2D(_ShadowMapTexture, screen).r;
#endif
#ifdef LIGHT_DEPTH_SHADOW
    vec4 shadow = _World2Shadow * vec4(worldPos, 1.0);
    atten *= DecodeShadowDepth(texture2D(_ShadowMapTexture, shadow.xy / shadow.w)) < shadow.z / shadow.w ? _LightShadowData.x : 1.0;
#endif
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
#ifdef ADDITIVE
    gl_FragData[0] = vec4(light, 1.0);
#else
    gl_FragData[0] = vec4(exp2(-light), 1.0);
#endif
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
