// The demo host program run as a user would, on a fresh folder: what it says
// and what it writes. Only what every run must show is checked (its steps,
// the files it names, the settings it keeps), so that new demo steps do not
// break the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct DemoRun {
    int status = -1;
    std::string out, err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the demo with the given arguments (paths without apostrophes), none of
// the settings of this process's environment, and a temporary-files folder of
// the test's own: the slips are named by title and second, so demo runs in
// parallel would otherwise write, copy and remove the same file.
DemoRun Demo(const testsupport::TempFolder& folder, const std::string& arguments) {
    for (const char* name :
         {"KELVO_CONFIG", "KELVO_SERVER_NAME", "KELVO_USER_NAME", "KELVO_PASSWORD", "KELVO_ROLE_PASSWORD"})
        ::unsetenv(name);
    const std::string tmp = folder.File("tmp");
    std::filesystem::create_directories(tmp);
    // Given back once the demo has started: the folder goes with the test,
    // and a later test of this program would find no temporary-files folder.
    const char* const previous = std::getenv("TMPDIR");
    const std::string previousTmp = previous ? previous : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const std::string err = folder.File("stderr.txt");
    const std::string command = std::string("'") + KELVO_HOST_DEMO_PATH + "' " + arguments + " 2>'" + err + "'";
    DemoRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (previous) ::setenv("TMPDIR", previousTmp.c_str(), 1);
    else ::unsetenv("TMPDIR");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(err);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The file paths a line names after "picture in " or "stream in ".
std::vector<std::string> NamedFiles(const std::string& out) {
    std::vector<std::string> files;
    for (const std::string& line : Lines(out))
        for (const char* lead : {"picture in ", "stream in "}) {
            size_t at = line.find(lead);
            if (at == std::string::npos) continue;
            std::string rest = line.substr(at + std::string(lead).size());
            size_t end = rest.find_first_of(",; ");
            if (end == std::string::npos) end = rest.size();
            while (end > 0 && rest[end - 1] == '.') --end;  // the sentence's full stop
            files.push_back(rest.substr(0, end));
        }
    return files;
}

TEST(HostDemo, RunsTheHostSessionOnAFreshFolderAndWritesWhatItNames) {
    testsupport::TempFolder folder("kelvo-demo");
    const std::string out = folder.File("out");
    const std::string server = folder.File("server");
    DemoRun run = Demo(folder, "--db '" + server + ".db' --out '" + out + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    auto says = [&](const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    for (const std::string& step :
         {"Made new passwords for the demo server and kept them in " + out + "/kelvo_demo.conf.",
          "Created the demo server in " + server, std::string("Loaded the plug-in "),
          std::string("Called DBSync with this host's connection."), std::string("Called LibExit.")})
        EXPECT_TRUE(says(step)) << step << "\n" << run.out;
    EXPECT_EQ(lines.back(), "Unloaded the plug-in: it is gone from the process.");

    // The passwords it made stay in its settings file, readable by its owner
    // only, and are never printed.
    const std::string conf = out + "/kelvo_demo.conf";
    struct stat st {};
    ASSERT_EQ(::stat(conf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    int passwords = 0;
    for (const std::string& line : Lines(ReadFile(conf))) {
        size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        if (name.find("PASSWORD") == std::string::npos || value.empty()) continue;
        ++passwords;
        EXPECT_EQ(run.out.find(value), std::string::npos) << name << " printed";
    }
    EXPECT_EQ(passwords, 2) << "the user's and the role's";
    EXPECT_TRUE(fs::is_directory(server));

    // Every file it names is there; its pictures are PNG files.
    std::vector<std::string> named = NamedFiles(run.out);
    EXPECT_FALSE(named.empty()) << run.out;
    for (const std::string& file : named) EXPECT_TRUE(fs::is_regular_file(file)) << file;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".png") {
            ++pictures;
            EXPECT_EQ(ReadFile(entry.path().string()).substr(0, 8), "\x89PNG\r\n\x1a\n") << entry.path();
        }
    EXPECT_GT(pictures, 0);
    // Its window pictures show every grid title and value whole.
    EXPECT_EQ(run.out.find("cuts grid texts"), std::string::npos) << run.out;
}

TEST(HostDemo, ASecondRunOpensTheServerAndKeepsItsSettings) {
    testsupport::TempFolder folder("kelvo-demo");
    const std::string arguments = "--db '" + folder.File("server") + "' --out '" + folder.File("out") + "'";
    DemoRun first = Demo(folder, arguments);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const std::string conf = ReadFile(folder.File("out/kelvo_demo.conf"));
    DemoRun again = Demo(folder, arguments);
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("Opened the demo server in " + folder.File("server")), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("Made new passwords"), std::string::npos);
    EXPECT_EQ(ReadFile(folder.File("out/kelvo_demo.conf")), conf);
}

TEST(HostDemo, WrongArgumentsShowTheUsage) {
    testsupport::TempFolder folder("kelvo-demo");
    for (const char* arguments : {"", "--db only", "--out x --db", "--colour blue --db a --out b"}) {
        DemoRun run = Demo(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("usage: "), std::string::npos) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
