// Fontconfig keeps blocks from parsing its configuration that no pointer reaches at exit; that is the
// library's own, so the leak checker of sanitizer builds is told to leave it out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
