# Adds the button glyphs (ui/glyphs/glyphs.qrc, prefix /glyphs) to a target.
# Until the drawn glyphs are in the tree, plain frames of the same names and
# sizes are generated in the build tree, so that the window builds and shows
# where each glyph goes.
function(velvarin_add_glyphs target)
  set(qrc ${CMAKE_CURRENT_SOURCE_DIR}/glyphs/glyphs.qrc)
  if(NOT EXISTS ${qrc})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/glyphs)
    set(entries "")
    foreach(glyph copiar:17:17 guardar:16:16 cifrar:23:23 descifrar:13:13 cerrar:17:22)
      string(REPLACE ":" ";" parts ${glyph})
      list(GET parts 0 name)
      list(GET parts 1 w)
      list(GET parts 2 h)
      math(EXPR iw "${w} - 1")
      math(EXPR ih "${h} - 1")
      file(WRITE ${dir}/${name}.svg
        "<svg xmlns='http://www.w3.org/2000/svg' width='${w}' height='${h}' viewBox='0 0 ${w} ${h}'>"
        "<rect x='0.5' y='0.5' width='${iw}' height='${ih}' fill='none' stroke='#808080'/></svg>\n")
      string(APPEND entries "    <file>${name}.svg</file>\n")
    endforeach()
    file(WRITE ${dir}/glyphs.qrc
      "<RCC>\n  <qresource prefix=\"/glyphs\">\n${entries}  </qresource>\n</RCC>\n")
    set(qrc ${dir}/glyphs.qrc)
    message(STATUS "ui/glyphs/glyphs.qrc not found: using placeholder glyphs")
  endif()
  target_sources(${target} PRIVATE ${qrc})
endfunction()
