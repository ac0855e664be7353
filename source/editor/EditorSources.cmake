# The editor's source files, relative to source/. Included by source/CMakeLists.txt for the plug-in and
# for the in-process host library.
set(PLINTH_EDITOR_SOURCES
  editor/AboutPanel.cpp
  editor/Content.cpp
  editor/PlinthEditor.cpp
  editor/Theme.cpp
  editor/ThemeHelpers.cpp
  editor/controls/AnimatedButton.cpp
  editor/controls/ChoiceBox.cpp
  editor/controls/ComparisonButtons.cpp
  editor/controls/EntryGrammar.cpp
  editor/controls/ModeButton.cpp
  editor/controls/NumericSlider.cpp
  editor/controls/ScopeCaptureButton.cpp
  editor/controls/ShapeButton.cpp
  editor/controls/TimingLabel.cpp)
