# What `cmake --install` gives another project. The assets install themselves.

include(CMakePackageConfigHelpers)

set(headers ${CMAKE_INSTALL_INCLUDEDIR}/Ambrel)
set(package ${CMAKE_INSTALL_LIBDIR}/cmake/Ambrel)

install(TARGETS Ambrel AmbrelPlatform EXPORT AmbrelTargets INCLUDES DESTINATION ${headers})
install(DIRECTORY src/ platform/ DESTINATION ${headers} FILES_MATCHING PATTERN *.h PATTERN *.def)
install(EXPORT AmbrelTargets NAMESPACE Ambrel:: DESTINATION ${package})

write_basic_package_version_file(AmbrelConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/AmbrelConfig.cmake ${PROJECT_BINARY_DIR}/AmbrelConfigVersion.cmake DESTINATION ${package})
