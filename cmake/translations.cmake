# The program's translations: translations/karvo_<lang>.ts in the source tree,
# compiled by lrelease into build/translations/karvo_<lang>.qm, where a run
# from the build tree finds them, and installed beside the program.
# `cmake --build --preset default --target translations-update` brings the
# .ts files up to date with the sources (lupdate); the test
# translations.complete fails while a text the user reads has no finished
# translation in one of them.
if(NOT KARVO_BUILD_UI)
  return()
endif()
set(KARVO_LANGUAGES de fr)
find_program(KARVO_LUPDATE lupdate HINTS /usr/lib/qt6/bin REQUIRED)
find_program(KARVO_LRELEASE lrelease HINTS /usr/lib/qt6/bin REQUIRED)
set(KARVO_TS_DIR ${PROJECT_SOURCE_DIR}/translations)
set(KARVO_QM_DIR ${CMAKE_BINARY_DIR}/translations)
# The model marks its texts with KARVO_TEXT (platform/ui_text.h); no line
# numbers, so that moving code leaves the translations alone.
set(KARVO_LUPDATE_ARGS -silent -locations none -no-obsolete
    -tr-function-alias QT_TRANSLATE_NOOP+=KARVO_TEXT -extensions cpp,h ${PROJECT_SOURCE_DIR}/src)

set(qm_files "")
set(ts_files "")
foreach(lang ${KARVO_LANGUAGES})
  set(ts ${KARVO_TS_DIR}/karvo_${lang}.ts)
  set(qm ${KARVO_QM_DIR}/karvo_${lang}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KARVO_QM_DIR}
    COMMAND ${KARVO_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  list(APPEND qm_files ${qm})
  list(APPEND ts_files ${ts})
endforeach()
add_custom_target(karvo-translations ALL DEPENDS ${qm_files})
add_custom_target(translations-update
  COMMAND ${KARVO_LUPDATE} ${KARVO_LUPDATE_ARGS} -ts ${ts_files} VERBATIM)
install(FILES ${qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/karvo-cd/translations)
