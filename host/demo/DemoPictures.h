// The demo's window pictures: each is written where the demo says and checked
// as a user would read it, so a grid that cuts its titles or values says so
// in the demo's report instead of hiding in a picture.
//
//   std::printf("picture in %s.\n", demo::SavePicture(window, "/tmp/out/F_Grupo_Icms.png").c_str());
#pragma once

#include <string>

namespace ui {
class TForm;
}

namespace demo {

// Writes the window's picture to `file` and returns the file; when the
// picture shows grid texts cut to their columns, first prints
// "The picture <file> cuts grid texts:" and one indented line each.
std::string SavePicture(ui::TForm& window, const std::string& file);

}  // namespace demo
