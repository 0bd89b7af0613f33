#pragma once

// Seeds of the stored product name target.
void StoredProductNameSeeds();
