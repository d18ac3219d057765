# Each folder's headers are reached through a view of its own: a folder in the build tree
# that holds a link to the source folder, or to single headers of it. A target is given
# the views of what it may use (see the table of folders in docs/folders.md), never the source
# root, so an include of any other folder does not compile. Where links cannot be made
# (a Windows host without the right to make them) the view falls back to the source root,
# and only scripts/check-layers.sh stops a wrong include.

# keld_view(NAME PATHS path...): an interface target keld_view_NAME whose include folder
# shows the given folders or headers, relative to the source root, and nothing else.
function(keld_view name)
  cmake_parse_arguments(ARG "" "" "PATHS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/views/${name})
  set(linked TRUE)
  foreach(path IN LISTS ARG_PATHS)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${path})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} RESULT result SYMBOLIC)
      if(NOT result EQUAL 0)
        set(linked FALSE)
      endif()
    endif()
  endforeach()
  add_library(keld_view_${name} INTERFACE)
  if(linked)
    target_include_directories(keld_view_${name} INTERFACE ${root})
  else()
    target_include_directories(keld_view_${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# keld_layer(NAME TYPE FOLDER folder USES view... [LINKS lib...]): a library of one folder
# that sees its own folder and the views it USES; both reach the targets that link it.
function(keld_layer name type)
  cmake_parse_arguments(ARG "" "FOLDER" "USES;LINKS;SOURCES" ${ARGN})
  add_library(${name} ${type} ${ARG_SOURCES})
  set(uses keld_view_${ARG_FOLDER})
  foreach(view IN LISTS ARG_USES)
    list(APPEND uses keld_view_${view})
  endforeach()
  target_link_libraries(${name} PUBLIC ${uses} ${ARG_LINKS})
  keld_warnings(${name})
endfunction()

# One view a folder; a folder inside another (world/tables/) is named by its path.
foreach(folder formats settings dosexe world world/tables assets machine game recording platform shell launcher resources)
  string(REPLACE "/" "_" name ${folder})
  keld_view(${name} PATHS ${folder})
endforeach()
# The host's key names, which the settings' hotkeys and the keyboard map use beside the platform;
# whoever sees the settings sees them too, as the settings' header names the hotkeys by them.
keld_view(scan_codes PATHS platform/scan_codes.h)
target_link_libraries(keld_view_settings INTERFACE keld_view_scan_codes)
