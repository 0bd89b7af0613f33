// The vertex colours as they are: no lighting, no texture, both sides, no fog.
Shader "Sample/Vertex Color" {
    SubShader {
        Tags { "Queue"="Geometry" }
        Pass {
            Cull Off
            Lighting Off
            Fog { Mode Off }
            BindChannels { Bind "vertex", vertex Bind "color", color }
            SetTexture [_Dummy] { combine primary }
        }
    }
    Fallback Off
}
