# Embeds the GLSL sources in a generated header as compact text: comments, indentation and the
# spaces around punctuation go (the driver never sees them, and the web build carries the text
# in its wasm). Re-run by cmake whenever a shader changes.
function(bp_embed_shaders out_header)
  set(body "// Generated from src/engine/render/shaders by cmake/EmbedShaders.cmake; edit those.\n#pragma once\n")
  foreach(src ${ARGN})
    file(READ ${src} text)
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "[ \t]+" " " text "${text}")
    string(REGEX REPLACE " ?([=*/(),;{}<>?:!&|]) ?" "\\1" text "${text}")
    # Around + and -, only where no sign follows ("a - -b" keeps its spaces).
    string(REGEX REPLACE " ([-+]) ([^-+])" "\\1\\2" text "${text}")
    string(REGEX REPLACE "\n " "\n" text "${text}")
    string(REGEX REPLACE " \n" "\n" text "${text}")
    string(REGEX REPLACE "\n\n+" "\n" text "${text}")
    string(REGEX REPLACE "^\n" "" text "${text}")
    get_filename_component(name ${src} NAME)
    string(REPLACE "." "_" name "${name}")
    string(APPEND body "inline constexpr char kShader_${name}[] = R\"GLSL(${text})GLSL\";\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  endforeach()
  file(CONFIGURE OUTPUT ${out_header} CONTENT "${body}" @ONLY)
endfunction()
