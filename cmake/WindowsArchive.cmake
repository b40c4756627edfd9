# The Windows release archive, kesdol-1.0-win64.zip (cpack -G ZIP in the windows build).
install(TARGETS kesdol RUNTIME DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME kesdol-${PROJECT_VERSION}-win64)
include(CPack)
