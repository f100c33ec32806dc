# What the Windows build adds: Qt for Windows, GoogleTest and CLI11 for the cross compiler, the
# Qt and MinGW DLLs beside the programs, and Wine to run the test suites.
if(NOT CMAKE_CROSSCOMPILING AND NOT CMAKE_HOST_WIN32)
  return()
endif()

list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/windows")
set(CLI11_DIR "${CMAKE_CURRENT_LIST_DIR}/windows" CACHE PATH "CLI11 for the Windows build" FORCE)
if(SHEETPAL_QT_WINDOWS)
  list(PREPEND CMAKE_PREFIX_PATH "${SHEETPAL_QT_WINDOWS}")
endif()
# -O2 as in the Linux build: GCC 12's -O3 warns of overflows in std::copy that cannot happen.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)

# Found here, at the top, so that the imported targets (the plugins' too) are seen everywhere.
if(SHEETPAL_BUILD_UI)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
endif()
# Windows 8 and later: the API calls the file layer makes.
add_compile_definitions(_WIN32_WINNT=0x0602 WINVER=0x0602 UNICODE _UNICODE)

# GoogleTest from Debian's source package, built with the cross compiler.
set(SHEETPAL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source")
if(SHEETPAL_BUILD_TESTS)
  if(NOT EXISTS "${SHEETPAL_GTEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest source in ${SHEETPAL_GTEST_SOURCE}: "
                        "install Debian's googletest package (scripts/install-deps).")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  # Added before the project's warning options, which are not meant for its sources.
  add_subdirectory("${SHEETPAL_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()

# The suites run under Wine, in a Wine prefix of the build's own.
find_program(SHEETPAL_WINE wine)
if(SHEETPAL_WINE AND CMAKE_CROSSCOMPILING)
  set(SHEETPAL_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "The tests' Wine prefix")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      /usr/bin/env WINEPREFIX=${SHEETPAL_WINEPREFIX} WINEDEBUG=-all ${SHEETPAL_WINE})
endif()
