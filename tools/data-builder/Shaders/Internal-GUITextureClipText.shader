Shader "Hidden/Internal-GUITextureClipText" {
    Properties {
        _MainTex ("Glyphs", 2D) = "white" { }
        _Color ("Text Color", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Tags { "ForceSupported"="True" }
        Pass {
            Lighting Off
            Cull Off
            ZWrite Off
            ZTest Always
            Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            BindChannels {
                Bind "Vertex", vertex
                Bind "Color", color
                Bind "TexCoord", texcoord
            }
            SetTexture [_MainTex] { combine primary, texture alpha * primary }
            SetTexture [_GUIClipTexture] { combine previous, previous * texture alpha }
        }
    }
}
