// The translation unit that the precompiled header of the libraries is made with.
