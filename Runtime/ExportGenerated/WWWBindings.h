#pragma once

// The internal calls of the managed download class WWW: the request is made by the platform's
// download factory (CreateWWW) or as a cached download, and its data handed to scripts as
// bytes, text, headers or an asset bundle; those of Caching, over the download cache; and the
// script console writer's.
bool RegisterWWWBindings();
