Shader "Hidden/Camera-DepthTexture" {
    SubShader {
        Tags { "RenderType"="Opaque" }
        Pass {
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
    }
}
