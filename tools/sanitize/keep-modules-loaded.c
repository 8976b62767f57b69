/* Preloaded into the sanitizer runs (tools/sanitize.sh): modules are never unloaded, so a leak the
 * LeakSanitizer finds at exit inside a library that was dlopen'd and closed again (Mesa's drivers,
 * SDL's back ends) still has symbolised frames that the suppression file can name, instead of
 * "<unknown module>". Built without sanitizers: plain processes (the shell, helpers) load it too. */
#include <stddef.h>

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
