/* Force-included into SDL3's build for the browser. SDL asks, through EM_JS_DEPS, for
   JavaScript library functions that Emscripten releases before 3.1.14 cannot be asked for
   that way; there the macro is empty and the link names them itself. Newer releases
   define the macro in <emscripten/em_macros.h>, which wins over this one. */
#include <emscripten/em_macros.h>
#ifndef EM_JS_DEPS
#define EM_JS_DEPS(tag, deps)
#endif
