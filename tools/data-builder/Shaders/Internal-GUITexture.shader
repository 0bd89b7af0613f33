Shader "Hidden/Internal-GUITexture" {
    Properties {
        _MainTex ("Texture", 2D) = "white" { }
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
            SetTexture [_MainTex] { combine primary * texture DOUBLE, primary * texture DOUBLE }
        }
    }
}
