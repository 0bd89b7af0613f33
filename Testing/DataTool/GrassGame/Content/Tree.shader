Shader "Grass Game/Tree" {
    Properties {
        _Color ("Color", Color) = (1, 1, 1, 1)
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
    }
    SubShader {
        Tags { "Queue"="Geometry" }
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
uniform mat4 _TerrainEngineBendTree;
uniform vec4 _Scale;
uniform vec4 _Color;
uniform vec4 _TerrainTreeLightDirections0;
uniform vec4 _TerrainTreeLightColors0;
varying vec3 shade;
void main() {
    // Scaled by the tree's width and height, then bent by the wind about its root.
    gl_Position = glstate_matrix_mvp * (_TerrainEngineBendTree * vec4(_glesVertex.xyz * _Scale.xyz, 1.0));
    // Lit by the terrain's first light, half of the colour always there.
    float facing = max(0.0, dot(normalize(_glesNormal), _TerrainTreeLightDirections0.xyz));
    shade = _Color.rgb * (0.5 + 0.5 * facing * _TerrainTreeLightColors0.rgb);
}
#endif
#ifdef FRAGMENT
varying vec3 shade;
void main() { gl_FragData[0] = vec4(shade, 1.0); }
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " { "!!GLES" }
            }
        }
    }
    Dependency "BillboardShader" = "Grass Game/Tree Billboard"
    Fallback Off
}
