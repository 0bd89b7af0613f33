// The UI kit's depth pass: depth only, no colour, drawn before a batch's colour pass.
Shader "Kesto UI/Depth" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" { }
    }
    SubShader {
        Tags { "Queue"="Transparent" "RenderType"="Transparent" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite On
            ColorMask 0
            Fog { Mode Off }
        }
    }
    Fallback Off
}
