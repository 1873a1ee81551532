# The manual page utlinterf(1). It is made at build time by running the
# built program for its --help and --version texts through generar_manual,
# so the page says exactly what the program says. On systems with gzip the
# installed page is compressed, as man expects on Debian.

add_library(utlmanual STATIC
  ${PROJECT_SOURCE_DIR}/manual/pagina_manual.cpp
  ${PROJECT_SOURCE_DIR}/manual/pagina_manual.h)
target_include_directories(utlmanual PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(utlmanual PUBLIC Qt6::Core)
target_compile_options(utlmanual PRIVATE -Wall -Wextra)

add_executable(generar_manual ${PROJECT_SOURCE_DIR}/manual/generar_manual.cpp)
target_link_libraries(generar_manual PRIVATE utlmanual)

# The page's date: the day of configuration, or SOURCE_DATE_EPOCH's for a
# reproducible package.
string(TIMESTAMP UTL_FECHA_MANUAL "%Y-%m-%d" UTC)

set(UTL_MANUAL ${PROJECT_BINARY_DIR}/utlinterf.1)
add_custom_command(OUTPUT ${UTL_MANUAL}
  COMMAND generar_manual $<TARGET_FILE:utlinterf> ${UTL_MANUAL} ${UTL_FECHA_MANUAL}
  DEPENDS generar_manual utlinterf
  COMMENT "Writing the manual page utlinterf(1) from utlinterf --help"
  VERBATIM)

set(UTL_MANUAL_INSTALADO ${UTL_MANUAL})
find_program(UTL_GZIP gzip)
if(UNIX AND UTL_GZIP)
  add_custom_command(OUTPUT ${UTL_MANUAL}.gz
    COMMAND ${UTL_GZIP} -9nkf ${UTL_MANUAL}
    DEPENDS ${UTL_MANUAL}
    VERBATIM)
  set(UTL_MANUAL_INSTALADO ${UTL_MANUAL}.gz)
endif()
add_custom_target(manual ALL DEPENDS ${UTL_MANUAL_INSTALADO})

# The page's conversion is tested with the rest of the suite.
if(TARGET utltests)
  target_link_libraries(utltests PRIVATE utlmanual)
endif()
