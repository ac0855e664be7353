# The editor's stand-in typeface for "Segoe UI": Noto Sans (SIL Open Font License 1.1) from Debian's
# fonts-noto-core, embedded so that every Linux host draws the same text whatever fonts it has.
# Defines the binary-data target plinth_editor_fonts (header PlinthEditorFonts.h, namespace
# PlinthEditorFonts) that the plug-in and the in-process host library link.
if(TARGET plinth_editor_fonts)
  return()
endif()

set(PLINTH_EDITOR_FONT_DIR "/usr/share/fonts/truetype/noto" CACHE PATH
    "Folder holding NotoSans-Regular.ttf and NotoSans-Bold.ttf (Debian package fonts-noto-core)")

foreach(face Regular Bold)
  if(NOT EXISTS "${PLINTH_EDITOR_FONT_DIR}/NotoSans-${face}.ttf")
    message(FATAL_ERROR "NotoSans-${face}.ttf not found in ${PLINTH_EDITOR_FONT_DIR}: "
                        "install fonts-noto-core (scripts/install-deps.sh)")
  endif()
endforeach()

juce_add_binary_data(plinth_editor_fonts
  HEADER_NAME PlinthEditorFonts.h
  NAMESPACE PlinthEditorFonts
  SOURCES
    ${PLINTH_EDITOR_FONT_DIR}/NotoSans-Regular.ttf
    ${PLINTH_EDITOR_FONT_DIR}/NotoSans-Bold.ttf)
