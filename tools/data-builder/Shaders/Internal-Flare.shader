Shader "Hidden/Internal-Flare" {
    SubShader {
        Tags { "RenderType"="Overlay" }
        Pass {
            Lighting Off
            Cull Off
            ZWrite Off
            ZTest Always
            Fog { Mode Off }
            Blend One One
            BindChannels {
                Bind "Vertex", vertex
                Bind "Color", color
                Bind "TexCoord", texcoord
            }
            SetTexture [_FlareTexture] { combine primary * texture }
        }
    }
}
