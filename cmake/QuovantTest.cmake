# quovant_add_test(NAME SOURCES a.cpp b.cpp LIBS x y)
# One GoogleTest program with a QApplication on the offscreen platform;
# each case becomes its own ctest entry.
include(GoogleTest)
add_library(quovant_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
target_link_libraries(quovant_test_main PUBLIC GTest::gtest Qt6::Widgets)

function(quovant_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE quovant_test_main GTest::gmock ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    QUOVANT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUOVANT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUOVANT_TEST=1"
    DISCOVERY_TIMEOUT 60)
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
