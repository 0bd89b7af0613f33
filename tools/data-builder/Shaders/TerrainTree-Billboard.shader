Shader "Hidden/TerrainEngine/BillboardTree" {
    Properties {
        _MainTex ("Imposter atlas", 2D) = "white" {}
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
                    Bind "texcoord1" TexCoord1
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _TreeBillboardCameraRight;
uniform vec4 _TreeBillboardCameraUp;
varying vec2 uv;
varying vec3 tint;
void main() {
    // Every vertex sits on the tree's root; uv1 holds its corner, uv0.y's sign the bottom or top.
    vec3 p = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    // The tree's colour times its lightmap colour, as its mesh is drawn in.
    tint = _glesColor.rgb;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying vec2 uv;
varying vec3 tint;
void main() {
    // The atlas is cleared with alpha 0 around the pictures.
    vec4 c = texture2D(_MainTex, uv);
    if (c.a < 0.5)
        discard;
    gl_FragData[0] = vec4(c.rgb * tint, 1.0);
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
            AlphaTest Greater 0.5 SetTexture [_MainTex] { combine texture }
        }
    }
    Fallback Off
}
