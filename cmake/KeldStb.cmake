include_guard(GLOBAL)

# The screenshots' PNG writer: stb_image_write, header-only, so that the same source builds
# for Linux and for the MinGW cross build (Debian's libstb-dev; the folder holds nothing else,
# so it may be searched outside a cross build's root).
find_path(KELD_STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb NO_CMAKE_FIND_ROOT_PATH
  DOC "The folder of stb_image_write.h (Debian: libstb-dev)")
if(NOT KELD_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image_write.h was not found: install libstb-dev (scripts/install-deps.sh) "
    "or give its folder with -DKELD_STB_INCLUDE_DIR=...")
endif()
add_library(keld_stb_image_write STATIC ${CMAKE_CURRENT_LIST_DIR}/../shell/stb_image_write.c)
target_include_directories(keld_stb_image_write SYSTEM PUBLIC ${KELD_STB_INCLUDE_DIR})
