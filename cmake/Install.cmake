# `cmake --install` and `cpack -G DEB`: the desktop game with its content, generated assets,
# theme icons, desktop entry and AppStream metainfo. Everything lands under <prefix>, with
# the data in share/blockpuzzle where the binary looks for it, so the tree can be moved.
include(GNUInstallDirs)
set(BP_APP_ID net.blockpuzzle.BlockPuzzle)
set(BP_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/apps/desktop/package)
set(BP_DATA_DEST ${CMAKE_INSTALL_DATADIR}/blockpuzzle)

# The icons in the freedesktop theme's sizes, painted by the same tool as the web app's.
set(BP_HICOLOR_DIR ${CMAKE_BINARY_DIR}/hicolor)
set(BP_HICOLOR_FILES)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND BP_HICOLOR_FILES ${BP_HICOLOR_DIR}/${size}x${size}/apps/${BP_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${BP_HICOLOR_FILES}
  COMMAND icon_tool --hicolor ${BP_HICOLOR_DIR} ${BP_APP_ID}
  DEPENDS icon_tool
  COMMENT "Painting the desktop icons")
add_custom_target(hicolor_icons ALL DEPENDS ${BP_HICOLOR_FILES})

install(TARGETS blockpuzzle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${BP_DATA_DEST}/content)
# The desktop game reads the full atlas and the font; atlas-game.* is the web page's.
install(FILES ${BP_ASSETS_DIR}/atlas.png ${BP_ASSETS_DIR}/atlas.json
              ${BP_ASSETS_DIR}/font.png ${BP_ASSETS_DIR}/font.json ${BP_ASSETS_DIR}/font-LICENSE.txt
        DESTINATION ${BP_DATA_DEST}/assets)
install(DIRECTORY ${BP_HICOLOR_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${BP_PACKAGE_DIR}/${BP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BP_PACKAGE_DIR}/${BP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- the Debian package ----------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blockpuzzle)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Block Puzzle developers <developers@blockpuzzle.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Block-placing puzzle on an 8 x 8 board")
set(CPACK_PACKAGE_DESCRIPTION
    "Drag the three waiting pieces onto the board; full rows and columns clear and score,\nseveral at once earn a bonus, and rotators turn a piece a quarter to rescue it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies come from the binary (dpkg-shlibdeps); SDL opens EGL and the GL
# driver at run time, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0 | libegl-vendor")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
