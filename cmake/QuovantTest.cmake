# quovant_add_test(NAME SOURCES a.cpp b.cpp LIBS x y [TIMEOUTS PATTERN SECONDS ...]
#                  [WORD_PROCESSOR PATTERN])
# One GoogleTest program with a QApplication on the offscreen platform;
# each case becomes its own ctest entry. TIMEOUTS gives the cases a
# GoogleTest filter pattern names their own time limit (others keep the
# test command's).
#
# The cases that start LibreOffice weigh two of ctest's parallel jobs each
# (they run two LibreOffice starts side by side), so that no more of them run
# at once than half the jobs, however loaded the machine is, and one waiting
# for its turn has not started, nor its time limit. A case is one of them
# when its name holds "WordProcessor" or "LibreOffice", or matches its
# program's WORD_PROCESSOR pattern (GoogleTest filter patterns, without the
# "-" part).
#
# The programs of the report engine, the reports and the suite-wide report
# checks carry the ctest label "report" and are gathered under the target
# `report_checks`, so that a build with little time can build and run them
# alone (`ctest -L report`), pages spilled to the page file first.
include(GoogleTest)
add_library(quovant_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
target_link_libraries(quovant_test_main PUBLIC GTest::gtest Qt6::Widgets)
add_custom_target(report_checks)

# The regular expression that matches what the positive patterns of a
# GoogleTest filter ("A.*:B/C?") match.
function(quovant_filter_regex out filter)
  string(REPLACE ":" ";" patterns "${filter}")
  set(alternatives "")
  foreach(pattern IN LISTS patterns)
    string(REGEX REPLACE "([].+^$(){}|[\\])" "\\\\\\1" pattern "${pattern}")
    string(REPLACE "*" ".*" pattern "${pattern}")
    string(REPLACE "?" "." pattern "${pattern}")
    list(APPEND alternatives "${pattern}")
  endforeach()
  list(JOIN alternatives "|" joined)
  set(${out} "^(${joined})$" PARENT_SCOPE)
endfunction()

function(quovant_add_test name)
  cmake_parse_arguments(T "" "WORD_PROCESSOR" "SOURCES;LIBS;TIMEOUTS" ${ARGN})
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
  # Each discovery names its cases in a list of its own, read below, with
  # the time limit they are given.
  set(lists "")
  set(limited "")
  while(T_TIMEOUTS)
    list(POP_FRONT T_TIMEOUTS pattern seconds)
    list(LENGTH lists n)
    gtest_discover_tests(${name} TEST_FILTER ${pattern} PROPERTIES ${properties} TIMEOUT ${seconds}
      DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_cases_${n})
    list(APPEND lists ${name}_cases_${n} ${seconds})
    list(APPEND limited ${pattern})
  endwhile()
  if(limited)
    list(JOIN limited ":" patterns)
    gtest_discover_tests(${name} TEST_FILTER "-${patterns}" PROPERTIES ${properties} DISCOVERY_TIMEOUT 60
      TEST_LIST ${name}_cases)
  else()
    gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_cases)
  endif()
  list(APPEND lists ${name}_cases 600)
  # The cases are known only once ctest has read the discovered lists: a
  # script read after them weighs those that start LibreOffice.
  # They also start first, the longer limits before (ctest's first order
  # when it has no times of an earlier run), so that they are busy from
  # the start and the run does not end with them waiting for their turn.
  set(starters "*WordProcessor*:*LibreOffice*")
  if(T_WORD_PROCESSOR)
    string(APPEND starters ":${T_WORD_PROCESSOR}")
  endif()
  quovant_filter_regex(regex "${starters}")
  set(content "")
  while(lists)
    list(POP_FRONT lists cases cost)
    string(APPEND content "foreach(case IN LISTS ${cases})\n"
      "  string(REGEX REPLACE \" +#.*\" \"\" plain \"\${case}\")\n"
      "  if(plain MATCHES [=[${regex}]=])\n"
      "    set_tests_properties(\"\${case}\" PROPERTIES PROCESSORS 2 COST ${cost})\n"
      "  endif()\n"
      "endforeach()\n")
  endwhile()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_word_processor.cmake)
  file(WRITE ${script} "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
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
