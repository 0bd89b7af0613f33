Shader "Hidden/Internal-Clear" {
    Properties {
        _Color ("Clear Colour", Color) = (0,0,0,0)
    }
    // A quad over the whole target fills colour and depth with the values it is drawn with,
    // whatever was there: no test, no culling, no blending.
    SubShader {
        Pass {
            ZTest Always ZWrite On Cull Off
            Blend Off
            Fog { Mode Off }
            Color [_Color]
        }
    }
}
