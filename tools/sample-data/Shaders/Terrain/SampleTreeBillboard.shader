Shader "Sample/Tree Billboard" {
    Properties {
        _Color ("Color", Color) = (0.157, 0.392, 0.118, 1)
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
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform vec4 _Color;
// The imposter's picture at half the tree's colour, so that billboards tell from mesh trees.
void main() { gl_FragData[0] = vec4(_Color.rgb * 0.5, 1.0); }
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
    Fallback Off
}
