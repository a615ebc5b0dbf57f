// Leak-check suppressions of every test program. Fontconfig keeps the fonts
// it found for the life of the process and frees them only in FcFini, which
// cannot run once Pango (the report text) has used it: cairo and Pango may
// still hold fonts at exit. What fontconfig keeps is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Quiet about using them: a program's standard error stays its own.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
