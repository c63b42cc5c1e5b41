# qel_add_subsystem(<name> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
# One static library per subsystem folder; LINKS names exactly the subsystems and packages it may use and
# hands them on to its users; PRIVATE_LINKS are linked into the program but their headers stay with this
# library, so a library above cannot include them.
function(qel_add_subsystem name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    if(ARG_PRIVATE_LINKS)
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
    endif()
endfunction()

# qel_add_test(<name> SOURCES ... LINKS ... [LABELS ...])
# One GoogleTest program per subsystem; every test case is registered with CTest under the labels given.
function(qel_add_test name)
    # TIMEOUT: seconds each test of the program may run, for the few that play long (the suite's own
    # default applies otherwise).
    # NO_DISCOVERY: the caller registers the program's tests itself (each with properties of its own).
    cmake_parse_arguments(ARG "NO_DISCOVERY" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    qel_check_test_kind(${name} "${ARG_LABELS}")
    add_executable(${name} ${ARG_SOURCES})
    # A kind left out of this build (QEL_BUILD_TEST_KINDS): the program is built only when asked for by
    # name, and its tests are not registered.
    set(built_kind FALSE)
    foreach(label IN LISTS ARG_LABELS)
        if(label IN_LIST QEL_BUILD_TEST_KINDS)
            set(built_kind TRUE)
        endif()
    endforeach()
    if(NOT built_kind)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    # The test programs' shared precompiled header (tests/CMakeLists.txt).
    if(TARGET qel_test_headers)
        target_precompile_headers(${name} REUSE_FROM qel_test_headers)
        if(QEL_TEST_COMPILER_LAUNCHER)
            set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${QEL_TEST_COMPILER_LAUNCHER}")
        endif()
    endif()
    # Tests that need no game run in an empty folder of their own, whatever folder they start in.
    if(NOT "e2e" IN_LIST ARG_LABELS)
        target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fixtures/empty_start_folder.cpp)
    endif()
    target_compile_definitions(${name} PRIVATE QEL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    set(test_environment "")
    if(QEL_SANITIZE AND "gl" IN_LIST ARG_LABELS)
        # The OpenGL driver is unloaded at exit with allocations of its own still held; the leak checker
        # can no longer name them, so leak checking is left to the tests that need no driver.
        set(test_environment "ASAN_OPTIONS=detect_leaks=0")
    endif()
    # An empty property value is dropped on its way to the test list, and the next word then became the
    # value of the one before it (a TIMEOUT was read as the environment): only properties with a value go.
    set(properties "")
    if(test_environment)
        list(APPEND properties ENVIRONMENT "${test_environment}")
    endif()
    if(ARG_TIMEOUT)
        list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(built_kind AND NOT ARG_NO_DISCOVERY)
        gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" ${properties} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

# The kinds of test the suite runs apart: `unit` needs nothing, `gl` an OpenGL context, `e2e` runs the game.
set(QEL_TEST_KINDS unit gl e2e)

# qel_check_test_kind(<test or program name> <labels>)
# Refuses, at configure time, a registration that is not in exactly one kind, or whose name says one kind
# ("..._e2e...", "..._gl_...") while its labels say another: a test outside every kind would never run.
function(qel_check_test_kind name labels)
    set(kinds "")
    foreach(label IN LISTS labels)
        if(label IN_LIST QEL_TEST_KINDS)
            list(APPEND kinds ${label})
        endif()
    endforeach()
    list(LENGTH kinds count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "Test ${name} has the labels '${labels}': it needs exactly one of ${QEL_TEST_KINDS}")
    endif()
    if(name MATCHES "_e2e" AND NOT kinds STREQUAL "e2e")
        message(FATAL_ERROR "Test ${name} runs the game but is labelled '${kinds}', not e2e")
    endif()
    if(name MATCHES "_gl_" AND NOT kinds STREQUAL "gl")
        message(FATAL_ERROR "Test ${name} needs OpenGL but is labelled '${kinds}', not gl")
    endif()
endfunction()

# qel_add_command_test(<name> LABELS <kind> COMMAND ... [WORKING_DIRECTORY <dir>])
# A test that runs a command rather than a GoogleTest program, checked for its kind like the programs.
function(qel_add_command_test name)
    cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "LABELS;COMMAND" ${ARGN})
    qel_check_test_kind(${name} "${ARG_LABELS}")
    if(NOT ARG_LABELS IN_LIST QEL_BUILD_TEST_KINDS)
        return()
    endif()
    if(ARG_WORKING_DIRECTORY)
        add_test(NAME ${name} COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    else()
        add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
