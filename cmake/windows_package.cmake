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

# `make windows-package`: build-windows/sheetpal-<version>-windows-x64.zip, the two programs in
# one folder with every DLL they need, a README.txt, the user's manual (README.html and docs\) and
# the licences.
set(package_name sheetpal-${PROJECT_VERSION}-windows-x64)
set(stage ${CMAKE_BINARY_DIR}/package/${package_name})
set(package_zip ${CMAKE_BINARY_DIR}/${package_name}.zip)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
find_program(SHEETPAL_ZIP zip)
find_file(SHEETPAL_LGPL3 LGPL-3 PATHS /usr/share/common-licenses NO_CMAKE_FIND_ROOT_PATH)
find_file(SHEETPAL_GPL3 GPL-3 PATHS /usr/share/common-licenses NO_CMAKE_FIND_ROOT_PATH)
if(SHEETPAL_BUILD_UI AND SHEETPAL_ZIP AND SHEETPAL_LGPL3 AND SHEETPAL_GPL3)
  add_custom_target(windows-package
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package ${package_zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/platforms ${stage}/styles ${stage}/LICENSES
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:sheetpal> $<TARGET_FILE:sheetpal-cli>
            ${SHEETPAL_WINDOWS_DLLS} $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui>
            $<TARGET_FILE:Qt6::Widgets> ${CMAKE_BINARY_DIR}/README.txt ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${SHEETPAL_MANUAL_DIR} ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${stage}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${stage}/styles
    COMMAND ${CMAKE_COMMAND} -E copy ${SHEETPAL_LGPL3} ${stage}/LICENSES/Qt-LGPL-3.0.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${SHEETPAL_GPL3} ${stage}/LICENSES/GPL-3.0.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/cmake/qt-windows/qwindowswindow-no-opengl.patch
            ${stage}/LICENSES
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/copyright
            ${stage}/LICENSES/Sheetpal-copyright.txt
    COMMAND ${CMAKE_STRIP} --strip-unneeded ${stage}/sheetpal.exe ${stage}/sheetpal-cli.exe
            ${stage}/libstdc++-6.dll ${stage}/libgcc_s_seh-1.dll ${stage}/libwinpthread-1.dll
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package ${SHEETPAL_ZIP} -q -r -X ${package_zip} ${package_name}
    COMMAND ${CMAKE_COMMAND} -E echo "Wrote ${package_zip}"
    DEPENDS sheetpal sheetpal-cli
    VERBATIM)
  add_dependencies(windows-package sheetpal-manual)
endif()

# `make windows-installer`: build-windows/sheetpal-<version>-windows-x64-setup.exe, a per-user
# NSIS setup program of the zip's folder (cmake/windows/sheetpal_installer.nsi), made every time
# after the zip: strip stamps the folder's programs with the time it runs, so an installer made
# before would not hold the folder's bytes.
find_program(SHEETPAL_MAKENSIS makensis)
if(TARGET windows-package AND SHEETPAL_MAKENSIS)
  add_custom_target(windows-installer
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-windows-installer ${stage} ${PROJECT_VERSION}
            ${PROJECT_BINARY_DIR}/app/sheetpal.ico ${CMAKE_BINARY_DIR}/${package_name}-setup.exe
    VERBATIM)
  add_dependencies(windows-installer windows-package)
endif()
