#pragma once

// Seeds of the network message, state packer and handshake targets, written with the kit's bit
// streams.
void NetworkSeeds();
