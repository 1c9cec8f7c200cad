# Every third-party package the system uses is found here, once.
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS serialization wserialization filesystem system
             thread regex date_time)

if(TERMIVO_BUILD_TESTS OR NOT DEFINED TERMIVO_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TERMIVO_BUILD_BENCH OR NOT DEFINED TERMIVO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# CGAL is header-only but needs GMP at link time; only the triangulation layer includes it.
find_package(CGAL 5.5 REQUIRED)
find_package(Eigen3 3.4 QUIET NO_MODULE)

# wxBase alone (streams, no display) for the stream adapters; GUI folders find their own
# components. An interface target rather than wxWidgets_USE_FILE, so that wx flags reach only
# the targets that link it.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS base)
add_library(termivo_wx_base INTERFACE)
target_include_directories(termivo_wx_base SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(termivo_wx_base INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(termivo_wx_base INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(termivo_wx_base INTERFACE ${wxWidgets_LIBRARIES})

# The embedded interpreter (scripting layer only).
# Debian's interpreter even when another python3.11-config (e.g. pyenv's) comes first on PATH.
if(NOT DEFINED Python3_ROOT_DIR AND EXISTS /usr/bin/python3.11-config)
  set(Python3_ROOT_DIR /usr)
endif()
find_package(Python3 3.11 EXACT REQUIRED COMPONENTS Development.Embed)

# The toolkit's GUI core (windows, controls, dialogs; no GL) for the interface folders.
if(NOT TARGET termivo_wx_core)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
  add_library(termivo_wx_core INTERFACE)
  target_include_directories(termivo_wx_core SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(termivo_wx_core INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(termivo_wx_core INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(termivo_wx_core INTERFACE ${wxWidgets_LIBRARIES})
endif()
