Shader "Hidden/Kesto Font" {
    Properties {
        _MainTex ("Glyphs", 2D) = "white" { }
    }
    SubShader {
        Tags { "Queue"="Transparent" "RenderType"="Transparent" }
        Pass {
            Lighting Off
            Cull Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha
            BindChannels {
                Bind "Vertex", vertex
                Bind "Color", color
                Bind "TexCoord", texcoord
            }
            SetTexture [_MainTex] { combine primary, texture alpha * primary }
        }
    }
}
