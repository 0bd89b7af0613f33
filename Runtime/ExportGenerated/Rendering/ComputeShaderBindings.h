#pragma once

// The internal calls of the managed ComputeShader (kernels by name, parameters, textures and
// buffers by name, dispatch) and ComputeBuffer (its native buffer and the copies to and from
// managed arrays). Added to the start-up's registrations once.
void AddComputeShaderBindingsRegistration();
