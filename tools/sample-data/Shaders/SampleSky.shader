// One pass per face of the sky cube, in the cube's face order: +z, -z, +x, -x, +y, -y. The sky
// lies beyond every fog.
Shader "Sample/Six Sided Sky" {
    Properties {
        _FrontColor ("Front (+z)", Color) = (0.2, 0.4, 0.8, 1)
        _BackColor ("Back (-z)", Color) = (0.8, 0.8, 0.2, 1)
        _RightColor ("Right (+x)", Color) = (0.2, 0.8, 0.2, 1)
        _LeftColor ("Left (-x)", Color) = (0.8, 0.2, 0.8, 1)
        _UpColor ("Up (+y)", Color) = (0.4, 0.6, 1, 1)
        _DownColor ("Down (-y)", Color) = (0.4, 0.2, 0, 1)
    }
    SubShader {
        Tags { "Queue"="Background" }
        Pass { Cull Off ZWrite Off Fog { Mode Off } SetTexture [_Dummy] { constantColor [_FrontColor] combine constant } }
        Pass { Cull Off ZWrite Off Fog { Mode Off } SetTexture [_Dummy] { constantColor [_BackColor] combine constant } }
        Pass { Cull Off ZWrite Off Fog { Mode Off } SetTexture [_Dummy] { constantColor [_RightColor] combine constant } }
        Pass { Cull Off ZWrite Off Fog { Mode Off } SetTexture [_Dummy] { constantColor [_LeftColor] combine constant } }
        Pass { Cull Off ZWrite Off Fog { Mode Off } SetTexture [_Dummy] { constantColor [_UpColor] combine constant } }
        Pass { Cull Off ZWrite Off Fog { Mode Off } SetTexture [_Dummy] { constantColor [_DownColor] combine constant } }
    }
    Fallback Off
}
