# SPDX-License-Identifier: MIT
# Installation: the headers, libxnprep.a, libxnprep.so with its SONAME links, the tool,
# xnprep.pc for pkg-config and the CMake package (find_package(xnprep) gives
# xnprep::xnprep, the shared library, and xnprep::xnprep_static).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(xnprep_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/xnprep)

set_target_properties(xnprep_shared PROPERTIES EXPORT_NAME xnprep)
set_target_properties(xnprep_static PROPERTIES EXPORT_NAME xnprep_static)
# The same names for projects that add this tree with add_subdirectory().
add_library(xnprep::xnprep ALIAS xnprep_shared)
add_library(xnprep::xnprep_static ALIAS xnprep_static)

install(TARGETS xnprep_shared xnprep_static EXPORT xnprepTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS xnprep_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/xnprep DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT xnprepTargets NAMESPACE xnprep:: DESTINATION ${xnprep_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/xnprepConfig.cmake.in
  ${PROJECT_BINARY_DIR}/xnprepConfig.cmake INSTALL_DESTINATION ${xnprep_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/xnprepConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/xnprepConfig.cmake
              ${PROJECT_BINARY_DIR}/xnprepConfigVersion.cmake
  DESTINATION ${xnprep_cmake_dir})

# xnprep.pc finds the prefix from its own place, so the tree may be installed under any
# prefix (cmake --install --prefix) or moved afterwards.
file(RELATIVE_PATH XNPREP_PC_PREFIX_FROM_PCFILEDIR
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/xnprep.pc.in ${PROJECT_BINARY_DIR}/xnprep.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/xnprep.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
