Shader "Hidden/TerrainEngine/Details/Vertexlit" {
    Properties {
        _MainTex ("Detail atlas", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Float) = 0.5
    }
    SubShader {
        Tags { "Queue"="Geometry+200" }
        // The prototype's own normals lit per vertex by the scene's lights; the instance's colour
        // stands for the material's.
        Pass {
            Tags { "LightMode"="Vertex" }
            Cull Off
            AlphaTest Greater [_Cutoff]
            ColorMaterial AmbientAndDiffuse
            Lighting On
            SetTexture [_MainTex] { combine texture * primary DOUBLE, texture }
        }
    }
    Fallback Off
}
