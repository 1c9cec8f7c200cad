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
# The sparse factor under the conjugate-gradient solver.
find_package(Eigen3 3.4 REQUIRED NO_MODULE)

# termivo_wx_target(name components...): an interface target for these wx libraries rather
# than wxWidgets_USE_FILE, so that wx flags reach only the targets that link it.
function(termivo_wx_target name)
  if(TARGET ${name})
    return()
  endif()
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${name} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()
# wxBase alone (streams, threads, no display) for the computing folders; the toolkit's GUI core
# (windows, controls, dialogs; no GL) for the interface folders.
termivo_wx_target(termivo_wx_base base)
termivo_wx_target(termivo_wx_core core base)
# The rich-text editor of the report window (with the libraries it builds on).
termivo_wx_target(termivo_wx_richtext richtext html xml core base)
# The AUI notebook of the material library window.
termivo_wx_target(termivo_wx_aui aui core base)
# The styled source editor and the dockable notebooks of the scripting windows.
termivo_wx_target(termivo_wx_stc stc aui core base)

# The embedded interpreter (scripting layer only).
# Debian's interpreter even when another python3.11-config (e.g. pyenv's) comes first on PATH.
if(NOT DEFINED Python3_ROOT_DIR AND EXISTS /usr/bin/python3.11-config)
  set(Python3_ROOT_DIR /usr)
endif()
find_package(Python3 3.11 EXACT REQUIRED COMPONENTS Development.Embed)

