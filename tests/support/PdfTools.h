// Reading report output back for tests: poppler's pdfinfo and pdftotext
// (found in PATH; scripts/install-deps.sh installs poppler-utils), run with
// an argument vector (no shell); the words and boxes they give back; where
// pictures are kept for a look, and a PDF without its creation date.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace reportstest {

// Standard output of the program; empty when it cannot run.
inline std::string RunTool(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    return out;
}

// The text of the whole document (pages separated by form feeds) or of one
// page (from 1), laid out as on the page.
inline std::string PdfText(const std::string& pdf, int page = 0) {
    if (page > 0)
        return RunTool({"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    return RunTool({"pdftotext", "-layout", pdf, "-"});
}

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0;  // points, of the first page
};

inline PdfInfo ReadPdfInfo(const std::string& pdf) {
    PdfInfo info;
    std::istringstream in(RunTool({"pdfinfo", pdf}));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Pages:", 0) == 0) info.pages = std::atoi(line.substr(6).c_str());
        if (line.rfind("Page size:", 0) == 0) std::sscanf(line.c_str() + 10, " %lf x %lf", &info.width, &info.height);
    }
    return info;
}

// One edge ("yMin", "xMin") of the first word equal to `word` on the page, in
// points from the page's top left, from pdftotext's bounding boxes; -1 when
// it is not there.
inline double WordEdge(const std::string& pdf, int page, const std::string& word, const std::string& edge) {
    std::string html =
        RunTool({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    std::string needle = ">" + word + "</word>";
    size_t at = html.find(needle);
    if (at == std::string::npos) return -1;
    size_t start = html.rfind("<word", at);
    size_t value = html.find(edge + "=\"", start);
    return std::atof(html.c_str() + value + edge.size() + 2);
}

inline double WordTop(const std::string& pdf, int page, const std::string& word) {
    return WordEdge(pdf, page, word, "yMin");
}
inline double WordLeft(const std::string& pdf, int page, const std::string& word) {
    return WordEdge(pdf, page, word, "xMin");
}

// The words of a page (from 1) with their boxes, in points from the page's
// top left, from pdftotext's bounding boxes.
struct PdfWord {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string text;
};

inline std::vector<PdfWord> PdfWords(const std::string& pdf, int page) {
    std::string html =
        RunTool({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    std::vector<PdfWord> words;
    auto number = [&](size_t from, const char* name) {
        size_t at = html.find(std::string(name) + "=\"", from);
        return at == std::string::npos ? 0.0 : std::atof(html.c_str() + at + std::strlen(name) + 2);
    };
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        size_t open = html.find('>', at), close = html.find("</word>", at);
        if (open == std::string::npos || close == std::string::npos) break;
        PdfWord w{number(at, "xMin"), number(at, "yMin"), number(at, "xMax"), number(at, "yMax"),
                  html.substr(open + 1, close - open - 1)};
        for (auto [entity, c] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}})
            for (size_t e = w.text.find(entity); e != std::string::npos; e = w.text.find(entity, e + 1))
                w.text.replace(e, std::strlen(entity), c);
        words.push_back(std::move(w));
    }
    return words;
}

// The words whose middle lies in the rectangle (points), joined by single
// blanks in reading order: what a reader sees printed in a box.
inline std::string WordsIn(const std::vector<PdfWord>& words, double x0, double y0, double x1, double y1) {
    std::vector<const PdfWord*> inside;
    for (const PdfWord& w : words) {
        double x = (w.x0 + w.x1) / 2, y = (w.y0 + w.y1) / 2;
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1) inside.push_back(&w);
    }
    std::stable_sort(inside.begin(), inside.end(), [](const PdfWord* a, const PdfWord* b) {
        return std::abs(a->y0 - b->y0) > 1 ? a->y0 < b->y0 : a->x0 < b->x0;
    });
    std::string text;
    for (const PdfWord* w : inside) text += (text.empty() ? "" : " ") + w->text;
    return text;
}

// A text with each run of blanks made one blank and none at its ends, as
// WordsIn gives a printed text back.
inline std::string OneBlank(std::string_view text) {
    std::string out;
    for (char c : text) {
        bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank) out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The numbers of the words <prefix>NNNN (four digits) in a text, in order:
// test texts made of numbered words show what was printed and what was lost.
inline std::vector<int> NumberedWords(const std::string& text, const std::string& prefix) {
    std::vector<int> found;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        size_t digits = at + prefix.size();
        if (digits + 4 > text.size()) break;
        bool number = true;
        for (size_t i = digits; i < digits + 4; ++i) number = number && text[i] >= '0' && text[i] <= '9';
        if (number) found.push_back(std::atoi(text.substr(digits, 4).c_str()));
    }
    return found;
}

// Where tests keep pictures for people to look at (the build tree).
inline std::string KeptPicture(const std::string& name) {
#ifdef KELVO_REPORT_PICTURES
    std::filesystem::create_directories(KELVO_REPORT_PICTURES);
    return std::string(KELVO_REPORT_PICTURES) + "/" + name;
#else
    return (std::filesystem::temp_directory_path() / name).string();
#endif
}

// A PDF's bytes with its creation date (the real clock's) blanked out.
inline std::string WithoutCreationDate(std::string pdf) {
    const std::string date = "/CreationDate (D:";
    if (size_t at = pdf.find(date); at != std::string::npos)
        for (size_t i = at + date.size(); i < pdf.size() && pdf[i] != ')'; ++i) pdf[i] = '0';
    return pdf;
}

}  // namespace reportstest
