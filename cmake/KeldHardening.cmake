# The packages' programs are built with the hardening Debian gives its own (dpkg-buildflags):
# checked buffer functions, a stack protector, and relocations made read-only at start-up.
# -U first: some compilers define _FORTIFY_SOURCE themselves, and a redefinition would warn.
if(KELD_PACKAGED_BUILD AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
