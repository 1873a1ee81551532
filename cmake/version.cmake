# The program's name and version, as project() declares them, for the code:
# a generated header, version_programa.h, on every target's include path.
# Included right after project() and before any target is made.

configure_file(${CMAKE_CURRENT_LIST_DIR}/version_programa.h.in
               ${PROJECT_BINARY_DIR}/generado/version_programa.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generado)
