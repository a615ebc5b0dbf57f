// The demo's window pictures and their check.
#include "host/demo/DemoPictures.h"

#include <cstdio>

#include "platform/ui/FormPainter.h"
#include "platform/ui/Forms.h"

namespace demo {

std::string SavePicture(ui::TForm& window, const std::string& file) {
    ui::SaveFormPng(window, file);
    const std::string cuts = ui::DescribeCutGridTexts(window);
    if (!cuts.empty()) {
        std::printf("The picture %s cuts grid texts:\n", file.c_str());
        size_t start = 0;
        // Each piece ended by '\n' is printed as one indented line, and start then moves past that
        // newline.
        for (size_t end; (end = cuts.find('\n', start)) != std::string::npos; start = end + 1)
            std::printf("  %s\n", cuts.substr(start, end - start).c_str());
    }
    return file;
}

}  // namespace demo
