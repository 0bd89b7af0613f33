Shader "Sample/Tree" {
    Properties {
        _Color ("Color", Color) = (0.157, 0.392, 0.118, 1)
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
    }
    SubShader {
        Tags { "Queue"="Geometry" }
        Pass {
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _TerrainEngineBendTree;
uniform vec4 _Scale;
void main() {
    // Scaled by the tree's width and height, then bent by the wind about its root.
    gl_Position = glstate_matrix_mvp * (_TerrainEngineBendTree * vec4(_glesVertex.xyz * _Scale.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
uniform vec4 _Color;
void main() { gl_FragData[0] = vec4(_Color.rgb, 1.0); }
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
        Tags { "Queue"="Geometry" }
        Pass {
            Fog { Mode Off }
            SetTexture [_Dummy] { constantColor [_Color] combine constant }
        }
    }
    Dependency "BillboardShader" = "Sample/Tree Billboard"
    Fallback Off
}
