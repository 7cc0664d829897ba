/*
 * Drives ResourceInstaller against a data folder inside a scratch directory. Each run passes the
 * version recorded by an earlier run, a fixed build string and a list of named resource blobs. The
 * test then checks the returned Outcome, the log lines delivered through the callback and the
 * files left under DATA and HELP. The fixture builds a real zip of three help pages, so the
 * resource named HELP.ZIP is unpacked into HELP instead of being copied. Later cases cover which
 * recorded versions trigger a reinstall, version packing, damaged input and the help shipped in
 * the INSTALL resources.
 */
#include "core/files.h"
#include "core/paths.h"
#include "core/resource_installer.h"
#include "core/resources.h"
#include "core/ustring.h"
#include "scratch_dir.h"
#include "zip_maker.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace qorva;
using qorva::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

// The build string every run passes as the current version; the recorded versions in the cases are
// compared against it.
constexpr const char* kBuild = "1.1.1.20";

class ResourceInstallerTest : public ::testing::Test {
protected:
    // Writing the zip with makeZip and reading it back gives genuine archive bytes; if the read
    // failed, value_or("") would leave an empty blob instead.
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        ASSERT_TRUE(qorva::test::makeZip(scratch / "help.zip", {{"index.html", "<h1>Help</h1>"},
                                                                {"help.css", "body{}"},
                                                                {"pages/recipe.html", "<p/>"}}));
        helpZip = readWholeFile(scratch / "help.zip").value_or("");
        resources = {{"BASE.SOL.SCL", "base"},   {"HELP.ZIP", helpZip},
                     {"LABEL.SOL.SCL", "label"}, {"META.TXT", "meta"},
                     {"STYLE.MONO.TXT", "mono"}, {"STYLE.TXT", "style"}};
    }

    // Each call builds a new installer on the same data folder, so the only state carried between
    // runs is the files on disk and the recorded string passed in. Clearing the log first means
    // each check sees only this run's lines.
    ResourceInstaller::Outcome run(std::string_view recorded,
                                   const std::vector<ResourceInstaller::Resource>& list) {
        log.clear();
        ResourceInstaller installer(data,
                                    [this](std::string_view line) { log.emplace_back(line); });
        return installer.run(recorded, kBuild, list);
    }
    ResourceInstaller::Outcome run(std::string_view recorded) { return run(recorded, resources); }

    ScratchDir scratch;
    // This member is initialised from scratch, which is declared just above it, so scratch already
    // holds its path when data is built.
    const std::string data = scratch / "data";
    std::string helpZip;
    std::vector<ResourceInstaller::Resource> resources;
    std::vector<std::string> log;
};

TEST_F(ResourceInstallerTest, FirstRunInstallsFilesAndUnpacksTheHelp) {
    const auto outcome = run("");

    EXPECT_TRUE(outcome.installed);
    EXPECT_TRUE(outcome.fresh);
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.version, kBuild);
    // Six resources count as written, yet DATA lists only five files, so the archive is counted as
    // written even though its contents go to HELP.
    EXPECT_EQ(outcome.filesWritten, 6);
    EXPECT_EQ(outcome.pagesUnpacked, 3);
    EXPECT_EQ(log, std::vector<std::string>{"Resources installed for version 1.1.1.20"});
    EXPECT_EQ(listFolder(data + "/DATA", "*"),
              (std::vector<UString>{"BASE.SOL.SCL", "LABEL.SOL.SCL", "META.TXT", "STYLE.MONO.TXT",
                                    "STYLE.TXT"}));
    EXPECT_EQ(readWholeFile(data + "/DATA/STYLE.TXT"), "style");
    EXPECT_EQ(readWholeFile(data + "/HELP/index.html"), "<h1>Help</h1>");
    EXPECT_EQ(pathKind(data + "/HELP/pages/recipe.html"), PathKind::File);
}

TEST_F(ResourceInstallerTest, LaterRunsInstallOnlyForAnotherBuildOrAMissingFolder) {
    ASSERT_TRUE(run("").installed);
    // The word of the log line, or none when nothing is installed.
    const struct {
        // The cases show the rule. A recording whose first three fields are newer than the build
        // is left alone. Any other difference updates, including a fourth field that differs in
        // either direction or a missing field. A blank recording counts as a first installation.
        const char* recorded;
        const char* how;
    } cases[] = {
        {kBuild, nullptr},     {"1.1.1.19", "updated"}, {"1.1.2.20", nullptr},
        {"2.0.0.20", nullptr}, {"1.0.9.20", "updated"}, {"1.1.1.21", "updated"},
        {"1.1.1", "updated"},  {"  ", "installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        // A stray file shows whether DATA was emptied.
        ASSERT_TRUE(writeFileAtomically(data + "/DATA/user.txt", "mine"));
        const auto outcome = run(c.recorded);
        const bool installs = c.how != nullptr;
        EXPECT_EQ(outcome.installed, installs);
        EXPECT_EQ(outcome.version, kBuild);
        EXPECT_EQ(pathKind(data + "/DATA/user.txt") == PathKind::File, !installs);
        if (installs)
            EXPECT_EQ(log, std::vector<std::string>{std::string("Resources ") + c.how +
                                                    " for version 1.1.1.20"});
        else
            EXPECT_TRUE(log.empty());
    }

    // With the recorded version equal to the build, a missing HELP or DATA folder is enough on its
    // own to reinstall, and the log calls this an update.
    fs::remove_all(data + "/HELP");
    EXPECT_TRUE(run(kBuild).installed);
    EXPECT_EQ(readWholeFile(data + "/HELP/index.html"), "<h1>Help</h1>");
    EXPECT_EQ(log, std::vector<std::string>{"Resources updated for version 1.1.1.20"});
    fs::remove_all(data + "/DATA");
    EXPECT_TRUE(run(kBuild).installed);
    // Five, not six, because HELP.ZIP is unpacked into HELP rather than copied into DATA.
    EXPECT_EQ(listFolder(data + "/DATA", "*").size(), 5u);
}

TEST(ResourceVersion, PacksFourFieldsIntoOneNumber) {
    const struct {
        const char* text;
        std::uint32_t packed;
    } cases[] = {
        {"1.1.1.20", 0x01010114u}, {"", 0u},
        {"1.2", 0x01020000u},      {"1.2.3.4.5", 0x01020304u},
        {"1..3.4", 0x01000304u},   {"x.7", 0x00070000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceInstaller::packVersion(c.text), c.packed) << c.text;
}

TEST_F(ResourceInstallerTest, FailuresAreReportedAndNothingEscapesTheDataFolder) {
    // A damaged archive and a name that points out of DATA.
    const auto damaged =
        run("", {{"../escape.txt", "x"}, {"HELP.zip", "not a zip"}, {"STYLE.TXT", "style"}});
    // The name containing "../" is refused and the archive fails to open. HELP.zip is still
    // treated as the help archive despite its case, since it does not appear in DATA. STYLE.TXT is
    // written all the same, so the run reports itself as installed but not complete.
    EXPECT_TRUE(damaged.installed);
    EXPECT_FALSE(damaged.complete);
    EXPECT_EQ(pathKind(data + "/escape.txt"), PathKind::None);
    EXPECT_EQ(listFolder(data + "/DATA", "*"), std::vector<UString>{"STYLE.TXT"});
    EXPECT_EQ(log.size(), 3u); // the installation, the refused name, the unreadable archive

    // DATA cannot be made: nothing is written, and the outcome says so.
    fs::remove_all(data + "/DATA");
    ASSERT_TRUE(writeFileAtomically(data + "/DATA", "a file in the way"));
    const auto blocked = run(kBuild);
    // installed stays true even though nothing could be written: the outcome reports the decision
    // to install separately from whether writing succeeded.
    EXPECT_TRUE(blocked.installed);
    EXPECT_FALSE(blocked.complete);
    EXPECT_EQ(blocked.filesWritten, 0);
}

TEST_F(ResourceInstallerTest, ShippedHelpUnpacksWithItsStartPageAndLocalLinks) {
    std::vector<ResourceInstaller::Resource> shipped;
    for (const ResourceEntry& entry : listResources("INSTALL"))
        shipped.push_back({entry.name, entry.data});
    const auto outcome = run("", shipped);

    EXPECT_TRUE(outcome.complete);
    const std::string help = data + "/HELP";
    EXPECT_EQ(pathKind(help + "/index.html"), PathKind::File);
    // No file with a .zip extension, in any letter case, ends up in DATA, so shipped archives are
    // never copied there.
    for (const UString& name : listFolder(data + "/DATA", "*"))
        EXPECT_FALSE(equalsNoCase(splitPath(name).extension, ".zip")) << name;

    // Every link of every page names a page or stylesheet of the help itself.
    for (const UString& page : listFolder(help, "*.html")) {
        const std::string text = readWholeFile(help + "/" + page).value_or("");
        EXPECT_EQ(text.find("<script"), std::string::npos) << page;
        for (std::size_t at = text.find("href=\""); at != std::string::npos;
             at = text.find("href=\"", at + 1)) {
            // Adding 6 skips the six characters of href=". The target ends at the closing quote or
            // at a '#' fragment, and an empty target (a link within the same page) is not checked.
            const std::size_t start = at + 6;
            const std::string target = text.substr(start, text.find_first_of("\"#", start) - start);
            if (!target.empty()) {
                EXPECT_EQ(pathKind(help + "/" + target), PathKind::File) << page << ": " << target;
            }
        }
    }
}

} // namespace
