// FormPainter: a picture of a window as the user would see it.
//
// Draws the window with cairo into a PNG file: its frame and caption, every
// visible control at its place (aligned controls laid out as the class
// library lays them out), captions, texts and values, grid rows with their
// colours, check marks, and the focused control outlined. The font is
// Liberation Sans (metric-compatible with the windows' sans-serif font), found
// through fontconfig, so pictures look the same on every machine that has
// Debian's fonts-liberation2.
//
//   ui::SaveFormPng(*form, "/tmp/F_Grupo_Icms.png");
#pragma once

#include <string>

namespace ui {

class TForm;

// Writes the picture; rtl::Exception names the file when it cannot be written.
void SaveFormPng(TForm& form, const std::string& path);
// The picture as PNG bytes.
std::string RenderFormPng(TForm& form);

}  // namespace ui
