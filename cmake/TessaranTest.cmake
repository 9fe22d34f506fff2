# tessaran_add_test(<name> SOURCES <files...> LIBS <targets...> [ENVIRONMENT <VAR=value...>]
#                   [LABEL unit|store|bus|ui] [TIMEOUT <seconds>])
# One QtTest executable, run by ctest on the offscreen platform. The label defaults to the
# test folder's kind; the timeout keeps one hung bus call from holding the whole run.
function(tessaran_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT T_LABEL)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    if(folder STREQUAL "store")
      set(T_LABEL store)
    elseif(folder STREQUAL "automation" OR folder STREQUAL "app")
      set(T_LABEL bus)
    elseif(folder STREQUAL "ui")
      set(T_LABEL ui)
    else()
      set(T_LABEL unit)
    endif()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSARAN_PROGRAM_DIR=${TESSARAN_PROGRAM_DIR};TESSARAN_SOURCE_DIR=${CMAKE_SOURCE_DIR};${T_ENVIRONMENT}")
endfunction()
