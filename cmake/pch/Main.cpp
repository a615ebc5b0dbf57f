// The program that a precompiled header of executables is made with.
int main() { return 0; }
