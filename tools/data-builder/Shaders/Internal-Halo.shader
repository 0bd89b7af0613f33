Shader "Hidden/Internal-Halo" {
    SubShader {
        Tags { "RenderType"="Overlay" }
        Pass {
            Lighting Off
            Cull Off
            ZWrite Off
            Fog { Mode Off }
            Blend One One
            BindChannels {
                Bind "Vertex", vertex
                Bind "Color", color
                Bind "TexCoord", texcoord
            }
            SetTexture [_HaloFalloff] { combine primary * texture alpha, primary }
        }
    }
}
