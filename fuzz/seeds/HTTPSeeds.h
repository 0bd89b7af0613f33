#pragma once

// Seeds of the HTTP response target.
void HTTPSeeds();
