include_guard(GLOBAL)

# The browser's build with Emscripten (scripts/build-web.sh). The game thread is a
# pthread, so everything is built for threads; it unwinds with an exception, so every
# object must be able to catch one.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)

set(KELD_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../web)

# The game program as the page runs it. The main loop blocks as on the desktop: with
# ASYNCIFY, SDL's delays hand the browser its turn. The page starts the program itself
# once the files are in place, keeps the preference folder in IndexedDB, and shows the
# program's messages and end.
function(keld_web_program target)
  # Emscripten 3.1.6 cannot be asked for these from SDL's sources, so the link names them.
  # A response file, because Ninja's shell would eat the dollar signs.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.json
    "[\"$autoResumeAudioContext\", \"$dynCall\", \"$stringToNewUTF8\"]\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.json"
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sPTHREAD_POOL_SIZE=4 -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM -lidbfs.js -sEXIT_RUNTIME -sINVOKE_RUN=0
    -sENVIRONMENT=web,worker
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"callMain\"]"
    --pre-js ${KELD_WEB_DIR}/toolchain/dyncall_ip.js
    # 3.1.6's minifier breaks one of SDL's loops; unminified JavaScript is left intact,
    # and the build strips the names from the .wasm afterwards.
    -g3)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KELD_WEB_DIR}/toolchain/dyncall_ip.js)
endfunction()
