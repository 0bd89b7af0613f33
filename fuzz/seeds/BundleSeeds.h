#pragma once

// Seeds of the bundle targets: an asset bundle's serialized file (whole, with a missing
// component, cut, damaged, with stored hierarchy links that loop or disagree), the web stream
// (raw, LZMA, two levels, cut and damaged) and the bundle file read in place.
void BundleSeeds();
