Shader "Sample/Projected Pattern" {
    Properties {
        _ShadowTex ("Pattern", 2D) = "white" { TexGen ObjectLinear Matrix [_Projector] }
    }
    SubShader {
        Pass {
            ZWrite Off
            Offset -1, -1
            Blend DstColor Zero
            SetTexture [_ShadowTex] { combine texture }
        }
    }
    Fallback Off
}
