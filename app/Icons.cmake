# Adds the application icon (app/icons/icons.qrc, prefix /icons) to a target.
# Until the drawn icon is in the tree, a plain maroon square of the same name
# is generated in the build tree.
function(velvarin_add_icons target)
  set(qrc ${CMAKE_CURRENT_SOURCE_DIR}/icons/icons.qrc)
  if(NOT EXISTS ${qrc})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
    file(WRITE ${dir}/velvarin.svg
      "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'><rect width='32' height='32' fill='#800000'/></svg>\n")
    file(WRITE ${dir}/icons.qrc
      "<RCC>\n  <qresource prefix=\"/icons\">\n    <file>velvarin.svg</file>\n  </qresource>\n</RCC>\n")
    set(qrc ${dir}/icons.qrc)
    message(STATUS "app/icons/icons.qrc not found: using a placeholder icon")
  endif()
  target_sources(${target} PRIVATE ${qrc})
endfunction()
