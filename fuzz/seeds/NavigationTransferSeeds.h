#pragma once

// Seeds of the navigation transfer target: a mesh asset (whole, cut, damaged) and the layers.
void NavigationTransferSeeds();
