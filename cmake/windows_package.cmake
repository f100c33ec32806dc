# The Windows programs' run-time files: the Qt DLLs, the platform and style plugins and the MinGW
# run-time DLLs, copied beside the programs in the build (so that the suites run under Wine as
# they are) and into the zip that `make windows-package` writes.
set(SHEETPAL_WINDOWS_DLLS "")
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    find_file(found_${runtime} ${runtime} PATHS /usr/x86_64-w64-mingw32/lib
              /usr/lib/gcc/x86_64-w64-mingw32/12-posix NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(found "${found_${runtime}}")
  endif()
  list(APPEND SHEETPAL_WINDOWS_DLLS "${found}")
endforeach()

set(runtime_dir "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
set(copies
  COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}/platforms ${runtime_dir}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SHEETPAL_WINDOWS_DLLS} ${runtime_dir})
if(SHEETPAL_BUILD_UI)
  list(APPEND copies
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
            ${runtime_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
            $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>
            ${runtime_dir}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${runtime_dir}/styles)
  if(TARGET Qt6::Test)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Test>
                               ${runtime_dir})
  endif()
endif()
add_custom_target(windows-runtime ALL ${copies} VERBATIM)
