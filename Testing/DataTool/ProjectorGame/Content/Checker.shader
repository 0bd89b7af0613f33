Shader "Projector Game/Checker" {
    Properties {
        _ShadowTex ("Pattern", 2D) = "white" { TexGen ObjectLinear }
    }
    SubShader {
        Pass {
            ZWrite Off
            Offset -1, -1
            Blend DstColor Zero
            SetTexture [_ShadowTex] { Matrix [_Projector] combine texture }
        }
    }
    Fallback Off
}
