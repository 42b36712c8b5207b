# SPDX-License-Identifier: MIT
# Installation: the headers, libxnprep.a, libxnprep.so with its SONAME links, the tool,
# xnprep.pc for pkg-config, the CMake package (find_package(xnprep) gives
# xnprep::xnprep, the shared library, and xnprep::xnprep_static), the manual pages and the
# licence; and an uninstall target that removes what the last installation wrote.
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

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Every page under man/ goes to the section its suffix names.
foreach(section 1 3)
  file(GLOB pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.${section})
  if(pages)
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
endforeach()

# `cmake --build BUILD --target uninstall` removes the files that install_manifest.txt lists;
# only when xnprep is the top-level project, whose installation holds nothing else.
if(xnprep_is_top_level)
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
    COMMENT "Removing the files of the last installation")
endif()
