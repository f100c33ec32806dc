# GoogleTest for the Windows build: the targets that windows.cmake builds from Debian's source
# with the cross compiler, never the host's libraries.
include(FindPackageHandleStandardArgs)
if(TARGET GTest::gtest AND TARGET GTest::gtest_main)
  set(GTest_FOUND_TARGETS TRUE)
endif()
find_package_handle_standard_args(GTest REQUIRED_VARS GTest_FOUND_TARGETS)
