/*
 * Checks report rendering through renderProject and through the render command. It covers one PNG
 * per page and HTML for the built-in layouts, a sample project file, failure messages with their
 * exit codes, and outputs that are a pipe or a symbolic link. The fixture creates a temporary
 * folder, points XDG_RUNTIME_DIR at it, loads the layouts and builds a two-buffer project in
 * memory. The render helper empties both streams before each call, so a check sees only that
 * call's output.
 */
#include "cli/cli_commands.h"
#include "cli/render_command.h"
#include "core/files.h"
#include "core/paths.h"
#include "report/layout_registry.h"
#include "report/report_project.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qorva {
namespace {

class RenderCommand : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp creates the folder and writes its name over the Xs in this buffer, so pattern
        // then holds the path.
        char pattern[] = "/tmp/qorva-render-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        setenv("XDG_RUNTIME_DIR", pattern, 1); // private (0700) for Qt
        loadLayouts(registry);
        project.props.set("name", "Two buffers");
        for (const char* name : {"First", "Second"}) {
            DProps entry;
            entry.set("name", name);
            entry.set("buffer.name", "Tris, free base / Tris hydrochloride");
            entry.set("buffer.inp.vol", "1000");
            // Markup and an ampersand in the notes let the HTML test check escaping.
            entry.set("notes", "<b>bold</b> & co");
            entry.set("notes.active", "1");
            project.buffers.push_back(entry);
        }
    }
    // remove_all also deletes the pages, the pipe and the link made inside the folder.
    void TearDown() override { std::filesystem::remove_all(folder); }

    int render(const RenderRequest& request) {
        out.str("");
        err.str("");
        return renderProject(project, registry, request, out, err);
    }

    std::string folder;
    LayoutRegistry registry;
    ReportProject project;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(RenderCommand, BuiltInLayoutsAreThere) {
    ASSERT_EQ(registry.count(), 2u);
    EXPECT_EQ(registry.at(0)->name(), "Base");
    EXPECT_EQ(registry.at(1)->name(), "Label");
}

// Runs each layout in colour and mono into its own folder. Every run must print the path of
// page1.png and pages=1, and the file must exist.
TEST_F(RenderCommand, WritesOnePngPerPageAndPrintsTheCount) {
    for (const char* layout : {"Base", "Label"}) {
        for (const bool mono : {false, true}) {
            RenderRequest request;
            request.layout = layout;
            request.mono = mono;
            request.pngFolder = joinPath(folder, std::string(layout) + (mono ? "-mono" : ""));
            ASSERT_EQ(render(request), 0) << err.str();
            EXPECT_EQ(out.str(),
                      "file=" + joinPath(request.pngFolder, "page1.png") + "\npages=1\n");
            EXPECT_EQ(pathKind(joinPath(request.pngFolder, "page1.png")), PathKind::File);
        }
    }
}

// The page starts with a UTF-8 byte order mark, uses the mono style sheet, and prints the notes
// escaped rather than as markup.
TEST_F(RenderCommand, WritesHtmlAsUtf8WithItsStyleSheet) {
    RenderRequest request;
    request.layout = "base"; // names ignore letter case
    request.mono = true;
    request.htmlFile = joinPath(folder, "report.html");
    ASSERT_EQ(render(request), 0) << err.str();
    const std::string html = readWholeFile(request.htmlFile).value_or("");
    EXPECT_TRUE(html.starts_with("\xEF\xBB\xBF<!DOCTYPE html>"));
    EXPECT_NE(html.find("background-color: black"), std::string::npos); // the mono sheet
    EXPECT_NE(html.find("&lt;b&gt;bold&lt;/b&gt; &amp; co"), std::string::npos);
}

TEST_F(RenderCommand, RendersTheActiveBuffersOfAProjectFile) {
    // The sample file sits two levels above the test data folder, under examples. Only ticked
    // buffers are rendered.
    const std::string file =
        (std::filesystem::path(QORVA_TEST_DATA_DIR).parent_path().parent_path() / "examples" /
         "gels_and_culture.buff")
            .string();
    const std::string html = joinPath(folder, "gels.html");
    const std::string pages = joinPath(folder, "gels");
    std::ostringstream o;
    std::ostringstream e;
    const std::vector<std::string_view> toHtml = {"render", file,     "--layout",
                                                  "Base",   "--html", html};
    // o and e are not cleared between runs, so the second run's checks search text that the first
    // run also wrote to.
    ASSERT_EQ(runCli(toHtml, o, e), kCliOk) << e.str();
    const std::string text = readWholeFile(html).value_or("");
    EXPECT_NE(text.find("<h2>Gels, blotting and cell culture</h2>"), std::string::npos);
    EXPECT_NE(text.find("<h3>MES running buffer ("), std::string::npos);
    EXPECT_EQ(text.find("<h3>CAPS transfer buffer"), std::string::npos); // not ticked

    const std::vector<std::string_view> toPng = {"render", file,    "--layout", "Label",
                                                 "--mono", "--png", pages};
    ASSERT_EQ(runCli(toPng, o, e), kCliOk) << e.str();
    EXPECT_NE(o.str().find("pages=1\n"), std::string::npos);
    EXPECT_EQ(pathKind(joinPath(pages, "page1.png")), PathKind::File);
}

// An unknown layout lists the ones available. Label cannot write HTML, and a missing project file
// is named in full. All three exit with kCliFailure, while asking for PNG and HTML together is a
// usage error.
TEST_F(RenderCommand, FailuresAreClearAndExitWithOne) {
    RenderRequest request;
    request.layout = "Nope";
    request.pngFolder = folder;
    EXPECT_EQ(render(request), kCliFailure);
    EXPECT_EQ(err.str(), "qorva-cli render: no layout named 'Nope' (layouts: Base, Label)\n");

    request.layout = "Label";
    request.pngFolder.clear();
    request.htmlFile = joinPath(folder, "labels.html");
    EXPECT_EQ(render(request), kCliFailure);
    EXPECT_EQ(err.str(), "qorva-cli render: layout 'Label' has no HTML output\n");

    std::ostringstream o;
    std::ostringstream e;
    const std::string missing = joinPath(folder, "missing.buff");
    const std::vector<std::string_view> args = {"render", missing, "--layout",
                                                "Base",   "--png", folder};
    EXPECT_EQ(runCli(args, o, e), kCliFailure);
    EXPECT_EQ(e.str(), "qorva-cli render: cannot open project file " + missing + "\n");

    const std::vector<std::string_view> both = {"render", missing, "--layout", "Base",
                                                "--png",  folder,  "--html",   "x.html"};
    EXPECT_EQ(runCli(both, o, e), kCliUsageError);
}

// Output paths may be a pipe a script reads from, or a link someone planted in the page folder:
// neither is replaced by a file, and a link is never followed to what it leads to.
TEST_F(RenderCommand, OutputNeverReplacesOrFollowsWhatIsNotAFile) {
    // The pipe must be refused as not a regular file and left a pipe. The link standing as
    // page1.png must be replaced by a regular file while the file it pointed to keeps its bytes.
    const std::string fifo = joinPath(folder, "out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RenderRequest request;
    request.layout = "Base";
    request.htmlFile = fifo;
    EXPECT_EQ(render(request), kCliFailure);
    EXPECT_NE(err.str().find("cannot create file " + fifo), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    const std::string pages = joinPath(folder, "pages");
    const std::string victim = joinPath(folder, "victim.txt");
    ASSERT_TRUE(makeFolders(pages));
    ASSERT_TRUE(writeFileAtomically(victim, "precious"));
    ASSERT_EQ(::symlink(victim.c_str(), joinPath(pages, "page1.png").c_str()), 0);
    request.htmlFile.clear();
    request.pngFolder = pages;
    ASSERT_EQ(render(request), 0) << err.str();
    EXPECT_EQ(readWholeFile(victim), "precious");
    ASSERT_EQ(::lstat(joinPath(pages, "page1.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

} // namespace
} // namespace qorva
