# Toolbox-layer menus: MENU_STR_/MAC_MENU binaries generated from menu_table.py.
set(menus_dir ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${menus_dir}/menu_table.py)
file(STRINGS ${menus_dir}/menu_table.py menus_heads REGEX "^ *menu\\([0-9]+,")
set(menus_outputs ${TESSORY_RC_GEN_DIR}/menus_gen.rc)
foreach(head ${menus_heads})
  string(REGEX MATCH "menu\\(([0-9]+)," _ "${head}")
  list(APPEND menus_outputs ${TESSORY_RC_GEN_DIR}/menu_str_${CMAKE_MATCH_1}.bin
                           ${TESSORY_RC_GEN_DIR}/mac_menu_${CMAKE_MATCH_1}.bin)
endforeach()
tessory_rc_generated(
  OUTPUT ${menus_outputs}
  COMMAND ${TESSORY_PYTHON} ${menus_dir}/gen_menus.py ${TESSORY_RC_GEN_DIR}
  DEPENDS ${menus_dir}/menu_table.py ${menus_dir}/gen_menus.py)

if(EXISTS ${menus_dir}/tests/CMakeLists.txt)
  add_subdirectory(${menus_dir}/tests ${CMAKE_CURRENT_BINARY_DIR}/menus_tests)
endif()
