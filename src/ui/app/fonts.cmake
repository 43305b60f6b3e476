# Fonts bundled as resources of ferovine_ui (loaded by app/fonts.cpp), copied
# from the system packages fonts-roboto and fonts-material-design-icons-iconfont.
# Roboto Regular and Bold come with ferovine_core, whose printing uses them
# (src/core/cards/printresources.cmake, which also defines ferovine_copy_fonts).
set(FEROVINE_FONT_FILES)
ferovine_copy_fonts(FEROVINE_FONT_FILES
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf
  /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
qt_add_resources(ferovine_ui "ferovine_fonts" PREFIX "/Ferovine" FILES ${FEROVINE_FONT_FILES})
