# quovant_add_test(NAME SOURCES a.cpp b.cpp LIBS x y [TIMEOUTS PATTERN SECONDS ...])
# One GoogleTest program with a QApplication on the offscreen platform;
# each case becomes its own ctest entry. TIMEOUTS gives the cases a
# GoogleTest filter pattern names their own time limit (others keep the
# test command's).
#
# The programs of the report engine, the reports and the suite-wide report
# checks carry the ctest label "report" and are gathered under the target
# `report_checks`, so that a build with little time can build and run them
# alone (`ctest -L report`), pages spilled to the page file first.
include(GoogleTest)
add_library(quovant_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
target_link_libraries(quovant_test_main PUBLIC GTest::gtest Qt6::Widgets)
add_custom_target(report_checks)

function(quovant_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;TIMEOUTS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE quovant_test_main GTest::gmock ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    QUOVANT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUOVANT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # A test program's own code is built for a quick build (about 2.3 times
  # quicker than -O2 -g for a test file); the libraries it tests keep the
  # build type's optimisation and debug information.
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-Og;-g1>")
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  if(dir MATCHES "^(platform/report|reports|tests)(/|$)")
    list(APPEND properties LABELS report)
    add_dependencies(report_checks ${name})
  endif()
  set(limited "")
  while(T_TIMEOUTS)
    list(POP_FRONT T_TIMEOUTS pattern seconds)
    gtest_discover_tests(${name} TEST_FILTER ${pattern} PROPERTIES ${properties} TIMEOUT ${seconds}
      DISCOVERY_TIMEOUT 60)
    list(APPEND limited ${pattern})
  endwhile()
  if(limited)
    list(JOIN limited ":" patterns)
    gtest_discover_tests(${name} TEST_FILTER "-${patterns}" PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# quovant_generated_database(PATH COMMENT text ARGS --audits N ... SCRIPTS a.sql ...)
# A database `qvdb generate` writes at build time for tests, written again
# when the generator or one of its scripts changes.
function(quovant_generated_database out)
  cmake_parse_arguments(G "" "COMMENT" "ARGS;SCRIPTS" ${ARGN})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
    COMMAND qvdb generate ${out} ${G_ARGS} ${G_SCRIPTS}
    DEPENDS qvdb ${G_SCRIPTS}
    COMMENT "${G_COMMENT}" VERBATIM)
endfunction()
