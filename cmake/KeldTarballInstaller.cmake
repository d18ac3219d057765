# Run by CPack between laying out the files and packing them (CPACK_PRE_BUILD_SCRIPTS): the
# .tar.gz alone gets install.sh, which puts its folder's files into a prefix of the player's
# choice; the .deb is installed by dpkg.
if(CPACK_GENERATOR STREQUAL "TGZ")
  file(COPY_FILE "${CPACK_KELD_TARBALL_INSTALLER}" "${CPACK_TEMPORARY_DIRECTORY}/install.sh")
  file(CHMOD "${CPACK_TEMPORARY_DIRECTORY}/install.sh"
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
