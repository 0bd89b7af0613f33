Shader "Fog Game/Sky" {
    Properties {
        _Color ("Color", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Tags { "Queue"="Background" }
        Pass {
            ZWrite Off
            Fog { Mode Off }
            Color [_Color]
        }
    }
    Fallback Off
}
