Shader "Sample/Unlit Color" {
    Properties {
        _Color ("Color", Color) = (1, 0.5, 0.25, 1)
    }
    SubShader {
        Tags { "Queue"="Geometry" }
        Pass {
            SetTexture [_Dummy] { constantColor [_Color] combine constant }
        }
    }
}
