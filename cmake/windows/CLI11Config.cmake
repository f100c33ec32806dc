# CLI11 for the Windows build: the host's header-only library, seen through a folder that holds
# nothing but its headers, so that the cross compiler never gets the host's own include folder.
find_path(SHEETPAL_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_cli11_view "${CMAKE_BINARY_DIR}/cli11-headers")
if(NOT EXISTS "${_cli11_view}/CLI")
  file(MAKE_DIRECTORY "${_cli11_view}")
  file(CREATE_LINK "${SHEETPAL_CLI11_HEADERS}/CLI" "${_cli11_view}/CLI" SYMBOLIC)
endif()
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_cli11_view}")
endif()
set(CLI11_FOUND TRUE)
