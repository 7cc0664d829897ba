# The help archive HELP.ZIP, packed from res/help with a fixed order, time and permissions so
# that two builds of the same pages give the same bytes. Defines the target qorva_help_zip and
# sets QORVA_HELP_ZIP to the archive's path in the including scope.
#
# Every *.html and *.css file of res/help goes in; a new page is picked up on the next build.

set(QORVA_HELP_DIR ${PROJECT_SOURCE_DIR}/res/help)
set(QORVA_HELP_ZIP ${PROJECT_BINARY_DIR}/res/HELP.ZIP)

if(NOT TARGET qorva-pack-zip)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET GLOBAL minizip)
  add_executable(qorva-pack-zip ${PROJECT_SOURCE_DIR}/cmake/pack_zip.cpp)
  target_link_libraries(qorva-pack-zip PRIVATE PkgConfig::MINIZIP qorva_warnings)
endif()

file(GLOB QORVA_HELP_FILES CONFIGURE_DEPENDS RELATIVE ${QORVA_HELP_DIR}
     ${QORVA_HELP_DIR}/*.html ${QORVA_HELP_DIR}/*.css)
list(SORT QORVA_HELP_FILES)
list(TRANSFORM QORVA_HELP_FILES PREPEND ${QORVA_HELP_DIR}/ OUTPUT_VARIABLE QORVA_HELP_PATHS)

add_custom_command(
  OUTPUT ${QORVA_HELP_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/res
  COMMAND qorva-pack-zip ${QORVA_HELP_ZIP} ${QORVA_HELP_DIR} ${QORVA_HELP_FILES}
  DEPENDS qorva-pack-zip ${QORVA_HELP_PATHS}
  WORKING_DIRECTORY ${QORVA_HELP_DIR}
  COMMENT "Packing the help pages into HELP.ZIP"
  VERBATIM)
add_custom_target(qorva_help_zip DEPENDS ${QORVA_HELP_ZIP})
