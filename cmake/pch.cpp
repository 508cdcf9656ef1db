// Precompiled headers only.
