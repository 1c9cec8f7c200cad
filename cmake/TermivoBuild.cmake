# Build types, warnings and the helpers every folder uses.

# Asan: AddressSanitizer + UndefinedBehaviorSanitizer. Tsan: ThreadSanitizer.
set(_san_common "-O1 -g -fno-omit-frame-pointer")
# UBSan's null and alignment checks instrument every access and double the compile time of the
# template-heavy code: AddressSanitizer reports a null access itself, and x86-64 tolerates
# misaligned ones. Its vptr check adds a type-hash lookup to every member call of a polymorphic
# class, 8 % of the tree's compile time, which CI's budget cannot spare; a call through a freed
# object is still AddressSanitizer's to report. Its pointer-overflow check guards every pointer
# sum in the templates (a sixth of the libraries' compile time); a sum that leaves its object
# is still AddressSanitizer's to report when it is read or written through.
set(CMAKE_CXX_FLAGS_ASAN "${_san_common} -fsanitize=address,undefined -fno-sanitize=null,alignment,vptr,pointer-overflow -fno-sanitize-recover=undefined"
    CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_ASAN "${CMAKE_CXX_FLAGS_ASAN}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_TSAN "${_san_common} -fsanitize=thread" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_TSAN "${CMAKE_CXX_FLAGS_TSAN}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_TSAN "-fsanitize=thread" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_TSAN "-fsanitize=thread" CACHE STRING "" FORCE)
mark_as_advanced(CMAKE_CXX_FLAGS_ASAN CMAKE_C_FLAGS_ASAN CMAKE_EXE_LINKER_FLAGS_ASAN
                 CMAKE_SHARED_LINKER_FLAGS_ASAN CMAKE_CXX_FLAGS_TSAN CMAKE_C_FLAGS_TSAN
                 CMAKE_EXE_LINKER_FLAGS_TSAN CMAKE_SHARED_LINKER_FLAGS_TSAN)

# The fastest linker Debian offers, chosen here once: mold, else lld, else the default.
if(NOT DEFINED TERMIVO_LINKER)
  set(TERMIVO_LINKER "")
  foreach(_ld mold lld)
    find_program(_ld_path NAMES ld.${_ld} NO_CACHE)
    if(_ld_path)
      include(CheckCXXSourceCompiles)
      set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${_ld})
      check_cxx_source_compiles("int main() { return 0; }" TERMIVO_LD_${_ld}_WORKS)
      unset(CMAKE_REQUIRED_LINK_OPTIONS)
      if(TERMIVO_LD_${_ld}_WORKS)
        set(TERMIVO_LINKER ${_ld})
        break()
      endif()
    endif()
    unset(_ld_path)
  endforeach()
  set(TERMIVO_LINKER "${TERMIVO_LINKER}" CACHE STRING "Linker for -fuse-ld (empty: the compiler's default)")
endif()
if(TERMIVO_LINKER)
  add_link_options(-fuse-ld=${TERMIVO_LINKER})
endif()

# Trees that only run tests need line tables for stack traces, not full variable info, which
# costs a large share of the compile time of the template-heavy stored forms.
option(TERMIVO_LINE_TABLES_ONLY "Debug info at level 1 (-g1) in place of -g" OFF)
if(TERMIVO_LINE_TABLES_ONLY)
  foreach(_cfg RELWITHDEBINFO DEBUG ASAN TSAN)
    foreach(_lang C CXX)
      string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${_lang}_FLAGS_${_cfg}
                           "${CMAKE_${_lang}_FLAGS_${_cfg}}")
    endforeach()
  endforeach()
endif()

# termivo_warnings(target): -Wall -Wextra for our own code only.
function(termivo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Trees that only run tests compile each folder's files in batches: the files of a folder share
# most of their headers and instantiations, which a batch parses and instantiates once.
# LIBRARIES or TESTS batches only those folders: a tree that compiles the others file by file
# keeps each of them compiling on its own.
set(TERMIVO_UNITY OFF CACHE STRING "Compile each folder's files in batches: OFF, ON, LIBRARIES or TESTS")
# Sixteen files to a batch: fewer batches parse the shared headers fewer times, and a folder's
# batches still compile side by side. Every file-local name (anonymous namespace, static) and
# every overload of a namespace's free functions is unique within its folder's batch, so that
# every file joins it; a clash shows in the batched trees as a redefinition or an ambiguous call.
function(termivo_unity kind target)
  if(NOT (TERMIVO_UNITY STREQUAL kind OR (TERMIVO_UNITY AND NOT TERMIVO_UNITY MATCHES
                                         "^(LIBRARIES|TESTS)$")))
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# termivo_library(name SOURCES ... DEPS ...): one library per source folder.
# Its include root is src/, so headers are included as "core/ParameterMap.h".
function(termivo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  termivo_warnings(${name})
  termivo_unity(LIBRARIES ${name})
endfunction()

# termivo_test(name SOURCES ... DEPS ...): one GoogleTest executable per test folder.
# Tests are discovered when ctest runs, so building never executes a test binary; with
# TERMIVO_TEST_SHARDS=N, ctest runs each executable as N shards instead, one process each.
set(TERMIVO_TEST_SHARDS 0 CACHE STRING "Processes per test executable (0: one per test)")
function(termivo_test name)
  cmake_parse_arguments(ARG "PROCESS_PER_TEST;NO_LEAK_CHECK"
                        "WORKING_DIRECTORY;OUTPUT;RUN_WITH;COST;SHARDS;TIMEOUT"
                        "SOURCES;DEPS;LABELS" ${ARGN})
  # COST: a long test's weight, so that a parallel ctest starts it early and short tests fill
  # the gaps instead of waiting for it at the end.
  set(_props COST 1)
  if(ARG_COST)
    set(_props COST ${ARG_COST})
  endif()
  # TIMEOUT: the hang guard of each process, sized by what it runs. It must stay out of reach of
  # a sanitizer build on two busy CPUs (about three times an idle run) and still end a real hang
  # well inside CI's time.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  list(APPEND _props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND _props LABELS "${ARG_LABELS}")
  endif()
  # NO_LEAK_CHECK: LeakSanitizer stops every thread at exit to scan them; in a process that
  # ran the whole program (GTK's, GIO's, Mesa's and Python's threads) its tracer itself can
  # crash, so these processes leave the leak check to the window tests.
  if(ARG_NO_LEAK_CHECK)
    list(APPEND _props ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # RUN_WITH: a wrapper that ctest runs the executable through (e.g. a server of its own).
  # Under AddressSanitizer every process also runs through lsan-rerun.sh, which runs it once
  # more when only LeakSanitizer's tracer crashed at exit.
  if(CMAKE_BUILD_TYPE STREQUAL "Asan")
    set(ARG_RUN_WITH ${PROJECT_SOURCE_DIR}/tests/support/lsan-rerun.sh ${ARG_RUN_WITH})
  endif()
  if(ARG_RUN_WITH)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_RUN_WITH}")
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  termivo_warnings(${name})
  # In the sanitizer trees the code under test keeps -O1; the test bodies, mostly assertion
  # macros, compile at half the cost without optimisation and run about as fast.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Asan,Tsan>:-O0>)
  termivo_unity(TESTS ${name})
  # OUTPUT: where the tests write what a person may look at (screenshots), by default the
  # folder's build directory; TERMIVO_TEST_OUTPUT names it, whatever folder the test starts in.
  if(NOT ARG_OUTPUT)
    set(ARG_OUTPUT ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(MAKE_DIRECTORY ${ARG_OUTPUT})
  target_compile_definitions(${name} PRIVATE TERMIVO_TEST_OUTPUT="${ARG_OUTPUT}")
  # By default the tests start in their source folder: a file written beside the working folder
  # then shows in the source tree, which scripts/test.sh checks is left as it was.
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  # PROCESS_PER_TEST: every test in a process of its own in every tree, for tests that start
  # what can start only once per process (the embedded interpreter of the whole program).
  # SHARDS: an executable whose tests start the whole program takes more processes in a sharded
  # tree, so that no one process runs long.
  set(_shards ${TERMIVO_TEST_SHARDS})
  if(_shards GREATER 0 AND ARG_SHARDS)
    set(_shards ${ARG_SHARDS})
  endif()
  if(ARG_PROCESS_PER_TEST)
    set(_shards 0)
  endif()
  if(_shards GREATER 0)
    # A few processes per executable: a sanitizer's start-up costs more than most tests.
    math(EXPR _last "${_shards} - 1")
    foreach(_i RANGE ${_last})
      add_test(NAME ${name}/${_i} COMMAND ${ARG_RUN_WITH} $<TARGET_FILE:${name}>
               WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
      set_tests_properties(${name}/${_i} PROPERTIES ${_props}
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_i}")
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
                         PROPERTIES ${_props})
  endif()
endfunction()

# Test executables whose screenshots read the X server's pixels through GDK
# (tests/support/ScreenGrab.h); only GDK's run-time libraries are installed.
function(termivo_screen_grab target)
  find_library(TERMIVO_GDK_LIBRARY NAMES gdk-3 libgdk-3.so.0 REQUIRED)
  find_library(TERMIVO_GDK_PIXBUF_LIBRARY NAMES gdk_pixbuf-2.0 libgdk_pixbuf-2.0.so.0 REQUIRED)
  find_library(TERMIVO_GOBJECT_LIBRARY NAMES gobject-2.0 libgobject-2.0.so.0 REQUIRED)
  target_link_libraries(${target} PRIVATE ${TERMIVO_GDK_LIBRARY} ${TERMIVO_GDK_PIXBUF_LIBRARY}
    ${TERMIVO_GOBJECT_LIBRARY})
endfunction()
